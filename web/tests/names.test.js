// Local files whose names hold "#", "%", "?", controls, spaces or a letter and a colon play and
// show from a published page: the page names them percent-encoded, the copies keep their real
// names.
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
// A browser's URL parser drops a tab, LF or CR; "a:" alone is a file's name, not a drive.
const CONTROLS = 'a:b\t\r\n {1}.mp3';

let session;
let page;
let site;

before(async () => {
   const sources = tempFolder('names');
   fs.copyFileSync(path.join(clipsFolder(), 'tone-1.mp3'), path.join(sources, AUDIO));
   fs.copyFileSync(path.join(clipsFolder(), 'cover-a.svg'), path.join(sources, COVER));
   const track = addTrack({ url: path.join(sources, AUDIO), title: 'Odd name' });
   track.push('--image', path.join(sources, COVER));
   fs.copyFileSync(path.join(clipsFolder(), 'tone-2.mp3'), path.join(sources, CONTROLS));
   site = projectSite(REMOVE_DEFAULT_TRACKS.concat([track, addTrack({ url: path.join(sources, CONTROLS), title: 'Controls' })]));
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
   assert.equal(s.src, 'media/%231%20100%25%20Why%3F.mp3');
   assert.equal(s.cover, 'images/a%23b%3Fc.svg');
   await page.click('.plura-play-pause');
   await page.waitForFunction(() => {
      const a = document.querySelector('.plura-audio audio');
      return a && !a.paused && a.currentTime > 0 && a.error === null;
   }, null, { timeout: 10000 });
   const coverWidth = await page.$eval('.plura-track-cover img', (img) => img.naturalWidth);
   assert.ok(coverWidth > 0, 'the cover did not load');
});

test('a name with controls, a space and a letter and a colon is copied as it is and plays', async () => {
   assert.ok(fs.existsSync(path.join(site, 'media', CONTROLS)));
   await page.click('.plura-track:nth-child(2)');
   await page.waitForFunction(() => {
      const a = document.querySelector('.plura-audio audio');
      return a && !a.paused && a.currentTime > 0 && a.error === null;
   }, null, { timeout: 10000 });
   const src = await page.$eval('.plura-audio audio', (a) => a.getAttribute('src'));
   assert.equal(src, 'media/a:b%09%0D%0A%20%7B1%7D.mp3');
});
