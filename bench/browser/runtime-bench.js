// The browser runtime's costs with a 2,000-track playlist, in one engine per run: construction
// (the constructor alone) and start-up (until the first frame after it), one "next" press, and
// the work the page schedules while a track plays. Prints medians over the rounds and the
// runtime's size, plain and gzipped. A benchmark, not a test: it reports and never fails on a
// figure. Usage:
//   node bench/browser/runtime-bench.js [--engine chromium|firefox|webkit] [--runtime DIR] [--rounds N]
// --runtime takes the two runtime files from another folder, to compare with an older copy.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { startSession } = require('../../web/tests/lib/harness');
const { fixtureSite } = require('../../web/tests/lib/pages');

const TRACKS = 2000;
const PRESSES = 10;

function options() {
   const args = process.argv.slice(2);
   const result = { runtime: path.join(__dirname, '..', '..', 'web', 'runtime'), rounds: 15 };
   for (let i = 0; i < args.length; i++) {
      if (args[i] === '--engine') {
         process.env.PLURA_ENGINE = args[++i];
      } else if (args[i] === '--runtime') {
         result.runtime = path.resolve(args[++i]);
      } else if (args[i] === '--rounds') {
         result.rounds = Number(args[++i]);
      }
   }
   return result;
}

function playlist(url) {
   const tracks = [];
   for (let i = 0; i < TRACKS; i++) {
      tracks.push({ url: url(i), title: 'Track ' + (i + 1), artist: 'Artist ' + (i % 37),
         cover: i % 3 ? '/clips/cover-a.svg' : '', album: i % 2 ? 'Album ' + (i % 11) : '' });
   }
   return tracks;
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => x.toFixed(2) + ' ms';

// Counts what the page schedules: intervals by delay, timeouts, animation frames.
function countScheduling() {
   const counts = { interval: {}, timeout: 0, frame: 0, update: 0 };
   const setInterval = window.setInterval;
   const setTimeout = window.setTimeout;
   const frame = window.requestAnimationFrame;
   window.setInterval = function (fn, delay) {
      counts.interval[delay] = (counts.interval[delay] || 0) + 1;
      return setInterval.apply(window, arguments);
   };
   window.setTimeout = function () {
      counts.timeout++;
      return setTimeout.apply(window, arguments);
   };
   window.requestAnimationFrame = function () {
      counts.frame++;
      return frame.apply(window, arguments);
   };
   const update = window.PluraMusicPlayer.prototype.update;
   window.PluraMusicPlayer.prototype.update = function () {
      counts.update++;
      return update.apply(this, arguments);
   };
   window.__counts = counts;
}

async function main() {
   const opts = options();
   const site = fixtureSite([{ id: 'big', tracks: playlist((i) => '/clips/tone-' + (i % 5 + 1) + '.mp3') }],
      { start: false, runtime: opts.runtime });
   const long = fixtureSite([{ id: 'big', tracks: playlist(() => '/clips/long.mp3') }],
      { start: false, runtime: opts.runtime });
   const session = await startSession({ mounts: { '/big/': site, '/long/': long } });
   const construct = [];
   const startup = [];
   const next = [];
   let ticks;
   try {
      const page = await session.newPage();
      for (let round = 0; round < opts.rounds; round++) {
         await page.goto(session.origin + '/big/index.html');
         const figures = await page.evaluate(() => new Promise((done) => {
            try {
               sessionStorage.clear();
            } catch (e) {
               // An older runtime does not remember anything.
            }
            const t0 = performance.now();
            const player = new window.PluraMusicPlayer('#big');
            const t1 = performance.now();
            requestAnimationFrame(() => requestAnimationFrame(() => {
               const t2 = performance.now();
               const button = document.querySelector('#big .plura-next');
               const presses = [];
               for (let i = 0; i < 10; i++) {
                  const s = performance.now();
                  button.click();
                  presses.push(performance.now() - s);
               }
               player.pause();
               done({ construct: t1 - t0, startup: t2 - t0, next: presses });
            }));
         }));
         construct.push(figures.construct);
         startup.push(figures.startup);
         next.push(...figures.next);
      }
      // Three seconds of play, counting what is scheduled after the start.
      await page.goto(session.origin + '/long/index.html');
      await page.evaluate(() => { window.__player = new window.PluraMusicPlayer('#big'); });
      await page.evaluate(countScheduling);
      await page.click('#big .plura-play-pause');
      await page.waitForFunction(() => !document.querySelector('#big audio').paused && document.querySelector('#big audio').currentTime > 0.2);
      const from = await page.evaluate(() => JSON.stringify(window.__counts));
      await page.waitForTimeout(3000);
      ticks = { from: JSON.parse(from), to: await page.evaluate(() => window.__counts) };
      await page.evaluate(() => window.__player.pause());
   } finally {
      await session.close();
   }
   const engine = process.env.PLURA_ENGINE || 'chromium';
   console.log(engine + ', ' + TRACKS + ' tracks, ' + opts.rounds + ' rounds, runtime ' + opts.runtime);
   console.log('construction: median ' + ms(median(construct)) + ', max ' + ms(Math.max(...construct)));
   console.log('start-up to the first frame: median ' + ms(median(startup)) + ', max ' + ms(Math.max(...startup)));
   console.log('"next" press: median ' + ms(median(next)) + ', max ' + ms(Math.max(...next)) + ' (' + next.length + ' presses)');
   const diff = (key) => JSON.stringify(ticks.to[key]) === JSON.stringify(ticks.from[key]) ? 'none' : JSON.stringify(ticks.to[key]);
   console.log('while playing 3 s: updates ' + (ticks.to.update - ticks.from.update) + ', new intervals ' + diff('interval') +
      ', timeouts ' + (ticks.to.timeout - ticks.from.timeout) + ', animation frames ' + (ticks.to.frame - ticks.from.frame));
   for (const name of ['plura-music-player.min.js', 'plura-music-player.css']) {
      const bytes = fs.readFileSync(path.join(opts.runtime, name));
      console.log(name + ': ' + bytes.length + ' bytes, ' + zlib.gzipSync(bytes, { level: 9 }).length + ' gzipped');
   }
}

main().catch((error) => {
   console.error(error);
   process.exitCode = 1;
});
