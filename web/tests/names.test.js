// Local files whose names hold "#", "%" or "?" play and show from a published page: the page
// names them percent-encoded, the copies keep their real names.
'use strict';

const fs = require('fs');
const path = require('path');
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startSession, tempFolder } = require('./lib/harness');
const { clipsFolder } = require('./lib/clips');
const { projectSite, addTrack, REMOVE_DEFAULT_TRACKS, look } = require('./lib/pages');

const AUDIO = '#1 100% Why?.mp3';
const COVER = 'a#b?c.svg';

let session;
let page;
let site;

before(async () => {
   const sources = tempFolder('names');
   fs.copyFileSync(path.join(clipsFolder(), 'tone-1.mp3'), path.join(sources, AUDIO));
   fs.copyFileSync(path.join(clipsFolder(), 'cover-a.svg'), path.join(sources, COVER));
   const track = addTrack({ url: path.join(sources, AUDIO), title: 'Odd name' });
   track.push('--image', path.join(sources, COVER));
   site = projectSite(REMOVE_DEFAULT_TRACKS.concat([track]));
   session = await startSession({ site });
   page = await session.newPage();
   await page.goto(session.origin + '/index.html');
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent !== '');
});

after(async () => {
   assert.deepEqual(page.errors, []);
   await session.close();
});

test('a name with #, % and ? is copied as it is and its track plays', async () => {
   assert.ok(fs.existsSync(path.join(site, 'media', AUDIO)));
   assert.ok(fs.existsSync(path.join(site, 'images', COVER)));
   const s = await look(page);
   assert.equal(s.src, 'media/%231 100%25 Why%3F.mp3');
   assert.equal(s.cover, 'images/a%23b%3Fc.svg');
   await page.click('.plura-play-pause');
   await page.waitForFunction(() => {
      const a = document.querySelector('.plura-audio audio');
      return a && !a.paused && a.currentTime > 0 && a.error === null;
   }, null, { timeout: 10000 });
   const coverWidth = await page.$eval('.plura-track-cover img', (img) => img.naturalWidth);
   assert.ok(coverWidth > 0, 'the cover did not load');
});
