// How the player holds its shape: playlists of 2, 25 and 2,000 tracks beside and below the
// main panel, a player in a narrow column of a wide page, forced colours, reduced motion and
// covers that fail to load. Screenshots of each are saved for a person to look at.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { startSession, tempFolder } = require('./lib/harness');
const { fixtureSite } = require('./lib/pages');
const { markedPixels } = require('./lib/png');
const { engineLacks } = require('./lib/engines');

const SHOTS = process.env.PLURA_SCREENSHOTS || tempFolder('screenshots');
let session;
const pages = [];

function tracks(count, cover = (i) => (i % 3 ? '/clips/cover-a.svg' : '')) {
   const list = [];
   for (let i = 0; i < count; i++) {
      list.push({ url: '/clips/tone-' + (i % 5 + 1) + '.mp3', title: 'Track ' + (i + 1), artist: 'Artist ' + (i % 7),
         album: i % 2 ? 'Album ' + (i % 4) : '', cover: cover(i) });
   }
   return list;
}

before(async () => {
   fs.mkdirSync(SHOTS, { recursive: true });
   const mounts = {};
   for (const count of [2, 25, 2000]) {
      mounts['/list-' + count + '/'] = fixtureSite([{ id: 'player1', tracks: tracks(count) }]);
   }
   mounts['/column/'] = fixtureSite([{ id: 'player1', tracks: tracks(5), pageCss: '#qz_player1 { width: 420px; }\r\n' }]);
   mounts['/covers/'] = fixtureSite([{ id: 'player1', tracks: tracks(4, (i) => (i === 1 ? '/clips/cover-b.svg' : '/clips/no-such-cover.svg')) }]);
   session = await startSession({ mounts });
});

after(async () => {
   for (const page of pages) {
      assert.deepEqual(page.errors, [], page.url());
   }
   await session.close();
});

async function open(site, width = 1280, height = 900) {
   const page = await session.newPage({ width, height });
   pages.push(page);
   await page.goto(session.origin + site);
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent !== '');
   // The arrangement classes follow the player's size on the next frame.
   await page.waitForFunction(() => /plura-(stacked|side-by-side)/.test(document.querySelector('.plura-music-player').className));
   return page;
}

async function shoot(page, name) {
   await page.waitForFunction(() => [...document.images].every((img) => img.complete));
   await page.screenshot({ path: path.join(SHOTS, name), fullPage: true });
}

// The boxes that matter for the shape of the player.
function shape(page) {
   return page.evaluate(() => {
      const box = (s) => document.querySelector(s).getBoundingClientRect();
      const items = document.querySelector('.plura-playlist-items');
      const row = document.querySelector('.plura-track').getBoundingClientRect();
      const main = box('.plura-main');
      const list = box('.plura-playlist');
      return {
         root: box('.plura-music-player').height,
         main: main.height,
         list: list.height,
         stacked: list.top >= main.bottom - 1,
         seekBar: box('.plura-progress').width,
         coverToTitle: box('.plura-title').top - box('.plura-cover').bottom,
         visibleRows: items.clientHeight / row.height,
         scrolls: items.scrollHeight > items.clientHeight + 1,
      };
   });
}

test('long playlists scroll: beside the main panel as tall as it, below it about six rows', async () => {
   for (const count of [2, 25, 2000]) {
      for (const [width, stacked] of [[1280, false], [375, true]]) {
         const page = await open('/list-' + count + '/index.html', width);
         const s = await shape(page);
         const where = count + ' tracks at ' + width + ' px: ' + JSON.stringify(s);
         assert.equal(s.stacked, stacked, where);
         assert.ok(s.coverToTitle < 200, 'the main panel keeps its items together: ' + where);
         if (!stacked) {
            assert.ok(Math.abs(s.list - s.main) < 1 && Math.abs(s.root - s.main) < 1, where);
         } else {
            assert.ok(s.visibleRows <= Math.min(count, 6.5) + 0.01 && s.visibleRows >= Math.min(count, 5), where);
         }
         assert.equal(s.scrolls, count > 6, where);
         if (count === 25) {
            await shoot(page, 'tracks-25-' + width + '.png');
         }
      }
   }
});

test('a player in a 420 px column of a 1,280 px page stacks, and goes back side by side when the column widens', async () => {
   const page = await open('/column/index.html', 1280);
   let s = await shape(page);
   assert.equal(s.stacked, true, JSON.stringify(s));
   assert.ok(s.seekBar > 200, 'the seek bar has room: ' + s.seekBar);
   await shoot(page, 'column-420.png');
   await page.evaluate(() => { document.querySelector('#qz_player1').style.width = '900px'; });
   await page.waitForFunction(() => document.querySelector('.plura-music-player').classList.contains('plura-side-by-side'));
   s = await shape(page);
   assert.equal(s.stacked, false, JSON.stringify(s));
});

// A browser of its own with the given preferences, on the 25-track page.
async function withMedia(media, body) {
   const own = await startSession({ site: fixtureSite([{ id: 'player1', tracks: tracks(25) }]), media });
   try {
      const page = await own.newPage();
      await page.goto(own.origin + '/index.html');
      await page.waitForFunction(() => document.querySelector('.plura-music-player').classList.contains('plura-side-by-side'));
      await body(page);
      assert.deepEqual(page.errors, []);
   } finally {
      await own.close();
   }
}

test('forced colours: the bars stay drawn and every state is told by more than colour', { skip: engineLacks('forcedColors') }, async () => {
   await withMedia({ forcedColors: true }, async (page) => {
      assert.equal(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
      await page.click('.plura-repeat');
      await page.click('.plura-track:nth-child(3)');
      await page.waitForFunction(() => document.querySelector('.plura-play-pause').classList.contains('active'));
      await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
      for (const bar of ['.plura-progress', '.plura-volume']) {
         assert.ok(markedPixels(await page.elementScreenshot(bar)) > 40, bar + ' is drawn');
      }
      const looks = await page.evaluate(() => {
         const outline = (s) => getComputedStyle(document.querySelector(s)).outlineStyle;
         return [outline('.plura-repeat'), outline('.plura-shuffle'), outline('.plura-track:nth-child(3)'),
            outline('.plura-track:nth-child(2)')];
      });
      assert.deepEqual(looks, ['solid', 'none', 'solid', 'none'], 'repeat on and off, the active row and another');
      await shoot(page, 'forced-colours.png');
   });
});

test('reduced motion: no transitions', async () => {
   const durations = (page) => page.evaluate(() => ['.plura-button', '.plura-track'].map((s) =>
      getComputedStyle(document.querySelector(s)).transitionDuration));
   assert.notDeepEqual(await durations(await open('/list-2/index.html')), ['0s', '0s']);
   await withMedia({ reducedMotion: true }, async (page) => {
      assert.deepEqual(await durations(page), ['0s', '0s']);
   });
});

test('a cover that fails to load shows the empty-cover gradient, in the main cover and the list', async () => {
   const page = await open('/covers/index.html');
   await page.waitForFunction(() => document.querySelectorAll('.plura-cover-failed').length === 3 &&
      !document.querySelector('.plura-cover img'));
   const looks = () => page.evaluate(() => ({
      cover: getComputedStyle(document.querySelector('.plura-cover')).backgroundImage.slice(0, 15),
      thumbnails: [...document.querySelectorAll('.plura-track-cover')].map((c) =>
         (c.querySelector('img') ? 'image' : getComputedStyle(c).backgroundImage.slice(0, 15))),
   }));
   assert.deepEqual(await looks(), { cover: 'linear-gradient', thumbnails:
      ['linear-gradient', 'image', 'linear-gradient', 'linear-gradient'] });
   // The row with a good cover shows it; the next failing one goes back to the gradient.
   await page.click('.plura-track:nth-child(2)');
   await page.waitForFunction(() => document.querySelector('.plura-cover img') &&
      document.querySelector('.plura-cover img').naturalWidth > 0);
   await page.click('.plura-track:nth-child(3)');
   await page.waitForFunction(() => !document.querySelector('.plura-cover img'));
   assert.equal((await looks()).cover, 'linear-gradient');
   await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
   await shoot(page, 'failed-covers.png');
});

test('thumbnails that failed before the script started are found too', async () => {
   const site = fixtureSite([{ id: 'late', tracks: tracks(3, () => '/clips/no-such-cover.svg') }], { start: false });
   const late = await startSession({ site });
   try {
      const page = await late.newPage();
      await page.goto(late.origin + '/index.html');
      await page.waitForFunction(() => [...document.images].every((img) => img.complete));
      await page.evaluate(() => new window.PluraMusicPlayer('#late'));
      await page.waitForFunction(() => document.querySelectorAll('.plura-cover-failed').length === 3);
      assert.deepEqual(page.errors, []);
   } finally {
      await late.close();
   }
});
