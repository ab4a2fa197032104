// What a listener meets beyond the buttons: the playlist following the playing track (unless
// they scrolled it themselves), the focus ring of a row drawn whole inside the list, the names
// a screen reader reads, a device where a script cannot set the volume, and one player at a
// time across the site's open tabs.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startSession } = require('./lib/harness');
const { projectSite, addTrack, REMOVE_DEFAULT_TRACKS } = require('./lib/pages');
const { readPng } = require('./lib/png');

let session;
const pages = [];
const R = '#player1';

before(async () => {
   const many = [];
   for (let n = 1; n <= 25; n++) {
      many.push(addTrack({ url: 'tone-' + ((n - 1) % 5 + 1) + '.mp3', title: 'Track ' + n, artist: 'Tone' }));
   }
   const long = projectSite(REMOVE_DEFAULT_TRACKS.concat(many));
   // The default page, the two darkest presets and a pale one, for the focus ring.
   const looks = { default: projectSite([]), midnight: projectSite([['set', 'Preset=1']]),
      cyber: projectSite([['set', 'Preset=10']]), light: projectSite([['set', 'Preset=3']]) };
   const mounts = { '/long/': long };
   for (const [name, folder] of Object.entries(looks)) {
      mounts['/' + name + '/'] = folder;
   }
   session = await startSession({ mounts, media: { reducedMotion: true } });
});

after(async () => {
   for (const page of pages) {
      assert.deepEqual(page.errors, [], page.url());
   }
   await session.close();
});

async function open(site, options) {
   const page = await session.newPage(options);
   pages.push(page);
   await page.goto(session.origin + '/' + site + '/index.html');
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent !== '');
   return page;
}

// Which rows the list shows whole, by number.
const shownRows = (page) => page.evaluate(() => {
   const list = document.querySelector('.plura-playlist-items').getBoundingClientRect();
   return [...document.querySelectorAll('.plura-track')].map((row, i) => {
      const box = row.getBoundingClientRect();
      return box.top >= list.top - 1 && box.bottom <= list.bottom + 1 ? i + 1 : 0;
   }).filter(Boolean);
});

const waitShown = (page, row) => page.waitForFunction((n) => {
   const list = document.querySelector('.plura-playlist-items').getBoundingClientRect();
   const box = document.querySelector('.plura-track:nth-child(' + n + ')').getBoundingClientRect();
   return box.top >= list.top - 1 && box.bottom <= list.bottom + 1;
}, row, { timeout: 5000 });

test('the playlist brings the playing row into view, after presses of next and after a reload', async () => {
   const page = await open('long');
   const first = await shownRows(page);
   assert.ok(first.length >= 4 && first.length < 25 && first[0] === 1, 'the list scrolls: ' + first.join(' '));
   for (let i = 0; i < 12; i++) {
      await page.click(R + ' .plura-next');
   }
   await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
   assert.equal(await page.textContent(R + ' .plura-track-count'), '13 / 25');
   await waitShown(page, 13);
   // Going back to the top takes the list back up.
   await page.click(R + ' .plura-next');
   await page.evaluate(() => {
      for (let i = 0; i < 11; i++) {
         document.querySelector('.plura-next').click();
      }
      document.querySelector('.plura-audio audio').pause();
   });
   assert.equal(await page.textContent(R + ' .plura-track-count'), '25 / 25');
   await waitShown(page, 25);
   await page.click(R + ' .plura-next');
   await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
   await waitShown(page, 1);
   // A reload that resumes row 13 shows it.
   await page.evaluate(() => {
      document.querySelector('.plura-track:nth-child(13)').click();
      document.querySelector('.plura-audio audio').pause();
   });
   await page.goto(session.origin + '/long/index.html');
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent === '13 / 25');
   await waitShown(page, 13);
});

test('a list the listener has just scrolled stays where they put it', async () => {
   const page = await open('long');
   await page.evaluate(() => {
      const list = document.querySelector('.plura-playlist-items');
      list.dispatchEvent(new WheelEvent('wheel', { deltaY: 400, bubbles: true }));
      list.scrollTop = 400;
   });
   const at = await page.evaluate(() => document.querySelector('.plura-playlist-items').scrollTop);
   await page.evaluate(() => {
      for (let i = 0; i < 20; i++) {
         document.querySelector('.plura-next').click();
      }
      document.querySelector('.plura-audio audio').pause();
   });
   await page.waitForTimeout(300);
   assert.equal(await page.evaluate(() => document.querySelector('.plura-playlist-items').scrollTop), at);
   assert.ok(!(await shownRows(page)).includes(21));
});

// The ring's pixels: along the row's inside edges, the focused row differs from the same row
// unfocused by 3:1 or more nearly all the way round.
function ringContrast(focused, plain) {
   const a = readPng(focused);
   const b = readPng(plain);
   const lum = (c) => {
      const l = c.map((v) => { const x = v / 255; return x <= 0.04045 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4; });
      return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
   };
   const ratio = (p, q) => (Math.max(lum(p), lum(q)) + 0.05) / (Math.min(lum(p), lum(q)) + 0.05);
   const edges = { top: [], bottom: [], left: [], right: [] };
   // One pixel in from each edge, away from the corners (the ring is 2 px wide, device pixels 1:1).
   for (let x = 4; x < a.width - 4; x++) {
      edges.top.push(ratio(a.pixel(x, 1), b.pixel(x, 1)));
      edges.bottom.push(ratio(a.pixel(x, a.height - 2), b.pixel(x, a.height - 2)));
   }
   for (let y = 4; y < a.height - 4; y++) {
      edges.left.push(ratio(a.pixel(1, y), b.pixel(1, y)));
      edges.right.push(ratio(a.pixel(a.width - 2, y), b.pixel(a.width - 2, y)));
   }
   const share = {};
   for (const [edge, ratios] of Object.entries(edges)) {
      share[edge] = ratios.filter((r) => r >= 3).length / ratios.length;
   }
   return share;
}

test('a focused row shows its whole focus ring inside the list, at 3:1 on dark and pale presets', async () => {
   const failures = [];
   for (const site of ['default', 'midnight', 'cyber', 'light']) {
      const page = await open(site);
      // Row 1 plays (its own tint); row 2 is a plain row. The keyboard moves the focus, as
      // a listener would, so the ring is the keyboard's.
      for (const [row, name] of [[2, 'plain'], [1, 'playing']]) {
         const selector = R + ' .plura-track:nth-child(' + row + ')';
         await page.evaluate(() => document.activeElement && document.activeElement.blur());
         const plain = await page.elementScreenshot(selector);
         await page.focus(R + ' .plura-track:nth-child(' + (row === 1 ? 2 : 1) + ')');
         await page.keyboard.press(row === 1 ? 'ArrowUp' : 'ArrowDown');
         assert.equal(await page.evaluate((s) => document.activeElement === document.querySelector(s), selector), true);
         const focused = await page.elementScreenshot(selector);
         const share = ringContrast(focused, plain);
         for (const [edge, part] of Object.entries(share)) {
            if (part < 0.9) {
               failures.push(site + ', ' + name + ' row, ' + edge + ' edge: ' + Math.round(part * 100) + ' % at 3:1');
            }
         }
      }
   }
   assert.deepEqual(failures, []);
});

test('names for screen readers: the player a named group, the playlist a named landmark, the volume in per cent', async () => {
   const page = await open('default');
   const names = await page.evaluate(() => {
      const root = document.querySelector('.plura-music-player');
      const aside = root.querySelector('aside.plura-playlist');
      const volume = root.querySelector('.plura-volume');
      return { role: root.getAttribute('role'), group: root.getAttribute('aria-label'), aside: aside.getAttribute('aria-label'),
         heading: root.querySelector('.plura-playlist-title').textContent, volume: volume.getAttribute('aria-valuetext') };
   });
   assert.deepEqual(names, { role: 'group', group: 'Playlist', aside: 'Playlist', heading: 'Playlist', volume: '70 %' });
   await page.focus(R + ' .plura-volume');
   await page.keyboard.press('ArrowLeft');
   assert.equal(await page.$eval(R + ' .plura-volume', (v) => v.getAttribute('aria-valuetext')), '60 %');
   await page.keyboard.press('ArrowRight');
});

test('where a script cannot set the volume (as on iOS) the bar is hidden and M still mutes', async () => {
   const page = await open('default', {
      init: () => {
         Object.defineProperty(HTMLMediaElement.prototype, 'volume', { configurable: true, get: () => 1, set: () => {} });
      },
   });
   const shown = await page.evaluate(() => ({
      bar: getComputedStyle(document.querySelector('.plura-volume')).display,
      icon: getComputedStyle(document.querySelector('.plura-volume-row svg')).display,
   }));
   assert.equal(shown.bar, 'none');
   assert.notEqual(shown.icon, 'none');
   await page.focus(R + ' .plura-next');
   await page.keyboard.press('m');
   assert.equal(await page.evaluate(() => document.querySelector('.plura-audio audio').muted), true);
   // Everywhere else the bar stays.
   const plain = await open('default');
   assert.notEqual(await plain.evaluate(() => getComputedStyle(document.querySelector('.plura-volume')).display), 'none');
});

test('starting a player pauses the site\'s players in its other tabs, both ways', async () => {
   const page = await open('default');
   // A tab opened by the listener's own click, so no engine blocks it.
   await page.evaluate(() => {
      const button = document.createElement('button');
      button.id = 'open-tab';
      button.textContent = 'open';
      button.addEventListener('click', () => {
         window.__tab = window.open(location.href, '_blank');
      });
      document.body.append(button);
   });
   await page.click('#open-tab');
   await page.waitForFunction(() => {
      try {
         return window.__tab && window.__tab.document.querySelector('.plura-track-count').textContent !== '';
      } catch (e) {
         return false;
      }
   }, null, { timeout: 10000 });
   const playing = (where) => page.waitForFunction((w) => {
      const doc = w === 'tab' ? window.__tab.document : document;
      const audio = doc.querySelector('.plura-audio audio');
      return audio && !audio.paused && doc.querySelector('.plura-play-pause').classList.contains('active');
   }, where, { timeout: 10000 });
   const paused = (where) => page.waitForFunction((w) => {
      const doc = w === 'tab' ? window.__tab.document : document;
      return doc.querySelector('.plura-audio audio').paused && !doc.querySelector('.plura-play-pause').classList.contains('active');
   }, where, { timeout: 5000 });
   await page.click(R + ' .plura-play-pause');
   await playing('here');
   await page.evaluate(() => window.__tab.document.querySelector('.plura-play-pause').click());
   await playing('tab');
   await paused('here');
   await page.click(R + ' .plura-play-pause');
   await playing('here');
   await paused('tab');
   await page.evaluate(() => {
      document.querySelector('.plura-audio audio').pause();
      window.__tab.close();
   });
});
