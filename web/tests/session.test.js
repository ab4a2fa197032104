// What the player keeps and shares beyond its own controls: the media session (the system's
// media keys and lock screen), the volume and place remembered across a reload, storage that
// fails, and the step from one track to the next with the next one fetched ahead.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { startSession, tempFolder } = require('./lib/harness');
const { fixtureSite, look } = require('./lib/pages');

const SHOTS = process.env.PLURA_SCREENSHOTS || tempFolder('screenshots');
let session;
const pages = [];

before(async () => {
   const tracks = [
      { url: '/clips/long.mp3', title: 'Long', artist: 'Sine', album: 'Tests', cover: '/clips/cover-a.svg' },
      { url: '/clips/tone-1.mp3', title: 'One', artist: 'Tone' },
      { url: '/clips/tone-2.mp3', title: 'Two', artist: 'Tone' },
   ];
   const tones = [1, 2, 3, 4].map((n) => ({ url: '/clips/tone-' + n + '.mp3', title: 'Tone ' + n }));
   session = await startSession({ mounts: {
      '/mixed/': fixtureSite([{ id: 'player1', tracks }]),
      '/tones/': fixtureSite([{ id: 'player1', tracks: tones }]),
   } });
});

after(async () => {
   for (const page of pages) {
      assert.deepEqual(page.errors, [], page.url());
   }
   await session.close();
});

async function open(site, init) {
   const page = await session.newPage({ init });
   pages.push(page);
   await page.goto(session.origin + site);
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent !== '');
   return page;
}

const playing = (page) => page.waitForFunction(() => {
   const a = document.querySelector('.plura-audio audio');
   return a && !a.paused && document.querySelector('.plura-play-pause').classList.contains('active');
}, null, { timeout: 10000 });

// Keeps what the player gives the media session, so the test can act as the system would.
function recordMediaSession() {
   const session = navigator.mediaSession;
   window.__media = { handlers: {}, sets: {}, position: null };
   const setAction = session.setActionHandler.bind(session);
   session.setActionHandler = (action, handler) => {
      window.__media.handlers[action] = handler;
      window.__media.sets[action] = (window.__media.sets[action] || 0) + 1;
      return setAction(action, handler);
   };
   if (session.setPositionState) {
      const setPosition = session.setPositionState.bind(session);
      session.setPositionState = (state) => {
         window.__media.position = state;
         return setPosition(state);
      };
   }
}

test('media session: metadata per track, every action following the playlist, handlers set again at each start', async () => {
   const page = await open('/mixed/index.html', recordMediaSession);
   await page.click('.plura-play-pause');
   await playing(page);
   const media = () => page.evaluate(() => {
      const s = navigator.mediaSession;
      const m = s.metadata;
      return { title: m && m.title, artist: m && m.artist, album: m && m.album,
         artwork: m ? [...m.artwork].map((a) => a.src) : [], state: s.playbackState,
         actions: Object.keys(window.__media.handlers).sort(), sets: window.__media.sets.play,
         duration: window.__media.position && Math.round(window.__media.position.duration) };
   });
   let m = await media();
   assert.deepEqual([m.title, m.artist, m.album, m.artwork, m.state, m.duration],
      ['Long', 'Sine', 'Tests', [session.origin + '/clips/cover-a.svg'], 'playing', 12]);
   assert.deepEqual(m.actions, ['nexttrack', 'pause', 'play', 'previoustrack', 'seekbackward', 'seekforward', 'seekto']);
   const act = (action, details) => page.evaluate(([a, d]) => window.__media.handlers[a](Object.assign({ action: a }, d)),
      [action, details || {}]);
   const where = async () => {
      const s = await look(page);
      return [s.count, s.paused, Math.round(s.position)];
   };
   await act('pause');
   await page.waitForFunction(() => navigator.mediaSession.playbackState === 'paused');
   await act('seekto', { seekTime: 4 });
   assert.deepEqual(await where(), ['1 / 3', true, 4]);
   await act('seekforward');
   assert.deepEqual(await where(), ['1 / 3', true, 9]);
   await act('seekbackward', { seekOffset: 2 });
   assert.deepEqual(await where(), ['1 / 3', true, 7]);
   await act('play');
   await playing(page);
   await act('nexttrack');
   await playing(page);
   m = await media();
   assert.deepEqual([m.title, m.artist, m.album, m.artwork], ['One', 'Tone', '', []]);
   assert.ok(m.sets >= 3, 'the handlers are set at every start: ' + m.sets);
   await act('previoustrack');
   await playing(page);
   assert.equal((await look(page)).count, '1 / 3');
   // With shuffle on, the system's "next" shuffles too.
   await page.click('.plura-shuffle');
   for (let i = 0; i < 6; i++) {
      const before = (await look(page)).count;
      await act('nexttrack');
      assert.notEqual((await look(page)).count, before);
   }
   await act('pause');
});

test('a reload resumes the same track at the same place, paused, with the volume kept', async () => {
   const page = await open('/mixed/index.html');
   await page.focus('.plura-volume');
   await page.keyboard.press('ArrowLeft');
   await page.keyboard.press('ArrowLeft');
   await page.click('.plura-track:nth-child(1)');
   await playing(page);
   // A listener can seek once the length is known (the seek bar ignores earlier moves);
   // WebKit drops a seek made before then.
   await page.waitForFunction(() => document.querySelector('.plura-audio audio').duration > 0);
   await page.evaluate(() => { document.querySelector('.plura-audio audio').currentTime = 6.5; });
   await page.click('.plura-play-pause');
   await page.waitForFunction(() => document.querySelector('.plura-audio audio').paused);
   await page.goto(session.origin + '/mixed/index.html');
   await page.waitForFunction(() => document.querySelector('.plura-current-time').textContent === '00:06', null, { timeout: 10000 });
   const s = await look(page);
   assert.deepEqual([s.count, s.paused, s.playing, s.volume, Math.floor(s.position)], ['1 / 3', true, false, 0.5, 6]);
   assert.equal(await page.$eval('.plura-volume', (bar) => bar.value), '0.5');
   // Another track and a reload: that track, from where it was.
   await page.click('.plura-track:nth-child(3)');
   await playing(page);
   await page.click('.plura-play-pause');
   await page.goto(session.origin + '/mixed/index.html');
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent === '3 / 3');
   assert.equal((await look(page)).paused, true);
});

test('storage that is forbidden or full changes nothing else', async () => {
   const forbidden = () => {
      for (const name of ['localStorage', 'sessionStorage']) {
         Object.defineProperty(window, name, { get() { throw new DOMException('Storage is forbidden.', 'SecurityError'); } });
      }
   };
   const full = () => {
      Storage.prototype.setItem = () => { throw new DOMException('Storage is full.', 'QuotaExceededError'); };
   };
   for (const [name, init] of [['forbidden', forbidden], ['full', full]]) {
      const page = await open('/mixed/index.html', init);
      await page.focus('.plura-volume');
      await page.keyboard.press('ArrowLeft');
      await page.click('.plura-next');
      await playing(page);
      await page.click('.plura-play-pause');
      await page.goto(session.origin + '/mixed/index.html');
      await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent !== '');
      const s = await look(page);
      assert.deepEqual([s.count, s.volume, s.paused], ['1 / 3', 0.7, true], name);
      assert.deepEqual(page.errors, [], name);
   }
});

test('the next track is fetched ahead and starts as the current one ends', async (t) => {
   const page = await open('/tones/index.html');
   await page.evaluate(() => {
      window.__steps = [];
      document.addEventListener('ended', (e) => window.__steps.push(['ended', e.target.src, performance.now()]), true);
      document.addEventListener('playing', (e) => window.__steps.push(['playing', e.target.src, performance.now()]), true);
   });
   await page.click('.plura-play-pause');
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent === '4 / 4', null, { timeout: 20000 });
   await playing(page);
   await page.click('.plura-play-pause');
   const steps = await page.evaluate(() => window.__steps);
   const gaps = [];
   for (let i = 0; i < steps.length; i++) {
      const next = steps[i + 1];
      if (steps[i][0] === 'ended' && next && next[0] === 'playing' && next[1] !== steps[i][1]) {
         gaps.push(next[2] - steps[i][2]);
      }
   }
   const report = 'gap from "ended" to the next track playing: ' + gaps.map((g) => g.toFixed(1) + ' ms').join(', ');
   t.diagnostic(report);
   fs.mkdirSync(SHOTS, { recursive: true });
   fs.writeFileSync(path.join(SHOTS, 'gap.txt'), report + '\n');
   assert.equal(gaps.length, 3, JSON.stringify(steps));
   // Far above the goal (50 ms): this catches a next track fetched only after the end.
   assert.ok(Math.max(...gaps) < 250, report);
});
