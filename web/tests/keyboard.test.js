// The keyboard inside a player: the single-key shortcuts, which act only while the focus is
// inside the player, and the seek bar, which moves by seconds and says where it is.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startSession } = require('./lib/harness');
const { fixtureSite, look } = require('./lib/pages');

let session;
let page;

before(async () => {
   const tracks = ['long.mp3', 'tone-1.mp3', 'tone-2.mp3'].map((clip, i) => ({ url: '/clips/' + clip, title: 'Track ' + (i + 1) }));
   session = await startSession({ site: fixtureSite([{ id: 'player1', tracks }]) });
   page = await session.newPage();
   await page.goto(session.origin + '/index.html');
   await page.waitForFunction(() => document.querySelector('.plura-total-time').textContent === '00:12', null, { timeout: 10000 });
   // Something to type into outside the player.
   await page.evaluate(() => {
      const input = document.createElement('input');
      input.id = 'outside';
      document.body.prepend(input);
   });
});

after(async () => {
   assert.deepEqual(page.errors, []);
   await session.close();
});

const state = () => page.evaluate(() => {
   const audio = document.querySelector('.plura-audio audio');
   return { count: document.querySelector('.plura-track-count').textContent, paused: audio.paused,
      position: Math.round(audio.currentTime * 10) / 10, muted: audio.muted,
      text: document.querySelector('.plura-progress').getAttribute('aria-valuetext') };
});
const seekTo = (seconds) => page.evaluate((s) => {
   const audio = document.querySelector('.plura-audio audio');
   audio.pause();
   audio.currentTime = s;
   audio.dispatchEvent(new Event('timeupdate'));
}, seconds);

test('the seek bar: arrows by 5 s, Page Up and Down by a tenth, Home and End, spoken as "m:ss of m:ss"', async () => {
   await page.focus('.plura-progress');
   await seekTo(6);
   const cases = [
      ['ArrowRight', 11], ['ArrowRight', 12], ['ArrowLeft', 7], ['ArrowDown', 2], ['ArrowLeft', 0], ['ArrowUp', 5],
      ['PageUp', 6.2], ['PageDown', 5], ['End', 12], ['Home', 0],
   ];
   for (const [key, expected] of cases) {
      await page.keyboard.press(key);
      const s = await state();
      assert.ok(Math.abs(s.position - expected) < 0.3, key + ': at ' + s.position + ', expected ' + expected);
   }
   await seekTo(5.4);
   assert.equal((await state()).text, '0:05 of 0:12');
   // While playing, the text changes with the whole seconds, not with every update.
   await page.evaluate(() => {
      window.__texts = [];
      new MutationObserver(() => window.__texts.push(document.querySelector('.plura-progress').getAttribute('aria-valuetext')))
         .observe(document.querySelector('.plura-progress'), { attributeFilter: ['aria-valuetext'] });
      document.querySelector('.plura-audio audio').play();
   });
   await page.waitForFunction(() => window.__texts.length >= 2, null, { timeout: 10000 });
   await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
   const texts = await page.evaluate(() => window.__texts);
   assert.equal(new Set(texts).size, texts.length, 'each text once: ' + texts.join(' | '));
   assert.match(texts[0], /^0:0[5-9] of 0:12$/);
});

test('shortcuts act while the focus is inside the player', async () => {
   await seekTo(0);
   await page.focus('.plura-repeat');
   const steps = [
      ['k', (s) => !s.paused], ['K', (s) => s.paused],
      // Play and pause above moved the position a little.
      ['l', (s) => Math.abs(s.position - 5) < 1], ['j', (s) => s.position < 1],
      ['ArrowRight', (s) => Math.abs(s.position - 5) < 1], ['ArrowLeft', (s) => s.position < 1],
      ['m', (s) => s.muted], ['M', (s) => !s.muted],
      ['n', (s) => s.count === '2 / 3'], ['p', (s) => s.count === '1 / 3'],
   ];
   for (const [key, holds] of steps) {
      await page.keyboard.press(key);
      if (key === 'n' || key === 'p') {
         await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
      }
      const s = await state();
      assert.ok(holds(s), key + ': ' + JSON.stringify(s));
   }
   // Space on a button presses that button; on the seek bar it plays and pauses.
   await page.keyboard.press(' ');
   assert.equal(await page.$eval('.plura-repeat', (b) => b.getAttribute('aria-pressed')), 'true');
   await page.focus('.plura-progress');
   await page.keyboard.press(' ');
   await page.waitForFunction(() => !document.querySelector('.plura-audio audio').paused);
   await page.keyboard.press(' ');
   assert.equal((await state()).paused, true);
   await page.click('.plura-repeat');
});

test('no shortcut acts from outside the player, and typing there is not taken', async () => {
   const before = await state();
   await page.focus('#outside');
   for (const key of ['k', ' ', 'n', 'p', 'm', 'l', 'j']) {
      await page.keyboard.press(key);
   }
   assert.equal(await page.$eval('#outside', (input) => input.value), 'k npmlj');
   await page.evaluate(() => document.activeElement.blur());
   await page.keyboard.press('n');
   await page.keyboard.press('k');
   const s = await state();
   assert.deepEqual([s.count, s.paused, s.muted, s.position], [before.count, true, false, before.position]);
   assert.equal((await look(page)).timers, 0);
});

test('Space and Enter on the playing row pause and resume it; on another row they start that row', async () => {
   const row = (n) => '.plura-track:nth-child(' + n + ')';
   await seekTo(4);
   await page.focus(row(1));
   // The loaded row, paused: Space resumes it where it stands.
   await page.keyboard.press(' ');
   await page.waitForFunction(() => !document.querySelector('.plura-audio audio').paused);
   for (const key of [' ', 'Enter']) {
      await page.keyboard.press(key);
      await page.waitForFunction(() => document.querySelector('.plura-audio audio').paused !== undefined);
      const s = await state();
      assert.ok(s.position >= 3.9, key + ' started the song again: at ' + s.position);
      if (key === ' ') {
         assert.equal(s.paused, true, 'Space paused the playing row');
      } else {
         await page.waitForFunction(() => !document.querySelector('.plura-audio audio').paused);
      }
   }
   await page.keyboard.press('Enter');
   assert.equal((await state()).paused, true, 'Enter paused it again');
   // Another row: the key starts it from its beginning.
   await page.focus(row(2));
   await page.keyboard.press('Enter');
   await page.waitForFunction(() => !document.querySelector('.plura-audio audio').paused);
   let s = await state();
   assert.equal(s.count, '2 / 3');
   assert.ok(s.position < 1);
   // A mouse click on the playing row keeps starting it afresh.
   await page.evaluate(() => { window.__old = document.querySelector('.plura-audio audio'); });
   await page.click(row(2));
   await page.waitForFunction(() => !document.querySelector('.plura-audio audio').paused);
   assert.equal(await page.evaluate(() => window.__old !== document.querySelector('.plura-audio audio')), true);
   await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
   await page.focus(row(1));
   await page.keyboard.press(' ');
   await page.waitForFunction(() => !document.querySelector('.plura-audio audio').paused);
   await page.keyboard.press(' ');
   s = await state();
   assert.deepEqual([s.count, s.paused], ['1 / 3', true]);
});

test('muting shows: the bar at 0 saying "muted", announced once; M again or the bar unmutes', async () => {
   const bar = () => page.evaluate(() => {
      const volume = document.querySelector('.plura-volume');
      const audio = document.querySelector('.plura-audio audio');
      return { value: volume.value, text: volume.getAttribute('aria-valuetext'), muted: audio.muted,
         volume: Math.round(audio.volume * 100) / 100, live: document.querySelector('.plura-live').textContent };
   });
   assert.deepEqual(await bar(), Object.assign(await bar(), { value: '0.7', text: '70 %', muted: false, volume: 0.7 }));
   await page.focus('.plura-repeat');
   await page.keyboard.press('m');
   let b = await bar();
   assert.deepEqual([b.value, b.text, b.muted], ['0', 'muted', true]);
   assert.match(b.live, /muted/);
   await page.keyboard.press('M');
   b = await bar();
   assert.deepEqual([b.value, b.text, b.muted, b.volume], ['0.7', '70 %', false, 0.7]);
   assert.doesNotMatch(b.live, /muted/);
   // Moving the bar while muted unmutes at the bar's new value.
   await page.keyboard.press('m');
   await page.focus('.plura-volume');
   await page.keyboard.press('ArrowRight');
   b = await bar();
   assert.deepEqual([b.value, b.text, b.muted, b.volume], ['0.1', '10 %', false, 0.1]);
   await page.$eval('.plura-volume', (volume) => {
      volume.value = '0.7';
      volume.dispatchEvent(new Event('change', { bubbles: true }));
   });
   assert.equal((await bar()).text, '70 %');
});
