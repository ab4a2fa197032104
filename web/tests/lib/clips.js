// Test media made at test time: short sox clips (distinct notes, so tracks differ), one
// longer clip for watching time pass, a file that is not audio at all for the error path,
// and two small SVG covers. Nothing here is downloaded or checked in.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const NOTES = ['C4', 'D4', 'E4', 'G4', 'A4'];

function sox(args) {
   execFileSync('sox', args, { stdio: ['ignore', 'ignore', 'pipe'] });
}

function cover(colour, label) {
   return '<svg xmlns="http://www.w3.org/2000/svg" width="320" height="320" viewBox="0 0 320 320">' +
      '<rect width="320" height="320" fill="' + colour + '"/>' +
      '<circle cx="160" cy="160" r="90" fill="#fff" fill-opacity=".35"/>' +
      '<text x="160" y="178" font-family="sans-serif" font-size="48" text-anchor="middle" fill="#222">' +
      label + '</text></svg>\n';
}

// Makes the clips in dir (created if needed) and returns dir. Clip names:
// tone-1.mp3 .. tone-5.mp3 (2 s each), long.mp3 (12 s), broken.mp3, cover-a.svg, cover-b.svg.
function makeClips(dir) {
   fs.mkdirSync(dir, { recursive: true });
   NOTES.forEach((note, i) => {
      sox(['-n', '-r', '44100', '-c', '2', path.join(dir, 'tone-' + (i + 1) + '.mp3'),
         'synth', '2', 'pluck', note, 'pluck', note.replace('4', '5')]);
   });
   sox(['-n', '-r', '22050', '-c', '1', path.join(dir, 'long.mp3'), 'synth', '12', 'sine', '330']);
   fs.writeFileSync(path.join(dir, 'broken.mp3'), 'this is not audio\n'.repeat(64));
   fs.writeFileSync(path.join(dir, 'cover-a.svg'), cover('#e07a5f', 'A'));
   fs.writeFileSync(path.join(dir, 'cover-b.svg'), cover('#3d405b', 'B'));
   return dir;
}

// The runner makes the clips once and passes the folder on; a test file run on its own
// makes its own.
let made = null;
function clipsFolder() {
   const given = process.env.PLURA_CLIPS;
   if (given && fs.existsSync(path.join(given, 'long.mp3'))) {
      return given;
   }
   if (!made) {
      made = makeClips(fs.mkdtempSync(path.join(os.tmpdir(), 'plura-clips-')));
   }
   return made;
}

module.exports = { makeClips, clipsFolder };
