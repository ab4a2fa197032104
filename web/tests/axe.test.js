// axe-core inside the published player: the default page must have no serious or critical
// violation; for each of the eleven presets the figures are reported (and saved beside the
// screenshots), since a preset's own colours are the designer's choice, not the runtime's.
// The browsers run with reduced motion, so that colours are read at rest, not mid-transition.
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

// The violations inside the player, in its first state and while a track plays (the marked
// row has its own colours), by rule with their impact and node count.
async function audit(session) {
   const page = await session.newPage();
   await page.goto(session.origin + '/index.html');
   await page.waitForFunction(() => document.querySelector('.plura-track-count').textContent !== '');
   await page.addScriptTag({ path: AXE });
   const run = () => page.evaluate(async () => {
      const result = await window.axe.run(document.querySelector('.plura-music-player'), { resultTypes: ['violations'] });
      return result.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.length,
         where: v.nodes.map((n) => n.target.join(' ') + ': ' + (n.any[0] ? n.any[0].message : '')).slice(0, 3) }));
   });
   const waiting = await run();
   await page.click('.plura-track:nth-child(2)');
   await page.waitForFunction(() => document.querySelector('.plura-play-pause').classList.contains('active'));
   await page.evaluate(() => document.querySelector('.plura-audio audio').pause());
   const playing = await run();
   assert.deepEqual(page.errors, []);
   const all = new Map();
   for (const v of waiting.concat(playing)) {
      const seen = all.get(v.id);
      all.set(v.id, { id: v.id, impact: v.impact, nodes: Math.max(v.nodes, seen ? seen.nodes : 0),
         where: seen && seen.nodes > v.nodes ? seen.where : v.where });
   }
   return [...all.values()];
}

const describe = (violations) => (violations.length ? violations.map((v) => v.id + ' (' + v.impact + ', ' + v.nodes +
   ' nodes: ' + v.where.join('; ') + ')').join(', ') : 'none');
const severe = (violations) => violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');

test('the default page: no serious or critical violation inside the player', async (t) => {
   const session = await startSession({ site: defaultSite().folder, media: { reducedMotion: true } });
   sessions.push(session);
   const violations = await audit(session);
   t.diagnostic('axe, default page: ' + describe(violations));
   fs.mkdirSync(SHOTS, { recursive: true });
   fs.writeFileSync(path.join(SHOTS, 'axe-default.txt'), describe(violations) + '\n');
   assert.deepEqual(severe(violations), []);
});

test('each preset: axe figures reported', async (t) => {
   const lines = [];
   for (let preset = 1; preset <= PRESETS; preset++) {
      const session = await startSession({ site: projectSite([['set', 'Preset=' + preset]]), media: { reducedMotion: true } });
      sessions.push(session);
      const violations = await audit(session);
      lines.push('preset ' + preset + ': ' + severe(violations).length + ' serious or critical; ' + describe(violations));
      await session.close();
      sessions.pop();
   }
   for (const line of lines) {
      t.diagnostic('axe, ' + line);
   }
   fs.mkdirSync(SHOTS, { recursive: true });
   fs.writeFileSync(path.join(SHOTS, 'axe-presets.txt'), lines.join('\n') + '\n');
});
