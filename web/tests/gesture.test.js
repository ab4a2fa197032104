// Media that may start only from a listener's gesture, as on an iPhone, where an element may
// start on its own only once a gesture has played it (WebKit's media-playback-requires-user-
// gesture; the other engines' gesture-required autoplay policies). One press of play must
// carry the whole playlist: the next tracks and the skips past failed ones.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startSession } = require('./lib/harness');
const { fixtureSite, look } = require('./lib/pages');
const { engineLacks } = require('./lib/engines');

let session;
const pages = [];
const tone = (n) => ({ url: '/clips/tone-' + n + '.mp3', title: 'Tone ' + n });

before(async () => {
   session = await startSession({
      media: { requireGesture: true },
      mounts: {
         '/tones/': fixtureSite([{ id: 'player1', tracks: [1, 2, 3, 4].map(tone) }]),
         '/failing/': fixtureSite([{ id: 'player1', tracks: [{ url: '/clips/broken.mp3', title: 'Broken' }, tone(1),
            { url: '/clips/missing.mp3', title: 'Missing' }, tone(2)] }]),
      },
   });
});

after(async () => {
   for (const page of pages) {
      assert.deepEqual(page.errors, [], page.url());
   }
   await session.close();
});

async function open(site) {
   const page = await session.newPage();
   pages.push(page);
   await page.goto(session.origin + site);
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent !== '');
   return page;
}

// Every track that starts, and every start that is refused.
function watchStarts(page) {
   return page.evaluate(() => {
      window.__started = [];
      window.__refused = [];
      document.addEventListener('playing', (e) => window.__started.push(e.target.getAttribute('src')), true);
      const play = HTMLMediaElement.prototype.play;
      HTMLMediaElement.prototype.play = function () {
         const started = play.call(this);
         const src = this.getAttribute('src');
         // The player's own spare element has no source; only tracks count.
         started.catch((error) => {
            if (src && error.name === 'NotAllowedError') {
               window.__refused.push(src);
            }
         });
         return started;
      };
   });
}

// The last of the four tracks is heard: it plays and its time moves.
const playingLast = (page) => page.waitForFunction(() => {
   const audio = document.querySelector('.plura-audio audio');
   return document.querySelector('.plura-track-count').textContent === '4 / 4' && !audio.paused && audio.currentTime > 0.2;
}, null, { timeout: 20000 });

test('the rule is on: a page script cannot start a track', { skip: engineLacks('scriptsWithoutGesture') }, async () => {
   const page = await open('/tones/index.html');
   const refusal = await page.evaluate(() => document.querySelector('.plura-audio audio').play().then(() => 'played', (e) => e.name));
   assert.equal(refusal, 'NotAllowedError');
   assert.equal((await look(page)).playing, false);
});

test('one press of play carries the whole playlist, track after track', async () => {
   const page = await open('/tones/index.html');
   await watchStarts(page);
   await page.click('.plura-play-pause');
   await playingLast(page);
   const steps = await page.evaluate(() => [window.__started, window.__refused]);
   assert.deepEqual(steps, [[1, 2, 3, 4].map((n) => tone(n).url), []]);
   await page.click('.plura-play-pause');
});

test('a failed first track and a failed one further on are skipped without another press', async () => {
   const page = await open('/failing/index.html');
   await watchStarts(page);
   await page.click('.plura-play-pause');
   await playingLast(page);
   assert.deepEqual(await page.evaluate(() => [window.__started, window.__refused]),
      [[tone(1).url, tone(2).url], []]);
   assert.deepEqual(await page.$$eval('.plura-track', (rows) => rows.map((r) => r.classList.contains('plura-failed'))),
      [true, false, true, false]);
   await page.click('.plura-play-pause');
});

test('a row pressed, then next pressed: the playlist still moves on by itself afterwards', async () => {
   const page = await open('/tones/index.html');
   await watchStarts(page);
   await page.click('.plura-track:nth-child(2)');
   await page.click('.plura-next');
   await playingLast(page);
   const [started, refused] = await page.evaluate(() => [window.__started, window.__refused]);
   assert.deepEqual([started.slice(-2), refused], [[tone(3).url, tone(4).url], []]);
   await page.click('.plura-play-pause');
});
