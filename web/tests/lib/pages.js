// The pages under test and a reading of what a player shows. The default page comes from
// `pagelathe publish`; hand-made pages (lib/fixture.js) serve the cases publishing cannot
// produce. `look` gathers in one call everything a listener would notice about one player.
'use strict';

const path = require('path');
const { pagelathe, publish, tempFolder } = require('./harness');
const { clipsFolder } = require('./clips');
const { writeFixture } = require('./fixture');

const DEFAULT_TITLES = ['Many Voices', 'Parallel Lines', 'Layered Light', 'Mixed Signals', 'Infinite Channels'];
const DEFAULT_ARTISTS = ['Zez Udevidavezo', 'Polyphonic Pulse', 'Layered Ensemble', 'Crossfade Collective', 'Plural Motion'];

// The player's own rules as the module writes them; compact swaps the breakpoint block for
// the two compact rules, as the module does for that layout.
function playerCss(id, compact) {
   const css = pagelathe(['css', '--id', id]);
   if (!compact) {
      return css;
   }
   return css.slice(0, css.indexOf('@media')) +
      '#' + id + '.plura-compact\r\n{\r\n   flex-direction: column;\r\n}\r\n' +
      '#' + id + '.plura-compact .plura-main,\r\n#' + id + '.plura-compact .plura-playlist\r\n{\r\n   width: 100%;\r\n}\r\n';
}

// players: [{ id, tracks, compact, labels, pageCss }]; each gets the module's own CSS, and
// pageCss after it (the page around the player, such as a narrow column).
function fixtureSite(players, options) {
   const folder = tempFolder('fixture');
   writeFixture(folder, players.map((p) => Object.assign({ css: playerCss(p.id, p.compact) + (p.pageCss || '') }, p)), options);
   return folder;
}

// The published default page: one player at its defaults, playing the demo media.
function defaultSite() {
   return { folder: publish(), page: 'index.html' };
}

// A project made with the host's own commands, then published; returns the site folder.
// Each step is a command and its arguments without the project file, e.g. ['set', 'Layout=1'],
// or a function to run between commands.
function projectSite(steps) {
   const file = path.join(tempFolder('project'), 'site.pml');
   pagelathe(['new', file]);
   for (const step of steps) {
      if (typeof step === 'function') {
         step();
         continue;
      }
      const [command, ...args] = step;
      pagelathe([command, file].concat(args));
   }
   return publish(file);
}

// Steps that empty the default playlist, and one that adds a track ({ url, title, ... },
// url a clip name or an absolute path).
const REMOVE_DEFAULT_TRACKS = [1, 2, 3, 4, 5].map(() => ['tracks', 'remove', '1']);
function addTrack(track) {
   const args = ['tracks', 'add', path.isAbsolute(track.url) ? track.url : path.join(clipsFolder(), track.url)];
   for (const [field, option] of [['title', '--title'], ['artist', '--artist'], ['album', '--album']]) {
      if (track[field] !== undefined) {
         args.push(option, track[field]);
      }
   }
   if (track.cover) {
      args.push('--image', path.join(clipsFolder(), track.cover));
   }
   return args;
}

// Everything one player shows, read in the page.
function look(page, root = '.plura-music-player') {
   return page.evaluate((rootSelector) => {
      const r = document.querySelector(rootSelector);
      const q = (s) => r.querySelector(s);
      const audios = r.querySelectorAll('.plura-audio audio');
      const audio = audios[0] || null;
      const rows = [...r.querySelectorAll('.plura-track')];
      const button = q('.plura-play-pause');
      const coverImg = q('.plura-cover img');
      return {
         count: q('.plura-track-count').textContent,
         title: q('.plura-title').textContent,
         artist: q('.plura-artist').textContent,
         album: q('.plura-album').textContent,
         albumShown: getComputedStyle(q('.plura-album')).display !== 'none',
         cover: coverImg ? coverImg.getAttribute('src') : null,
         coverBackground: getComputedStyle(q('.plura-cover')).backgroundImage,
         active: rows.map((row, i) => (row.classList.contains('active') ? i + 1 : 0)).filter(Boolean),
         playing: button.classList.contains('active'),
         label: button.getAttribute('aria-label'),
         tooltip: button.getAttribute('title'),
         audios: audios.length,
         src: audio ? audio.getAttribute('src') : null,
         paused: audio ? audio.paused : null,
         // WebKit reads the volume back through its audio sink, a few millionths off.
         volume: audio ? Math.round(audio.volume * 1e4) / 1e4 : null,
         position: audio ? audio.currentTime : null,
         duration: audio ? audio.duration : null,
         current: q('.plura-current-time').textContent,
         total: q('.plura-total-time').textContent,
         seek: Number(q('.plura-progress').value),
         timers: window.__liveIntervals(500),
      };
   }, root);
}

module.exports = { playerCss, defaultSite, fixtureSite, projectSite, addTrack, REMOVE_DEFAULT_TRACKS, look, DEFAULT_TITLES, DEFAULT_ARTISTS };
