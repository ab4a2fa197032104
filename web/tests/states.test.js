// The player's edges and failure paths: fallback texts, covers, an empty playlist, the volume
// bar before there is audio, seeking before the duration is known, time formatting, media
// errors, a refused start, presses faster than playback starts, and two players side by side.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { startSession, tempFolder } = require('./lib/harness');
const { fixtureSite, projectSite, addTrack, REMOVE_DEFAULT_TRACKS, look } = require('./lib/pages');

const clip = (n) => '/clips/tone-' + n + '.mp3';

// Rows of the fallback player: the attributes written, then the texts expected.
const FALLBACKS = [
   { track: { title: '0', artist: 'null' }, shows: ['Untitled', 'Nobody', ''] },
   { track: { title: '', artist: '' }, shows: ['Untitled', 'Nobody', ''] },
   { track: { title: 'null', artist: 'false' }, shows: ['Untitled', 'Nobody', ''] },
   { track: { title: '1984', artist: 'true', album: '0' }, shows: ['1984', 'true', ''] },
   { track: { title: '[1984]', artist: '{"band":1}', album: '[Live]' }, shows: ['[1984]', '{"band":1}', '[Live]'] },
   { track: { title: '<b>Bold</b> & co', artist: 'A "quoted" name', album: 'Live & <Loud>' },
      shows: ['<b>Bold</b> & co', 'A "quoted" name', 'Live & <Loud>'] },
];

let session;
const pages = [];
const R = '#player1';

before(async () => {
   const edges = projectSite(REMOVE_DEFAULT_TRACKS.concat([['set', 'LabelUnknownTitle=Untitled', 'LabelUnknownArtist=Nobody']],
      FALLBACKS.map((f) => addTrack(Object.assign({ url: 'tone-1.mp3' }, f.track)))));
   // The host refuses a file that is not there, so "missing" is there when added and gone
   // before publishing.
   const missing = path.join(tempFolder('gone'), 'missing.mp3');
   fs.writeFileSync(missing, 'gone before publishing');
   const plain = projectSite(REMOVE_DEFAULT_TRACKS.concat([['set', 'LabelUnknownTitle=', 'LabelUnknownArtist=']],
      [{ url: 'tone-2.mp3' }, { url: 'tone-3.mp3', title: 'Covered', artist: 'Someone', cover: 'cover-a.svg' },
         { url: 'broken.mp3', title: 'Broken' }, { url: missing, title: 'Missing' },
         { url: 'tone-4.mp3', title: 'Fine' }, { url: 'long.mp3', title: 'Slow' }].map(addTrack), [() => fs.rmSync(missing)]));
   const empty = projectSite(REMOVE_DEFAULT_TRACKS);
   // Two players on one page: the host's project commands make one player per page.
   const two = fixtureSite([
      { id: 'a', tracks: [1, 2, 3].map((n) => ({ url: clip(n), title: 'A' + n })) },
      { id: 'b', tracks: [4, 5].map((n) => ({ url: clip(n), title: 'B' + n })) },
   ]);
   const dead = fixtureSite([{ id: 'player1', tracks: [1, 2, 3].map((n) => ({ url: '/clips/missing-' + n + '.mp3', title: 'Gone ' + n })) }]);
   session = await startSession({ mounts: { '/edges/': edges, '/plain/': plain, '/empty/': empty, '/two/': two, '/dead/': dead } });
});

after(async () => {
   for (const page of pages) {
      assert.deepEqual(page.errors, [], page.url());
   }
   await session.close();
});

// Opens one of the sites; page is the one the helpers below act on.
let page;
async function open(site) {
   page = await session.newPage();
   pages.push(page);
   await page.goto(session.origin + '/' + site + '/index.html');
   await page.waitForFunction(() => [...document.querySelectorAll('.plura-track-count')].every((c) => c.textContent !== ''));
   return page;
}

const playingIn = (root) => page.waitForFunction((r) => {
   const a = document.querySelector(r + ' .plura-audio audio');
   return a && !a.paused && document.querySelector(r + ' .plura-play-pause').classList.contains('active');
}, root, { timeout: 10000 });
const pauseIn = async (root) => {
   await page.evaluate((r) => document.querySelector(r + ' .plura-audio audio').pause(), root);
   await page.waitForFunction((r) => !document.querySelector(r + ' .plura-play-pause').classList.contains('active'), root);
};

test('missing titles and artists show the configured fallbacks; texts are shown as text', async () => {
   await open('edges');
   for (let i = 0; i < FALLBACKS.length; i++) {
      await page.click(R + ' .plura-track:nth-child(' + (i + 1) + ')');
      const s = await look(page, R);
      assert.deepEqual([s.title, s.artist, s.album], FALLBACKS[i].shows, JSON.stringify(FALLBACKS[i].track));
      assert.equal(s.albumShown, FALLBACKS[i].shows[2] !== '');
   }
   await pauseIn(R);
   // Empty configured fallbacks fall back in turn to the built-in texts.
   await open('plain');
   const plain = await look(page, R);
   assert.deepEqual([plain.title, plain.artist], ['Unknown Title', 'Unknown Artist']);
});

test('a track without a cover shows the gradient; one with a cover shows the image', async () => {
   await open('plain');
   let s = await look(page, R);
   assert.equal(s.cover, null);
   assert.match(s.coverBackground, /^linear-gradient/);
   await page.click(R + ' .plura-track:nth-child(2)');
   s = await look(page, R);
   assert.equal(s.cover, await page.$eval(R + ' .plura-track:nth-child(2)', (row) => row.getAttribute('data-cover')));
   assert.equal(await page.$eval(R + ' .plura-cover img', (img) => img.naturalWidth > 0), true);
   assert.equal(s.coverBackground, 'none');
   await pauseIn(R);
});

test('an empty playlist reads 0 / 0 and its buttons do nothing', async () => {
   await open('empty');
   let s = await look(page, R);
   assert.deepEqual([s.count, s.audios, s.cover, s.label], ['0 / 0', 0, null, 'Play']);
   assert.match(s.coverBackground, /^linear-gradient/);
   assert.equal(await page.textContent(R + ' .plura-empty'), 'No tracks');
   for (const button of ['.plura-play-pause', '.plura-next', '.plura-prev']) {
      await page.click(R + ' ' + button);
   }
   s = await look(page, R);
   assert.deepEqual([s.count, s.audios, s.playing, s.label], ['0 / 0', 0, false, 'Play']);
});

test('the volume bar: no effect before there is audio, then taken by each new track', async () => {
   await open('empty');
   // Keys move the bar the way a listener would, firing its own input and change events.
   await page.focus(R + ' .plura-volume');
   await page.keyboard.press('ArrowLeft');
   await page.keyboard.press('ArrowLeft');
   assert.equal(await page.$eval(R + ' .plura-volume', (bar) => bar.value), '0.5');
   assert.equal((await look(page, R)).audios, 0);
   // A row added later is played through the delegated handler and takes the bar's value.
   await page.evaluate(() => {
      const row = document.createElement('button');
      row.type = 'button';
      row.className = 'plura-track';
      row.setAttribute('data-id', '1');
      row.setAttribute('data-title', 'Late');
      row.setAttribute('data-url', '/clips/tone-5.mp3');
      document.querySelector('.plura-playlist-items').appendChild(row);
   });
   await page.click(R + ' .plura-track');
   await playingIn(R);
   let s = await look(page, R);
   assert.deepEqual([s.count, s.title, s.volume], ['1 / 1', 'Late', 0.5]);
   await page.focus(R + ' .plura-volume');
   await page.keyboard.press('ArrowRight');
   assert.equal((await look(page, R)).volume, 0.6);
   await page.click(R + ' .plura-next');
   s = await look(page, R);
   assert.equal(s.volume, 0.6, 'the bar keeps its value from track to track');
   await pauseIn(R);
});

test('seeking before the duration is known, or in a stream without one, is ignored', async () => {
   // The slow row's audio arrives late.
   session.delay('long.mp3', 2500);
   await open('plain');
   await page.click(R + ' .plura-track:nth-child(6)');
   let s = await look(page, R);
   assert.ok(Number.isNaN(s.duration));
   await page.$eval(R + ' .plura-progress', (bar) => {
      bar.value = '50';
      bar.dispatchEvent(new Event('input', { bubbles: true }));
   });
   s = await look(page, R);
   assert.deepEqual([s.position, s.current, s.total], [0, '00:00', '00:00']);
   await page.waitForFunction(() => document.querySelector('.plura-total-time').textContent === '00:12',
      null, { timeout: 10000 });
   // The row plays once its audio is there, from the start, not from the half-way mark.
   s = await look(page, R);
   assert.ok(s.position < 1 && s.seek < 10, 'at ' + s.position + ' s, seek bar ' + s.seek);
   await pauseIn(R);
   // A live stream reports an endless duration.
   const before = (await look(page, R)).position;
   await page.evaluate(() => {
      const audio = document.querySelector('.plura-audio audio');
      Object.defineProperty(audio, 'duration', { get: () => Infinity });
      const bar = document.querySelector('.plura-progress');
      bar.value = '50';
      bar.dispatchEvent(new Event('change', { bubbles: true }));
   });
   assert.equal((await look(page, R)).position, before);
});

test('times: minutes and seconds, with unknown and endless durations as 00:00', async () => {
   await open('plain');
   const cases = [[5, '00:05'], [75.9, '01:15'], [6000, '100:00'], [NaN, '00:00'], [Infinity, '00:00'], [599.99, '09:59']];
   for (const [seconds, text] of cases) {
      const s = await page.evaluate((given) => {
         const value = Number(given);
         // The runtime reads position and duration from its audio element on each update.
         const audio = document.querySelector('.plura-audio audio');
         Object.defineProperty(audio, 'currentTime', { configurable: true, get: () => (Number.isFinite(value) ? value : 0) });
         Object.defineProperty(audio, 'duration', { configurable: true, get: () => value });
         audio.dispatchEvent(new Event('timeupdate'));
         return [document.querySelector('.plura-current-time').textContent,
            document.querySelector('.plura-total-time').textContent, Number(document.querySelector('.plura-progress').value)];
      }, String(seconds));
      assert.equal(s[1], text, 'duration ' + seconds);
      assert.equal(s[0], Number.isFinite(seconds) ? text : '00:00', 'position ' + seconds);
      assert.equal(s[2], Number.isFinite(seconds) ? 100 : 0, 'seek bar for ' + seconds);
   }
});

test('a track that fails is marked, the button returns to play, and the playlist moves on past it', async () => {
   await open('plain');
   // Row 3 is not audio, row 4 is missing, row 5 plays.
   await page.evaluate(() => {
      window.__errors = 0;
      document.querySelector('.plura-audio').addEventListener('error', () => { window.__errors++; }, true);
   });
   await page.click(R + ' .plura-track:nth-child(3)');
   await page.waitForFunction(() => window.__errors === 1, null, { timeout: 10000 });
   const s = await look(page, R);
   assert.deepEqual([s.playing, s.label, s.tooltip, s.timers, s.count], [false, 'Play', 'Play', 0, '3 / 6']);
   await page.waitForFunction(() => document.querySelector('.plura-title').textContent === 'Fine', null, { timeout: 10000 });
   await playingIn(R);
   assert.deepEqual(await page.$$eval(R + ' .plura-track', (rows) => rows.map((r) => r.classList.contains('plura-failed'))),
      [false, false, true, true, false, false]);
   // A failed row played again by hand is tried again.
   await page.click(R + ' .plura-track:nth-child(4)');
   await page.waitForFunction(() => document.querySelector('.plura-audio audio').error !== null, null, { timeout: 10000 });
   assert.equal((await look(page, R)).playing, false);
   await page.waitForFunction(() => document.querySelector('.plura-title').textContent === 'Fine', null, { timeout: 10000 });
   await playingIn(R);
   await pauseIn(R);
});

test('a playlist whose every track fails stops after one round', async () => {
   await open('dead');
   // The first track fails as it loads, without a start: marked, and the player waits.
   await page.waitForFunction(() => document.querySelector('.plura-track.plura-failed') !== null, null, { timeout: 10000 });
   await page.waitForTimeout(1500);
   assert.deepEqual([(await look(page, R)).count, (await look(page, R)).playing], ['1 / 3', false]);
   await page.click(R + ' .plura-track:nth-child(2)');
   await page.waitForFunction(() => document.querySelectorAll('.plura-track.plura-failed').length === 3, null, { timeout: 20000 });
   await page.waitForTimeout(2000);
   const s = await look(page, R);
   assert.deepEqual([s.count, s.playing, s.title], ['3 / 3', false, 'Gone 3']);
});

test('presses faster than playback starts leave the last track playing', async () => {
   await open('two');
   await page.evaluate(() => {
      const next = document.querySelector('#a .plura-next');
      next.click();
      next.click();
      next.click();
   });
   await playingIn('#a');
   await page.waitForTimeout(300);
   const s = await look(page, '#a');
   assert.deepEqual([s.count, s.playing, s.label, s.paused, s.audios], ['1 / 3', true, 'Pause', false, 1]);
   await pauseIn('#a');
});

test('two players on one page: their own tracks and modes, and one plays at a time', async () => {
   await open('two');
   await page.click('#a .plura-track:nth-child(2)');
   await playingIn('#a');
   let a = await look(page, '#a');
   let b = await look(page, '#b');
   assert.deepEqual([a.count, a.playing], ['2 / 3', true]);
   assert.deepEqual([b.count, b.playing, b.paused, b.title], ['1 / 2', false, true, 'B4']);
   await page.click('#a .plura-shuffle');
   await page.click('#a .plura-repeat');
   assert.deepEqual(await page.$$eval('#b .plura-shuffle, #b .plura-repeat', (bs) => bs.map((x) => x.getAttribute('aria-pressed'))),
      ['false', 'false']);
   // Starting the second player stops the first, which keeps its track and modes.
   await page.click('#b .plura-next');
   await playingIn('#b');
   await page.waitForFunction(() => !document.querySelector('#a .plura-play-pause').classList.contains('active'));
   a = await look(page, '#a');
   b = await look(page, '#b');
   assert.deepEqual([a.count, a.playing, a.paused, a.title, b.count, b.playing, b.title],
      ['2 / 3', false, true, 'A2', '2 / 2', true, 'B5']);
   assert.equal(a.timers, 1, 'only the playing player updates');
   assert.deepEqual(await page.$$eval('#a .plura-shuffle, #a .plura-repeat', (bs) => bs.map((x) => x.getAttribute('aria-pressed'))),
      ['true', 'true']);
   // And back: the first resumes where it was, the second stops.
   await page.click('#a .plura-play-pause');
   await playingIn('#a');
   await page.waitForFunction(() => !document.querySelector('#b .plura-play-pause').classList.contains('active'));
   assert.deepEqual([(await look(page, '#a')).count, (await look(page, '#b')).paused], ['2 / 3', true]);
   await pauseIn('#a');
});

test('a start the browser refuses leaves the button in its play state', async () => {
   // Headless Chromium starts audio whatever its autoplay policy says, so the refusal is
   // staged: the element reports "play" and then turns the start down, as a browser that
   // blocks or fails a start does.
   const p = await open('two');
   await p.evaluate(() => {
      HTMLMediaElement.prototype.play = function () {
         this.dispatchEvent(new Event('play'));
         return Promise.reject(new DOMException('The start was refused.', 'NotAllowedError'));
      };
   });
   for (const button of ['.plura-play-pause', '.plura-next', '.plura-track:nth-child(3)']) {
      await p.click('#a ' + button);
      await p.waitForTimeout(100);
      const s = await look(p, '#a');
      assert.deepEqual([s.paused, s.playing, s.label, s.tooltip, s.timers], [true, false, 'Play', 'Play', 0], button);
   }
   assert.equal((await look(p, '#a')).count, '3 / 3');
   // The refusal is handled, not left unhandled: the after hook checks every page's errors.
});
