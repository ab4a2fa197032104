// Where published players stand on the page, from phones to wide screens: one under another,
// side by side, right-aligned, Full and Compact, short and long playlists, and places of their
// own at a page breakpoint. At every width: the designed places where the viewport holds the
// design, players that render taller push down only those below them, no overlap, no player
// narrower than it must be, and no sideways scrolling. Screenshots are saved to look at.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { startSession, pagelathe, pagelathePath, publish, tempFolder } = require('./lib/harness');
const { addTrack } = require('./lib/pages');

const SHOTS = process.env.PLURA_SCREENSHOTS || tempFolder('screenshots');
const WIDTHS = [320, 375, 414, 768, 1024, 1280, 1920];
const MARGIN = 8; // the column's margin on either side
let session;
const mounts = {};

// Each case: the page's breakpoints, and per player its rectangle [left, top, right, bottom],
// its places at breakpoints ({ 480: [...] }), its settings and playlist; columnBelow is the
// narrowest width at which the players keep their places, worked out by hand: the widest player,
// or a player beside another reaching the other's right edge.
const CASES = {
   one: { players: [{ rect: [20, 20, 880, 480] }], columnBelow: 860 },
   under: {
      players: [{ rect: [20, 20, 880, 480] }, { rect: [20, 524, 880, 984], tracks: 1 }],
      columnBelow: 860,
   },
   beside: {
      players: [{ rect: [20, 20, 620, 520], compact: true }, { rect: [640, 20, 1240, 520], tracks: 20 }],
      columnBelow: 1220,
   },
   right: {
      players: [{ rect: [1580, 20, 1900, 620], compact: true, tracks: 2 }, { rect: [446, 660, 1356, 1120] },
         { rect: [700, 1160, 1020, 1760], compact: true }],
      columnBelow: 910,
   },
   four: {
      players: [{ rect: [20, 20, 620, 520], tracks: 1 }, { rect: [640, 20, 1240, 520], compact: true, tracks: 20 },
         { rect: [20, 560, 620, 1060], compact: true, tracks: 2 }, { rect: [640, 560, 1240, 1060] }],
      columnBelow: 1220,
   },
   breakpoints: {
      breakpoints: [768, 480],
      players: [{ rect: [20, 20, 620, 520], places: { 480: [8, 8, 312, 408] } },
         { rect: [640, 20, 1240, 520], compact: true, places: { 768: [20, 560, 620, 1060], 480: [8, 428, 312, 828] } }],
      // Below 768 px the second player's place there is under the first; below 480 px both
      // have places that fit.
      columnBelow: (width) => (width < 480 ? 304 : width < 768 ? 600 : 1220),
      widths: [600],
   },
};

function tool() {
   return path.join(path.dirname(pagelathePath()), 'layout_project');
}

function layoutSite(c) {
   const file = path.join(tempFolder('layout'), 'site.pml');
   const places = (p) => Object.entries(p.places || {}).map(([breakpoint, rect]) => '@' + breakpoint + '=' + rect.join(',')).join('');
   execFileSync(tool(), [file, (c.breakpoints || []).join(',') || '-'].concat(c.players.map((p) => p.rect.join(',') + places(p))));
   c.players.forEach((p, i) => {
      const player = ['--player', String(i + 1)];
      if (p.compact) {
         pagelathe(['set'].concat(player, [file, 'Layout=1']));
      }
      if (p.tracks !== undefined) {
         for (let n = 5; n > Math.min(p.tracks, 5); n--) {
            pagelathe(['tracks'].concat(player, [file, 'remove', String(n)]));
         }
         for (let n = 5; n < p.tracks; n++) {
            const [command, ...args] = addTrack({ url: 'tone-' + (n % 5 + 1) + '.mp3', title: 'Track ' + (n + 1), artist: 'Artist' });
            pagelathe([command].concat(player, [file], args));
         }
      }
   });
   return publish(file);
}

before(async () => {
   fs.mkdirSync(SHOTS, { recursive: true });
   for (const [name, c] of Object.entries(CASES)) {
      mounts['/' + name + '/'] = layoutSite(c);
   }
   session = await startSession({ mounts });
});

after(async () => {
   await session.close();
});

// The wrappers' boxes in page coordinates, once every player has started and settled.
async function boxes(name, width) {
   const page = await session.newPage({ width, height: 800 });
   await page.goto(session.origin + '/' + name + '/index.html');
   await page.waitForFunction(() => [...document.querySelectorAll('.plura-music-player')].every((p) =>
      /plura-(stacked|side-by-side)/.test(p.className)) && [...document.images].every((img) => img.complete));
   // Two frames: the arrangement classes change the players' heights, which the page then follows.
   await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
   const found = await page.evaluate(() => ({
      boxes: [...document.querySelectorAll('body > div[id^="qz_"]')].map((w) => {
         const r = w.getBoundingClientRect();
         return { left: r.left + scrollX, top: r.top + scrollY, width: r.width, height: r.height };
      }),
      scrollWidth: document.documentElement.scrollWidth,
      clientWidth: document.documentElement.clientWidth,
   }));
   if ([320, 1280].includes(width) || name === 'right') {
      await page.screenshot({ path: path.join(SHOTS, 'page-' + name + '-' + width + '.png'), fullPage: true });
   }
   assert.deepEqual(page.errors, []);
   await page.close();
   return found;
}

// Where the rule puts each wrapper, given the heights the players rendered at. The viewport's
// width picks the column (as media queries do); the room is the width less a scroll bar.
function expected(places, width, room, columnBelow, heights) {
   const order = places.map((p, i) => i).sort((a, b) => places[a].top - places[b].top || places[a].left - places[b].left || a - b);
   const at = [];
   if (width < columnBelow) {
      let bottom = 0;
      order.forEach((i, k) => {
         const p = places[i];
         const before = k ? places[order[k - 1]] : null;
         const gap = !before ? p.top : p.top >= before.top + before.height ? p.top - before.top - before.height : MARGIN;
         at[i] = { left: MARGIN, top: bottom + gap, width: room - 2 * MARGIN };
         bottom = at[i].top + heights[i];
      });
      return at;
   }
   order.forEach((i, k) => {
      const p = places[i];
      const left = Math.max(0, Math.min(p.left, room - p.width));
      const w = Math.min(p.width, room);
      let top = p.top;
      for (const j of order.slice(0, k)) {
         if (at[j].left < left + w && left < at[j].left + at[j].width) {
            top = Math.max(top, at[j].top + heights[j] + Math.max(0, p.top - places[j].top - places[j].height));
         }
      }
      at[i] = { left, top, width: w };
   });
   return at;
}

function overlap(a, b) {
   const x = Math.min(a.left + a.width, b.left + b.width) - Math.max(a.left, b.left);
   const y = Math.min(a.top + a.height, b.top + b.height) - Math.max(a.top, b.top);
   return x > 0.5 && y > 0.5;
}

function placesOf(c, width) {
   return c.players.map((p) => {
      let rect = p.rect;
      for (const breakpoint of Object.keys(p.places || {}).map(Number).sort((a, b) => b - a)) {
         if (width < breakpoint) {
            rect = p.places[breakpoint];
         }
      }
      return { left: rect[0], top: rect[1], width: rect[2] - rect[0], height: rect[3] - rect[1] };
   });
}

for (const [name, c] of Object.entries(CASES)) {
   test('page layout: ' + name, async () => {
      for (const width of WIDTHS.concat(c.widths || [])) {
         const found = await boxes(name, width);
         const where = name + ' at ' + width + ' px: ' + JSON.stringify(found.boxes);
         assert.ok(found.scrollWidth <= found.clientWidth, 'no sideways scrolling: ' + where);
         const places = placesOf(c, width);
         found.boxes.forEach((a, i) => {
            assert.ok(a.width >= Math.min(places[i].width, found.clientWidth - 2 * MARGIN), 'width: ' + where);
            found.boxes.slice(i + 1).forEach((b) => assert.ok(!overlap(a, b), 'no overlap: ' + where));
         });
         const columnBelow = typeof c.columnBelow === 'function' ? c.columnBelow(width) : c.columnBelow;
         const want = expected(places, width, found.clientWidth, columnBelow, found.boxes.map((b) => b.height));
         found.boxes.forEach((box, i) => {
            for (const side of ['left', 'top', 'width']) {
               assert.ok(Math.abs(box[side] - want[i][side]) < 0.5, side + ' of player ' + (i + 1) + ' ' +
                  JSON.stringify(want[i]) + ': ' + where);
            }
         });
         // Where the room holds the design in effect, its places to the pixel.
         if (found.clientWidth >= Math.max(...places.map((p) => p.left + p.width))) {
            found.boxes.forEach((box, i) => {
               assert.equal(box.left, places[i].left, where);
               assert.equal(box.width, places[i].width, where);
            });
         }
      }
   });
}

test('a player that renders taller than its place pushes the one below by the difference, not the one beside', async () => {
   const under = await boxes('under', 1280);
   assert.ok(under.boxes[0].height > 460, 'the demo player renders taller than its 460 px place');
   assert.equal(under.boxes[1].top, 524 + under.boxes[0].height - 460);
   const four = await boxes('four', 1280);
   assert.equal(four.boxes[1].top, 20, 'beside the first, it stays');
   assert.equal(four.boxes[2].top, 560 + Math.max(0, four.boxes[0].height - 500));
   assert.equal(four.boxes[3].top, 560 + Math.max(0, four.boxes[1].height - 500));
});

test('the head names each file once and every player starts', async () => {
   const html = fs.readFileSync(path.join(mounts['/four/'], 'index.html'), 'utf8');
   for (const file of ['plura-music-player.css', 'plura-music-player.min.js', 'jquery-1.12.4.min.js']) {
      assert.equal(html.split(file).length - 1, 1, file);
   }
   const page = await session.newPage({ width: 1280 });
   await page.goto(session.origin + '/four/index.html');
   await page.waitForFunction(() => document.querySelectorAll('.plura-playlist-items[role="listbox"]').length === 4);
   await page.close();
});
