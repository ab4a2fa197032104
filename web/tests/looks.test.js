// How the published player looks and is reached: screenshots at a wide and a narrow width
// and of the Compact layout (saved for a person to look at, with the arrangement asserted),
// every control reached with Tab under an accessible name, and the cost of a 2,000-track
// player in the browser.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { startSession, tempFolder } = require('./lib/harness');
const { defaultSite, fixtureSite, projectSite, DEFAULT_TITLES, DEFAULT_ARTISTS } = require('./lib/pages');
const { engineName } = require('./lib/engines');

const SHOTS = process.env.PLURA_SCREENSHOTS || tempFolder('screenshots');
let session;

before(async () => {
   fs.mkdirSync(SHOTS, { recursive: true });
   session = await startSession({ site: defaultSite().folder });
});

after(async () => {
   await session.close();
});

// Where the two panels sit, and whether anything spills out of the player.
function panels(page) {
   return page.evaluate(() => {
      const box = (s) => document.querySelector(s).getBoundingClientRect();
      const main = box('.plura-music-player .plura-main');
      const list = box('.plura-music-player .plura-playlist');
      const root = document.querySelector('.plura-music-player');
      return {
         sideBySide: list.left >= main.right - 1 && Math.abs(list.top - main.top) < 1,
         stacked: list.top >= main.bottom - 1 && Math.abs(list.left - main.left) < 1,
         mainWidth: main.width,
         rootWidth: root.getBoundingClientRect().width,
         overflowing: root.scrollWidth > root.clientWidth + 1,
      };
   });
}

async function shoot(page, name) {
   // Covers and fonts first, so the picture shows what a visitor sees.
   await page.waitForFunction(() => [...document.images].every((img) => img.complete));
   await page.screenshot({ path: path.join(SHOTS, name), fullPage: true, animations: 'disabled' });
}

test('the default page side by side at 1280 and 800 px, stacked at 600 and 375 px', async (t) => {
   for (const [width, arrangement] of [[1280, 'sideBySide'], [800, 'sideBySide'], [600, 'stacked'], [375, 'stacked']]) {
      const page = await session.newPage({ width, height: 800 });
      await page.goto(session.origin + '/index.html');
      await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent === '1 / 5');
      const p = await panels(page);
      assert.equal(p[arrangement], true, width + ' px: ' + JSON.stringify(p));
      assert.equal(p.overflowing, false);
      await shoot(page, 'default-' + width + '.png');
      // The playing state too: the pause icon in place of the play icon, the row marked.
      await page.click('.plura-track:nth-child(2)');
      await page.waitForFunction(() => document.querySelector('.plura-play-pause').classList.contains('active'));
      const icons = await page.$$eval('.plura-play-pause svg', (svgs) => svgs.map((s) => getComputedStyle(s).display));
      assert.deepEqual(icons, ['none', 'block']);
      await shoot(page, 'default-' + width + '-playing.png');
      await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
      await page.waitForFunction(() => !document.querySelector('.plura-play-pause').classList.contains('active'));
      assert.deepEqual(await page.$$eval('.plura-play-pause svg', (svgs) => svgs.map((s) => getComputedStyle(s).display)),
         ['block', 'none']);
      assert.deepEqual(page.errors, []);
      t.diagnostic('screenshot: ' + path.join(SHOTS, 'default-' + width + '.png'));
   }
});

test('the Compact layout is stacked at any width', async (t) => {
   // A new project's player at its defaults, so its tracks are at the maker's address.
   const site = projectSite([['set', 'Layout=1']]);
   const compact = await startSession({ site });
   try {
      const page = await compact.newPage({ width: 1280, height: 800 });
      await page.goto(compact.origin + '/index.html');
      await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent === '1 / 5');
      const p = await panels(page);
      assert.equal(p.stacked, true, JSON.stringify(p));
      assert.equal(Math.round(p.mainWidth), Math.round(p.rootWidth));
      // The default tracks' own web address, answered by the test: the cover arrives.
      assert.equal(await page.$eval('.plura-cover img', (img) => img.naturalWidth > 0), true);
      await shoot(page, 'compact-1280.png');
      assert.deepEqual(page.errors, []);
      t.diagnostic('screenshot: ' + path.join(SHOTS, 'compact-1280.png'));
   } finally {
      await compact.close();
   }
});

// The focused element as a screen reader names it: its role and accessible name.
const focused = (page) => page.evaluate(() => {
   const e = document.activeElement;
   if (e === document.body) {
      return 'body';
   }
   const role = e.getAttribute('role') || (e.type === 'range' ? 'slider' : e.tagName.toLowerCase());
   const name = e.getAttribute('aria-label') || e.innerText.replace(/\s+/g, ' ').trim();
   return role + ' "' + name + '"';
});

test('every control is reached with Tab and has an accessible name; the playlist is one stop', async () => {
   const page = await session.newPage();
   await page.goto(session.origin + '/index.html');
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent === '1 / 5');
   const row = (i) => 'option "' + DEFAULT_TITLES[i] + ' ' + DEFAULT_ARTISTS[i] + '"';
   const expected = ['slider "Seek"', 'button "Repeat"', 'button "Previous"', 'button "Play"', 'button "Next"',
      'button "Shuffle"', 'slider "Volume"', row(0)];
   const reached = [];
   for (let i = 0; i < expected.length; i++) {
      await page.keyboard.press('Tab');
      reached.push(await focused(page));
   }
   assert.deepEqual(reached, expected);
   assert.deepEqual(await page.$$eval('.plura-track', (rows) => rows.map((r) => r.getAttribute('tabindex'))),
      ['0', '-1', '-1', '-1', '-1'], 'the next Tab leaves the list');
   // Inside the list the arrows, Home and End move; Tab comes back to where the focus was.
   await page.focus('.plura-track[tabindex="0"]');
   const moves = [];
   for (const key of ['ArrowDown', 'ArrowDown', 'ArrowUp', 'End', 'ArrowDown', 'Home', 'ArrowUp', 'End']) {
      await page.keyboard.press(key);
      moves.push(key + ' ' + await focused(page));
   }
   assert.deepEqual(moves, ['ArrowDown ' + row(1), 'ArrowDown ' + row(2), 'ArrowUp ' + row(1), 'End ' + row(4),
      'ArrowDown ' + row(4), 'Home ' + row(0), 'ArrowUp ' + row(0), 'End ' + row(4)]);
   assert.deepEqual(await page.$$eval('.plura-track', (rows) => rows.map((r) => r.getAttribute('tabindex'))),
      ['-1', '-1', '-1', '-1', '0']);
   await page.keyboard.press('Shift+Tab');
   assert.equal(await focused(page), 'slider "Volume"');
   await page.keyboard.press('Tab');
   assert.equal(await focused(page), row(4));
   // The keyboard plays: Enter on the focused row starts it, and the row is marked current.
   await page.keyboard.press('Enter');
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent === '5 / 5');
   // The button follows the audio element's own play event, which comes a moment after the load.
   await page.waitForFunction(() =>
      document.querySelector('.plura-play-pause').getAttribute('aria-label') === 'Pause', null, { timeout: 10000 });
   assert.deepEqual(await page.$$eval('.plura-track', (rows) => rows.map((r) =>
      [r.getAttribute('aria-current'), r.getAttribute('aria-selected')].join())), [',', ',', ',', ',', 'true,true']);
   assert.deepEqual(await page.$eval('.plura-playlist-items', (l) => [l.getAttribute('role'), l.getAttribute('aria-label')]),
      ['listbox', 'Playlist']);
   // The live region says the new title once.
   assert.equal(await page.$eval('.plura-live', (l) => [l.getAttribute('aria-live'), l.textContent].join()),
      'polite,' + DEFAULT_TITLES[4]);
   // A row chosen with the mouse becomes the list's Tab stop.
   await page.click('.plura-track:nth-child(3)');
   assert.deepEqual(await page.$$eval('.plura-track', (rows) => rows.map((r) => r.getAttribute('tabindex'))),
      ['-1', '-1', '0', '-1', '-1']);
   await page.waitForFunction(() => document.querySelector('.plura-play-pause').classList.contains('active'));
   await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
});

test('a player with 2,000 tracks: construction and one "next" press', async (t) => {
   const tracks = [];
   for (let i = 0; i < 2000; i++) {
      tracks.push({ url: '/clips/tone-' + (i % 5 + 1) + '.mp3', title: 'Track ' + (i + 1), artist: 'Artist ' + (i % 37),
         cover: i % 3 ? '/clips/cover-a.svg' : '', album: i % 2 ? 'Album ' + (i % 11) : '' });
   }
   const site = fixtureSite([{ id: 'big', tracks }], { start: false });
   const big = await startSession({ site });
   const construct = [];
   const next = [];
   try {
      const page = await big.newPage();
      for (let round = 0; round < 5; round++) {
         await page.goto(big.origin + '/index.html');
         const figures = await page.evaluate(() => {
            // Each round starts afresh, not where the previous one left off.
            sessionStorage.clear();
            const t0 = performance.now();
            const player = new window.PluraMusicPlayer('#big');
            const t1 = performance.now();
            const button = document.querySelector('#big .plura-next');
            const presses = [];
            for (let i = 0; i < 10; i++) {
               const s = performance.now();
               button.click();
               presses.push(performance.now() - s);
            }
            player.pause();
            return { construct: t1 - t0, next: presses, count: document.querySelector('#big .plura-track-count').textContent };
         });
         assert.equal(figures.count, '11 / 2000');
         construct.push(figures.construct);
         next.push(...figures.next);
      }
      assert.deepEqual(page.errors, []);
   } finally {
      await big.close();
   }
   const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
   const report = 'construct 2,000 tracks: median ' + median(construct).toFixed(2) + ' ms, max ' +
      Math.max(...construct).toFixed(2) + ' ms (5 page loads); next: median ' + median(next).toFixed(2) +
      ' ms, max ' + Math.max(...next).toFixed(2) + ' ms (50 presses)';
   t.diagnostic(report);
   fs.writeFileSync(path.join(SHOTS, 'speed.txt'), report + '\n');
   // Far above the goals (50 ms and 16 ms): this catches work per track gone quadratic,
   // not a slow machine. WebKit makes the media player of each new audio element at once,
   // about 35 ms each (at start-up and at every press) whatever the playlist's length.
   const webkit = engineName() === 'webkit';
   assert.ok(median(construct) < (webkit ? 400 : 200), report);
   assert.ok(median(next) < (webkit ? 128 : 64), report);
});
