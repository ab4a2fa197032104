// What every browser test file shares: the browser engine chosen by PLURA_ENGINE (Chromium or
// Firefox, lib/engines.js; never a downloaded browser), a local web server for the site under
// test and the test clips, the answers for the default tracks' web address (served from local
// files, so nothing leaves the machine), a watch on the page's intervals and errors, and the
// pagelathe host.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { startServer, contentType } = require('./server');
const { clipsFolder } = require('./clips');
const { launch } = require('./engines');

const MAKER_SITE = 'https://www.pluramusicplayer.com/';
const BUILD_HOST = path.join(__dirname, '..', '..', '..', 'build', 'bin', 'pagelathe');

// Demo tracks 1 to 5 and covers 06 to 10 of the default playlist, answered by test media.
function makerSiteFile(clips, urlPath) {
   const audio = /audio-demo-0(\d)\.mp3$/.exec(urlPath);
   if (audio) {
      return path.join(clips, 'tone-' + audio[1] + '.mp3');
   }
   const image = /cover-art-(\d+)\.jpg$/.exec(urlPath);
   if (image) {
      return path.join(clips, Number(image[1]) % 2 ? 'cover-b.svg' : 'cover-a.svg');
   }
   return null;
}

// Counts the page's live intervals by delay, so a test can see the player's update timer
// start, stop and never pile up.
function watchIntervals() {
   const live = new Map();
   const set = window.setInterval;
   const clear = window.clearInterval;
   window.setInterval = function (fn, delay) {
      const handle = set.apply(window, arguments);
      live.set(handle, delay);
      return handle;
   };
   window.clearInterval = function (handle) {
      live.delete(handle);
      return clear.apply(window, arguments);
   };
   window.__liveIntervals = (delay) => [...live.values()].filter((d) => d === delay).length;
}

// options.site is served at "/", options.mounts ({ '/name/': folder }) beside it;
// options.media ({ forcedColors, reducedMotion }) sets those preferences for the browser.
async function startSession(options = {}) {
   const clips = clipsFolder();
   const mounts = Object.assign({ '/clips/': clips }, options.mounts);
   if (options.site) {
      mounts['/'] = options.site;
   }
   const server = await startServer(mounts);
   const browser = await launch(options.media);
   const pages = [];

   function route(url) {
      if (url.startsWith(server.origin + '/')) {
         return { continue: true };
      }
      if (url.startsWith(MAKER_SITE)) {
         const file = makerSiteFile(clips, new URL(url).pathname);
         if (file) {
            return { status: 200, contentType: contentType(file), body: fs.readFileSync(file) };
         }
         return { status: 404, contentType: 'text/plain', body: '' };
      }
      // Anything else would leave the machine.
      return { abort: true };
   }

   async function newPage(pageOptions = {}) {
      // pageOptions.init: a function run in the page before its own scripts, after the watch.
      const page = await browser.newPage({
         width: pageOptions.width || 1280, height: pageOptions.height || 900, route,
         initScripts: [watchIntervals].concat(pageOptions.init ? [pageOptions.init] : []),
      });
      pages.push(page);
      return page;
   }

   return {
      origin: server.origin,
      site: options.site,
      clips: '/clips/',
      clipsFolder: clips,
      newPage,
      // Holds back every answer for a path ending in suffix by ms milliseconds.
      delay: (suffix, ms) => server.delay(suffix, ms),
      async close() {
         for (const page of pages) {
            await page.close().catch(() => {});
         }
         await browser.close();
         await server.close();
      },
   };
}

function pagelathePath() {
   return process.env.PLURA_PAGELATHE || BUILD_HOST;
}

function pagelathe(args) {
   return execFileSync(pagelathePath(), args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

function tempFolder(prefix) {
   return fs.mkdtempSync(path.join(os.tmpdir(), 'plura-' + prefix + '-'));
}

// Publishes the embedded default (or project) into a new folder and returns it.
function publish(project) {
   const out = tempFolder('site');
   pagelathe(['publish'].concat(project ? [project] : [], ['-o', out]));
   return out;
}

module.exports = { startSession, pagelathe, pagelathePath, publish, tempFolder };
