// Whole pages with 2,000 tracks side by side, in one engine per run: the published player's page
// and the same playlist in three peers from npm (APlayer with its list, Plyr with a plain list of
// buttons, jPlayer with its playlist add-on), beside a blank page. For each, over fresh pages at
// 1,280 x 900: when the page's own parsing ends (domInteractive), the first frame after its
// start-up (the frame after DOMContentLoaded's handlers have run), a click on a row to the audio's
// "playing" event, and, where the player has one, a "next" press (the handler's own time).
// Medians; a benchmark, not a test. Usage:
//   node bench/browser/page-bench.js [--engine chromium|firefox] [--runtime DIR] [--rounds N] [--only NAME,...]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { startSession, tempFolder } = require('../../web/tests/lib/harness');
const { fixtureSite } = require('../../web/tests/lib/pages');
const { escapeHtml } = require('../../web/tests/lib/fixture');

const TRACKS = 2000;
const MODULES = path.join(__dirname, '..', '..', 'node_modules');

function options() {
   const args = process.argv.slice(2);
   const result = { runtime: path.join(__dirname, '..', '..', 'web', 'runtime'), rounds: 7, only: null };
   for (let i = 0; i < args.length; i++) {
      if (args[i] === '--engine') {
         process.env.PLURA_ENGINE = args[++i];
      } else if (args[i] === '--runtime') {
         result.runtime = path.resolve(args[++i]);
      } else if (args[i] === '--rounds') {
         result.rounds = Number(args[++i]);
      } else if (args[i] === '--only') {
         result.only = args[++i].split(',');
      }
   }
   return result;
}

function tracks() {
   const list = [];
   for (let i = 0; i < TRACKS; i++) {
      list.push({ url: '/clips/tone-' + (i % 5 + 1) + '.mp3', title: 'Track ' + (i + 1), artist: 'Artist ' + (i % 37),
         cover: i % 3 ? '/clips/cover-a.svg' : '', album: i % 2 ? 'Album ' + (i % 11) : '' });
   }
   return list;
}

function copy(from, folder, name) {
   fs.copyFileSync(path.join(MODULES, from), path.join(folder, name || path.basename(from)));
}

function page(folder, head, body) {
   fs.writeFileSync(path.join(folder, 'index.html'), '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n' +
      '<meta name="viewport" content="width=device-width, initial-scale=1">\n<title>Benchmark page</title>\n' + head +
      '</head>\n<body>\n' + body + '</body>\n</html>\n');
   return folder;
}

const json = (value) => JSON.stringify(value).replace(/</g, '\\u003c');

// Each peer: its page, the selector of a row to click, and how to press "next" (or null).
function peers(list) {
   const aplayer = tempFolder('bench-aplayer');
   copy('aplayer/dist/APlayer.min.js', aplayer);
   copy('aplayer/dist/APlayer.min.css', aplayer);
   page(aplayer, '<link rel="stylesheet" href="APlayer.min.css">\n<script src="APlayer.min.js"></script>\n',
      '<div id="aplayer" style="width: 860px; margin: 20px"></div>\n<script>\nwindow.__player = new APlayer({ container: ' +
      'document.getElementById("aplayer"), listMaxHeight: "400px", audio: ' +
      json(list.map((t) => ({ name: t.title, artist: t.artist, url: t.url, cover: t.cover || undefined }))) + ' });\n</script>\n');

   const plyr = tempFolder('bench-plyr');
   copy('plyr/dist/plyr.min.js', plyr);
   copy('plyr/dist/plyr.css', plyr);
   page(plyr, '<link rel="stylesheet" href="plyr.css">\n<script src="plyr.min.js"></script>\n',
      '<div style="width: 860px; margin: 20px"><audio id="player" controls src="' + list[0].url + '"></audio>\n' +
      '<div id="list" style="max-height: 400px; overflow-y: auto">\n' +
      list.map((t) => '<button type="button" class="row" data-url="' + escapeHtml(t.url) + '" style="display: block; width: 100%">' +
         escapeHtml(t.title) + ' - ' + escapeHtml(t.artist) + '</button>\n').join('') + '</div></div>\n' +
      '<script>\nwindow.__player = new Plyr("#player");\ndocument.getElementById("list").addEventListener("click", function (e) {\n' +
      '   var row = e.target.closest(".row");\n   if (row) { window.__player.source = { type: "audio", sources: [{ src: row.dataset.url, type: "audio/mp3" }] };' +
      ' window.__player.play(); }\n});\n</script>\n');

   const jplayer = tempFolder('bench-jplayer');
   copy('jquery/dist/jquery.min.js', jplayer);
   copy('jplayer/dist/jplayer/jquery.jplayer.min.js', jplayer);
   copy('jplayer/dist/add-on/jplayer.playlist.min.js', jplayer);
   copy('jplayer/dist/skin/blue.monday/css/jplayer.blue.monday.min.css', jplayer);
   const template = fs.readFileSync(path.join(MODULES, 'jplayer/dist/skin/blue.monday/mustache/jplayer.blue.monday.audio.playlist.html'), 'utf8')
      .replace('{{JPLAYER}}', 'jquery_jplayer_1').replace('{{WRAPPER}}', 'jp_container_1');
   page(jplayer, '<link rel="stylesheet" href="jplayer.blue.monday.min.css">\n<script src="jquery.min.js"></script>\n' +
      '<script src="jquery.jplayer.min.js"></script>\n<script src="jplayer.playlist.min.js"></script>\n',
   template + '\n<script>\n$(function () {\n   window.__player = new jPlayerPlaylist({ jPlayer: "#jquery_jplayer_1", cssSelectorAncestor: "#jp_container_1" }, ' +
      json(list.map((t) => ({ title: t.title, artist: t.artist, mp3: t.url }))) + ', { supplied: "mp3", useStateClassSkin: true });\n});\n</script>\n');

   const blank = page(tempFolder('bench-blank'), '', '<p>Blank.</p>\n');
   return [
      { name: 'blank', folder: blank, row: null, next: null },
      { name: 'APlayer', folder: aplayer, row: '.aplayer-list li:nth-child(2)', next: 'window.__player.skipForward()' },
      { name: 'Plyr (plain list)', folder: plyr, row: '#list .row:nth-child(2)', next: null },
      { name: 'jPlayer (playlist)', folder: jplayer, row: '.jp-playlist li:nth-child(2) a.jp-playlist-item', next: 'document.querySelector(".jp-next").click()' },
   ];
}

// Runs in every page before its own scripts: the first frame after DOMContentLoaded's handlers
// (this listener is the first one), and every audio element's "playing" after a play().
function watch() {
   window.__bench = {};
   document.addEventListener('DOMContentLoaded', () => {
      requestAnimationFrame(() => {
         setTimeout(() => {
            window.__bench.frame = performance.now();
         }, 0);
      });
   });
   const play = HTMLMediaElement.prototype.play;
   HTMLMediaElement.prototype.play = function () {
      if (!this.__watched) {
         this.__watched = true;
         this.addEventListener('playing', () => {
            window.__bench.playing = window.__bench.playing || performance.now();
         });
      }
      return play.apply(this, arguments);
   };
   document.addEventListener('click', (event) => {
      if (event.isTrusted) {
         window.__bench.click = performance.now();
         window.__bench.playing = 0;
      }
   }, true);
}

const median = (xs) => (xs.length ? xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)] : NaN);
const ms = (x) => (isFinite(x) ? x.toFixed(0) + ' ms' : '-');

async function measure(session, subject, rounds) {
   const figures = { parse: [], frame: [], click: [], next: [] };
   for (let round = 0; round < rounds; round++) {
      const p = await session.newPage({ init: watch });
      await p.goto(session.origin + '/' + subject.mount + '/index.html');
      await p.waitForFunction(() => window.__bench.frame > 0, null, { timeout: 60000 });
      const start = await p.evaluate(() => ({
         parse: performance.getEntriesByType('navigation')[0].domInteractive, frame: window.__bench.frame }));
      figures.parse.push(start.parse);
      figures.frame.push(start.frame);
      if (subject.row) {
         await p.evaluate(() => new Promise((done) => setTimeout(done, 300)));
         await p.click(subject.row);
         await p.waitForFunction(() => window.__bench.playing > 0, null, { timeout: 20000 });
         figures.click.push(await p.evaluate(() => window.__bench.playing - window.__bench.click));
      }
      if (subject.next) {
         figures.next.push(await p.evaluate((code) => {
            const s = performance.now();
            // eslint-disable-next-line no-eval
            (0, eval)(code);
            return performance.now() - s;
         }, subject.next));
      }
      await p.evaluate(() => document.querySelectorAll('audio').forEach((a) => a.pause()));
      await p.close();
   }
   return figures;
}

async function main() {
   const opts = options();
   const list = tracks();
   const subjects = [{ name: 'Plura Music Player', folder: fixtureSite([{ id: 'player1', tracks: list }], { runtime: opts.runtime }),
      row: '#player1 .plura-track:nth-child(2)', next: 'document.querySelector("#player1 .plura-next").click()' }]
      .concat(peers(list)).filter((s) => !opts.only || opts.only.some((o) => s.name.toLowerCase().startsWith(o.toLowerCase())));
   const mounts = {};
   subjects.forEach((s, i) => {
      s.mount = 'p' + i;
      mounts['/' + s.mount + '/'] = s.folder;
   });
   const session = await startSession({ mounts });
   const results = [];
   try {
      for (const subject of subjects) {
         results.push({ subject, figures: await measure(session, subject, opts.rounds) });
      }
   } finally {
      await session.close();
   }
   const engine = process.env.PLURA_ENGINE || 'chromium';
   console.log(engine + ', ' + TRACKS + ' tracks, 1280 x 900, medians of ' + opts.rounds + ' fresh pages; runtime ' + opts.runtime);
   console.log('page                 | parsing ends | first frame | frame / parse | row click to playing | "next"');
   for (const { subject, figures } of results) {
      const parse = median(figures.parse);
      const frame = median(figures.frame);
      console.log(subject.name.padEnd(20) + ' | ' + ms(parse).padStart(12) + ' | ' + ms(frame).padStart(11) + ' | ' +
         (frame / parse).toFixed(2).padStart(13) + ' | ' + ms(median(figures.click)).padStart(20) + ' | ' +
         (figures.next.length ? median(figures.next).toFixed(1) + ' ms' : '-'));
   }
   for (const name of ['plura-music-player.min.js', 'plura-music-player.css']) {
      const bytes = fs.readFileSync(path.join(opts.runtime, name));
      console.log(name + ': ' + bytes.length + ' bytes, ' + zlib.gzipSync(bytes, { level: 9 }).length + ' gzipped');
   }
}

main().catch((error) => {
   console.error(error);
   process.exitCode = 1;
});
