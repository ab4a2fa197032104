// The hand-made pages (lib/fixture.js) are only worth what they share with the published
// ones: for projects made and published with pagelathe, the fixture's player markup,
// start-up script and player rules must be the published bytes exactly. No browser is needed.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { pagelathe, publish, tempFolder } = require('./lib/harness');
const { playerMarkup, headHtml } = require('./lib/fixture');
const { playerCss } = require('./lib/pages');

const LABELS = {
   playlist: ['LabelPlaylist', 'Liste & <co>'], noTracks: ['LabelNoTracks', 'Rien "ici"'],
   unknownTitle: ['LabelUnknownTitle', "Sans titre d'abord"], unknownArtist: ['LabelUnknownArtist', 'Personne'],
   repeat: ['LabelRepeat', 'Encore'], previous: ['LabelPrevious', 'Avant'], play: ['LabelPlay', 'Jouer'],
   pause: ['LabelPause', 'Pause <tout>'], next: ['LabelNext', 'Après'], shuffle: ['LabelShuffle', 'Mêler'],
   seek: ['LabelSeek', 'Chercher'], volume: ['LabelVolume', 'Son'],
};

const CASES = [
   { name: 'default layout and labels', compact: false, tracks: [
      { url: 'https://media.example/one.mp3', title: 'One', artist: 'Someone', cover: 'https://media.example/one.jpg' },
      { url: 'https://media.example/two.mp3' },
   ] },
   { name: 'Compact', compact: true, tracks: [{ url: 'https://media.example/one.mp3', title: 'One' }] },
   { name: 'Compact, every label changed, texts that need escaping', compact: true, labels: true, tracks: [
      { url: 'https://media.example/a b.mp3', title: '<b>Bold</b> & "co"', artist: "It's", album: 'Live & <Loud>',
         cover: 'https://media.example/c.svg' },
      { url: 'https://media.example/album-only.mp3', album: 'Only an album' },
   ] },
   { name: 'an empty playlist', compact: false, tracks: [] },
];

function projectFor(c) {
   const file = path.join(tempFolder('project'), 'site.pml');
   pagelathe(['new', file]);
   for (let i = 0; i < 5; i++) {
      pagelathe(['tracks', file, 'remove', '1']);
   }
   for (const track of c.tracks) {
      const args = ['tracks', file, 'add', track.url];
      for (const [field, option] of [['title', '--title'], ['artist', '--artist'], ['album', '--album'], ['cover', '--image']]) {
         if (track[field]) {
            args.push(option, track[field]);
         }
      }
      pagelathe(args);
   }
   const settings = ['Layout=' + (c.compact ? 1 : 0)];
   if (c.labels) {
      for (const [setting, value] of Object.values(LABELS)) {
         settings.push(setting + '=' + value);
      }
   }
   pagelathe(['set', file].concat(settings));
   return file;
}

test('fixture markup and start-up script are the published bytes', () => {
   for (const c of CASES) {
      const page = fs.readFileSync(path.join(publish(projectFor(c)), 'index.html'), 'utf8');
      const labels = {};
      for (const [key, [, value]] of Object.entries(LABELS)) {
         labels[key] = value;
      }
      const markup = playerMarkup('player1', c.tracks, { compact: c.compact, labels: c.labels ? labels : undefined });
      const start = page.indexOf('<div id="player1"');
      assert.ok(start > 0, c.name + ': the published page holds the player');
      assert.equal(page.slice(start, start + markup.length), markup, c.name);
      assert.equal(page.slice(start + markup.length, start + markup.length + 8), '</div>\r\n', c.name + ': nothing more');
      const script = headHtml('player1', { links: false });
      assert.ok(page.includes('\r\n' + script), c.name + ': the start-up script');
      if (!c.labels) {
         assert.ok(page.includes('\r\n' + playerCss('player1', c.compact)), c.name + ': the player rules');
      }
   }
});
