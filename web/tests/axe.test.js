// axe-core inside the published player: no serious or critical violation on the default page
// and on each of the eleven presets, waiting and while a track plays (the figures are saved
// beside the screenshots of every preset in both states). The play button's icon is measured
// by its computed colours against what is drawn behind it, in both states. The browsers run
// with reduced motion, so that colours are read at rest, not mid-transition.
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { startSession, tempFolder } = require('./lib/harness');
const { defaultSite, projectSite } = require('./lib/pages');

const AXE = path.join(__dirname, '..', '..', 'node_modules', 'axe-core', 'axe.min.js');
const SHOTS = process.env.PLURA_SCREENSHOTS || tempFolder('screenshots');
const PRESETS = 11;
const sessions = [];

after(async () => {
   for (const session of sessions) {
      await session.close();
   }
});

// The contrast of the play button's visible icon against the colours under it, composited
// from the button up to the page's white, as a listener sees it.
function iconContrast(page) {
   return page.evaluate(() => {
      const rgba = (text) => {
         const m = /rgba?\(([^)]*)\)/.exec(text);
         const p = m ? m[1].split(/[\s,/]+/).filter(Boolean).map(Number) : [0, 0, 0, 0];
         return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1];
      };
      const over = (top, bottom) => [0, 1, 2].map((i) => top[i] * top[3] + bottom[i] * (1 - top[3]));
      const lum = (c) => {
         const l = c.map((v) => { const x = v / 255; return x <= 0.04045 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4; });
         return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
      };
      const button = document.querySelector('.plura-play-pause');
      const icon = [...button.querySelectorAll('svg')].find((svg) => getComputedStyle(svg).display !== 'none');
      const layers = [];
      for (let node = button; node; node = node.parentElement) {
         layers.push(rgba(getComputedStyle(node).backgroundColor));
      }
      let behind = [255, 255, 255];
      for (const layer of layers.reverse()) {
         behind = over(layer, behind);
      }
      const fill = over(rgba(getComputedStyle(icon).fill), behind);
      const [a, b] = [lum(fill), lum(behind)];
      return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
   });
}

// The violations inside the player, in its first state and while a track plays (the marked
// row has its own colours), by rule with their impact and node count; the play icon's
// contrast in both states; screenshots of both when name is given.
async function audit(session, name) {
   fs.mkdirSync(SHOTS, { recursive: true });
   const page = await session.newPage();
   await page.goto(session.origin + '/index.html');
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent !== '');
   await page.addScriptTag({ path: AXE });
   const run = () => page.evaluate(async () => {
      const result = await window.axe.run(document.querySelector('.plura-music-player'), { resultTypes: ['violations'] });
      return result.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.length,
         where: v.nodes.map((n) => n.target.join(' ') + ': ' + (n.any[0] ? n.any[0].message : '')).slice(0, 3) }));
   });
   const shoot = async (state) => {
      if (name) {
         await page.screenshot({ path: path.join(SHOTS, name + '-' + state + '.png') });
      }
   };
   const waiting = await run();
   const icon = { waiting: await iconContrast(page) };
   await shoot('waiting');
   await page.click('.plura-track:nth-child(2)');
   await page.waitForFunction(() => document.querySelector('.plura-play-pause').classList.contains('active'));
   // Playing, as axe would find it: the audio is held still so that nothing changes meanwhile.
   await page.evaluate(() => {
      const audio = document.querySelector('.plura-audio audio');
      audio.muted = true;
   });
   icon.playing = await iconContrast(page);
   await shoot('playing');
   const playing = await run();
   await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
   assert.deepEqual(page.errors, []);
   await page.close();
   const all = new Map();
   for (const v of waiting.concat(playing)) {
      const seen = all.get(v.id);
      all.set(v.id, { id: v.id, impact: v.impact, nodes: Math.max(v.nodes, seen ? seen.nodes : 0),
         where: seen && seen.nodes > v.nodes ? seen.where : v.where });
   }
   return { violations: [...all.values()], icon };
}

const describe = (violations) => (violations.length ? violations.map((v) => v.id + ' (' + v.impact + ', ' + v.nodes +
   ' nodes: ' + v.where.join('; ') + ')').join(', ') : 'none');
const severe = (violations) => violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');

test('the default page: no serious or critical violation inside the player', async (t) => {
   const session = await startSession({ site: defaultSite().folder, media: { reducedMotion: true } });
   sessions.push(session);
   const { violations } = await audit(session, 'axe-default');
   t.diagnostic('axe, default page: ' + describe(violations));
   fs.writeFileSync(path.join(SHOTS, 'axe-default.txt'), describe(violations) + '\n');
   assert.deepEqual(severe(violations), []);
});

test('each preset: no serious or critical violation, and the play icon at 3:1 or more waiting and playing', async (t) => {
   const lines = [];
   const failures = [];
   for (let preset = 1; preset <= PRESETS; preset++) {
      const session = await startSession({ site: projectSite([['set', 'Preset=' + preset]]), media: { reducedMotion: true } });
      sessions.push(session);
      const { violations, icon } = await audit(session, 'axe-preset-' + preset);
      lines.push('preset ' + preset + ': ' + severe(violations).length + ' serious or critical; ' + describe(violations) +
         '; play icon ' + icon.waiting.toFixed(2) + ':1 waiting, ' + icon.playing.toFixed(2) + ':1 playing');
      if (severe(violations).length) {
         failures.push('preset ' + preset + ': ' + describe(severe(violations)));
      }
      for (const state of ['waiting', 'playing']) {
         if (!(icon[state] >= 3)) {
            failures.push('preset ' + preset + ': play icon ' + icon[state].toFixed(2) + ':1 ' + state);
         }
      }
      await session.close();
      sessions.pop();
   }
   for (const line of lines) {
      t.diagnostic('axe, ' + line);
   }
   fs.writeFileSync(path.join(SHOTS, 'axe-presets.txt'), lines.join('\n') + '\n');
   assert.deepEqual(failures, []);
});
