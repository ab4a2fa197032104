// Runs the browser suite: makes the test clips once, runs every *.test.js under node's own
// test runner (one process per file, so one browser per file), and closes with the line
// "N passed, N failed". Exits non-zero when anything failed.
// Usage: node web/tests/run.js [--engine chromium|firefox|webkit] [--pagelathe PATH] [--screenshots DIR]
//        [test files...]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const { makeClips } = require('./lib/clips');

function main() {
   const args = process.argv.slice(2);
   const env = Object.assign({}, process.env);
   const files = [];
   for (let i = 0; i < args.length; i++) {
      if (args[i] === '--engine') {
         env.PLURA_ENGINE = args[++i];
      } else if (args[i] === '--pagelathe') {
         env.PLURA_PAGELATHE = path.resolve(args[++i]);
      } else if (args[i] === '--screenshots') {
         env.PLURA_SCREENSHOTS = path.resolve(args[++i]);
      } else {
         files.push(path.resolve(args[i]));
      }
   }
   if (files.length === 0) {
      for (const name of fs.readdirSync(__dirname).sort()) {
         if (name.endsWith('.test.js')) {
            files.push(path.join(__dirname, name));
         }
      }
   }
   const clips = fs.mkdtempSync(path.join(os.tmpdir(), 'plura-clips-'));
   env.PLURA_CLIPS = makeClips(clips);

   const child = spawn(process.execPath, ['--test', '--test-reporter=tap', '--test-concurrency=4'].concat(files),
      { env, stdio: ['ignore', 'pipe', 'inherit'] });
   let output = '';
   child.stdout.on('data', (chunk) => {
      output += chunk;
      process.stdout.write(chunk);
   });
   child.on('close', (code) => {
      fs.rmSync(clips, { recursive: true, force: true });
      const count = (name) => {
         const match = new RegExp('^# ' + name + ' (\\d+)$', 'm').exec(output);
         return match ? Number(match[1]) : 0;
      };
      const passed = count('pass');
      const failed = count('fail') + count('cancelled');
      console.log(passed + ' passed, ' + failed + ' failed');
      process.exitCode = failed > 0 || passed === 0 || code !== 0 ? 1 : 0;
   });
}

main();
