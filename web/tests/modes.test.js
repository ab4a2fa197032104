// Shuffle and repeat, and what happens at the end of a track: shuffle never picks the track
// that is playing, repeat restarts it, and with repeat off the playlist moves on and wraps.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startSession } = require('./lib/harness');
const { projectSite, addTrack, REMOVE_DEFAULT_TRACKS, look } = require('./lib/pages');

let session;
const pages = [];
const R = '#player1';

before(async () => {
   const three = projectSite(REMOVE_DEFAULT_TRACKS.concat([1, 2, 3].map((n) =>
      addTrack({ url: 'tone-' + n + '.mp3', title: 'Track ' + n, artist: 'Tone' }))));
   const one = projectSite(REMOVE_DEFAULT_TRACKS.concat([addTrack({ url: 'tone-4.mp3', title: 'Alone', artist: 'Tone' })]));
   const eight = projectSite(REMOVE_DEFAULT_TRACKS.concat([1, 2, 3, 4, 5, 6, 7, 8].map((n) =>
      addTrack({ url: 'tone-' + ((n - 1) % 5 + 1) + '.mp3', title: 'Track ' + n, artist: 'Tone' }))));
   session = await startSession({ mounts: { '/three/': three, '/one/': one, '/eight/': eight } });
});

after(async () => {
   for (const page of pages) {
      assert.deepEqual(page.errors, []);
   }
   await session.close();
});

// The published page of the three-track or the one-track project.
async function open(which) {
   const page = await session.newPage();
   pages.push(page);
   await page.goto(session.origin + '/' + which + '/index.html');
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent !== '');
   return page;
}

const playingIn = (page, root) => page.waitForFunction((r) => {
   const a = document.querySelector(r + ' .plura-audio audio');
   return a && !a.paused && document.querySelector(r + ' .plura-play-pause').classList.contains('active');
}, root, { timeout: 10000 });

// Plays to the end of the current track by seeking almost there, and waits for "ended".
async function playToEnd(page, root) {
   await page.evaluate((r) => {
      window.__ended = 0;
      document.querySelector(r + ' .plura-audio audio').addEventListener('ended', () => { window.__ended++; });
   }, root);
   await page.click(root + ' .plura-play-pause');
   await playingIn(page, root);
   await page.$eval(root + ' .plura-progress', (bar) => {
      bar.value = '97';
      bar.dispatchEvent(new Event('change', { bubbles: true }));
   });
   await page.waitForFunction(() => window.__ended > 0, null, { timeout: 10000 });
}

test('shuffle: the mode button shows its state and the current track is never picked again', async () => {
   const page = await open('three');
   await page.click(R + ' .plura-shuffle');
   assert.deepEqual(await page.$eval(R + ' .plura-shuffle', (b) => [b.className, b.getAttribute('aria-pressed')]),
      ['plura-button plura-shuffle active', 'true']);
   // Many presses in a row, read back after each: the position changes every time and
   // every other track comes up.
   const seen = await page.evaluate(() => {
      const root = document.querySelector('.plura-music-player');
      const counter = root.querySelector('.plura-track-count');
      const result = { repeats: 0, next: {} };
      for (let i = 0; i < 120; i++) {
         const before = counter.textContent;
         root.querySelector('.plura-next').click();
         const after = counter.textContent;
         if (after === before) {
            result.repeats++;
         }
         result.next[after] = (result.next[after] || 0) + 1;
      }
      return result;
   });
   assert.equal(seen.repeats, 0);
   assert.deepEqual(Object.keys(seen.next).sort(), ['1 / 3', '2 / 3', '3 / 3']);
   await playingIn(page, R);
   const s = await look(page, R);
   assert.equal(s.audios, 1);
   assert.equal(s.timers, 1);
   await page.click(R + ' .plura-shuffle');
   assert.deepEqual(await page.$eval(R + ' .plura-shuffle', (b) => [b.className, b.getAttribute('aria-pressed')]),
      ['plura-button plura-shuffle', 'false']);
});

test('shuffle plays all eight tracks once before any repeats; previous walks back through them', async () => {
   const page = await open('eight');
   await page.click(R + ' .plura-shuffle');
   const walk = await page.evaluate(() => {
      const root = document.querySelector('.plura-music-player');
      const now = () => root.querySelector('.plura-track-count').textContent.split(' ')[0];
      const press = (name, times) => {
         const seen = [];
         for (let i = 0; i < times; i++) {
            root.querySelector(name).click();
            seen.push(now());
         }
         return seen;
      };
      const first = now();
      const round = [first].concat(press('.plura-next', 7));
      const back = press('.plura-prev', 7);
      // Past the start of what played, previous starts the first track again.
      const before = press('.plura-prev', 1);
      const forward = press('.plura-next', 7);
      const next = press('.plura-next', 8);
      return { round, back, before, forward, next };
   });
   assert.equal(new Set(walk.round).size, 8, 'a round of eight: ' + walk.round.join(' '));
   assert.deepEqual(walk.back, walk.round.slice(0, 7).reverse());
   assert.deepEqual(walk.before, [walk.round[0]]);
   assert.deepEqual(walk.forward, walk.round.slice(1));
   // The next round again holds every track once, and does not start with the last one.
   assert.equal(new Set(walk.next).size, 8, 'the second round: ' + walk.next.join(' '));
   assert.notEqual(walk.next[0], walk.round[7]);
   await playingIn(page, R);
   await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
});

test('shuffle with one track reloads it and plays', async () => {
   const page = await open('one');
   await page.click(R + ' .plura-shuffle');
   for (const button of ['.plura-next', '.plura-prev']) {
      await page.evaluate(() => { window.__old = document.querySelector('.plura-audio audio'); });
      await page.click(R + ' ' + button);
      await playingIn(page, R);
      const s = await look(page, R);
      assert.deepEqual([s.count, s.title, s.audios], ['1 / 1', 'Alone', 1], button);
      assert.equal(await page.evaluate(() => window.__old !== document.querySelector('.plura-audio audio')), true,
         button + ' loads the track afresh');
   }
});

test('repeat restarts the track at its end; previous and next still move', async () => {
   const page = await open('three');
   await page.click(R + ' .plura-repeat');
   assert.equal(await page.$eval(R + ' .plura-repeat', (b) => b.getAttribute('aria-pressed')), 'true');
   await page.evaluate(() => { window.__first = document.querySelector('.plura-audio audio'); });
   await playToEnd(page, R);
   await playingIn(page, R);
   const s = await look(page, R);
   assert.equal(s.count, '1 / 3');
   assert.equal(await page.evaluate(() => window.__first === document.querySelector('.plura-audio audio')), true,
      'the same audio element plays on');
   assert.ok(s.position < 1, 'restarted from the beginning, at ' + s.position);
   await page.click(R + ' .plura-next');
   await playingIn(page, R);
   assert.equal((await look(page, R)).count, '2 / 3');
   await page.click(R + ' .plura-prev');
   await playingIn(page, R);
   assert.equal((await look(page, R)).count, '1 / 3');
});

test('with repeat off the end of a track plays the next, and the last wraps to the first', async () => {
   const page = await open('three');
   for (const [from, to] of [['2 / 3', '3 / 3'], ['3 / 3', '1 / 3']]) {
      await page.click(R + ' .plura-track:nth-child(' + from[0] + ')');
      await playingIn(page, R);
      await page.click(R + ' .plura-play-pause');
      await page.waitForFunction(() => !document.querySelector('.plura-play-pause').classList.contains('active'));
      await playToEnd(page, R);
      await page.waitForFunction((c) => document.querySelector('.plura-track-count').textContent === c, to);
      await playingIn(page, R);
      const s = await look(page, R);
      assert.deepEqual(s.active, [Number(to[0])]);
   }
});
