// The published default page as a listener meets it: the first track waiting, play and pause
// from the button and from the audio element itself, previous and next wrapping round the
// playlist, a click on a row, and the times moving while a track plays.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startSession } = require('./lib/harness');
const { defaultSite, projectSite, addTrack, REMOVE_DEFAULT_TRACKS, look, DEFAULT_TITLES, DEFAULT_ARTISTS } = require('./lib/pages');

let session;
let page;

before(async () => {
   const site = defaultSite();
   session = await startSession({ site: site.folder });
   page = await session.newPage();
   await page.goto(session.origin + '/' + site.page);
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent !== '');
});

after(async () => {
   assert.deepEqual(page.errors, []);
   await session.close();
});

const waitFor = (condition, arg) => page.waitForFunction(condition, arg, { timeout: 10000 });
const playing = () => waitFor(() => {
   const a = document.querySelector('.plura-audio audio');
   return a && !a.paused && document.querySelector('.plura-play-pause').classList.contains('active');
});
const stopped = () => waitFor(() => {
   const a = document.querySelector('.plura-audio audio');
   return a && a.paused && !document.querySelector('.plura-play-pause').classList.contains('active');
});

test('the first track is loaded and waits to be played', async () => {
   const s = await look(page);
   const firstRow = await page.$eval('.plura-track', (row) => ({ cover: row.dataset.cover, url: row.dataset.url }));
   assert.equal(s.count, '1 / 5');
   assert.equal(s.title, DEFAULT_TITLES[0]);
   assert.equal(s.artist, DEFAULT_ARTISTS[0]);
   assert.equal(s.album, '');
   assert.equal(s.albumShown, false);
   assert.equal(s.cover, firstRow.cover);
   assert.deepEqual(s.active, [1]);
   assert.equal(s.audios, 1);
   assert.equal(s.src, firstRow.url);
   assert.equal(s.paused, true);
   assert.equal(s.playing, false);
   assert.equal(s.label, 'Play');
   assert.equal(s.tooltip, 'Play');
   assert.equal(s.timers, 0);
   // The first play press starts that same track.
   await page.click('.plura-play-pause');
   await playing();
   assert.equal((await look(page)).src, firstRow.url);
   await page.click('.plura-play-pause');
   await stopped();
});

test('the button follows play and pause, from the button and from the audio element', async () => {
   for (const how of ['button', 'audio element']) {
      if (how === 'button') {
         await page.click('.plura-play-pause');
      } else {
         await page.evaluate(() => document.querySelector('.plura-audio audio').play());
      }
      await playing();
      let s = await look(page);
      assert.deepEqual([s.label, s.tooltip, s.timers], ['Pause', 'Pause', 1], how);
      if (how === 'button') {
         await page.click('.plura-play-pause');
      } else {
         await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
      }
      await stopped();
      s = await look(page);
      assert.deepEqual([s.label, s.tooltip, s.timers], ['Play', 'Play', 0], how);
   }
});

test('a row plays its track; next after the last goes to the first, previous before the first to the last', async () => {
   const cases = [
      { action: () => page.click('.plura-track:nth-child(5)'), count: '5 / 5', row: 5 },
      { action: () => page.click('.plura-next'), count: '1 / 5', row: 1 },
      { action: () => page.click('.plura-prev'), count: '5 / 5', row: 5 },
      { action: () => page.click('.plura-prev'), count: '4 / 5', row: 4 },
      { action: () => page.click('.plura-track:nth-child(2)'), count: '2 / 5', row: 2 },
   ];
   for (const c of cases) {
      await page.evaluate(() => { window.__previous = document.querySelector('.plura-audio audio'); });
      await c.action();
      await playing();
      const s = await look(page);
      assert.equal(s.count, c.count);
      assert.deepEqual(s.active, [c.row]);
      assert.equal(s.title, DEFAULT_TITLES[c.row - 1]);
      assert.equal(s.artist, DEFAULT_ARTISTS[c.row - 1]);
      assert.equal(s.audios, 1, 'the old audio element is replaced, not kept beside the new one');
      assert.equal(s.timers, 1, 'one update timer, however many tracks were started');
      assert.equal(await page.evaluate(() => window.__previous.paused), true, 'the previous track stopped');
   }
   await page.click('.plura-play-pause');
   await stopped();
});

test('the times and the seek bar advance while playing and stand still when paused', async () => {
   const site = projectSite(REMOVE_DEFAULT_TRACKS.concat([addTrack({ url: 'long.mp3', title: 'Long', artist: 'Sine' })]));
   const local = await startSession({ site });
   try {
      const p = await local.newPage();
      await p.goto(local.origin + '/index.html');
      await p.waitForFunction(() => document.querySelector('.plura-total-time').textContent === '00:12');
      assert.equal((await look(p)).current, '00:00');
      await p.click('.plura-play-pause');
      await p.waitForFunction(() => document.querySelector('.plura-current-time').textContent === '00:02',
         null, { timeout: 10000 });
      const moving = await look(p);
      assert.ok(moving.seek > 10 && moving.seek < 40, 'seek bar at ' + moving.seek);
      assert.equal(moving.timers, 1);
      await p.click('.plura-play-pause');
      await p.waitForFunction(() => !document.querySelector('.plura-play-pause').classList.contains('active'));
      const paused = await look(p);
      await p.waitForTimeout(1200);
      const later = await look(p);
      assert.equal(paused.timers, 0);
      assert.deepEqual([later.current, later.seek], [paused.current, paused.seek]);
      // Seeking by the bar moves the audio and the times at once.
      await p.$eval('.plura-progress', (bar) => {
         bar.value = '75';
         bar.dispatchEvent(new Event('input', { bubbles: true }));
      });
      const sought = await look(p);
      assert.ok(Math.abs(sought.position - sought.duration * .75) < .01, 'position ' + sought.position);
      assert.equal(sought.current, '00:09');
      assert.deepEqual(p.errors, []);
   } finally {
      await local.close();
   }
});
