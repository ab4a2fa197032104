// Hand-made player pages for the cases that publishing cannot produce (two players on one
// page, thousands of tracks, a player built by the test itself). The markup and head are the
// published ones byte for byte, which fixture.test.js checks against pagelathe's own page:
// the same elements, classes, attributes and order, CR LF line ends and three-space
// indentation, and the icons as `pagelathe icons` writes them.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const JQUERY = path.join(__dirname, '..', '..', '..', 'node_modules', 'jquery', 'dist', 'jquery.min.js');
const RUNTIME = path.join(__dirname, '..', '..', 'runtime');
const ICON_NAMES = ['play', 'pause', 'step-backward', 'step-forward', 'repeat', 'random', 'volume-up'];

// The svg element of each default icon, asked of the host once per process.
let icons = null;
function iconElement(name) {
   if (!icons) {
      const host = process.env.PLURA_PAGELATHE || path.join(__dirname, '..', '..', '..', 'build', 'bin', 'pagelathe');
      icons = {};
      const lines = execFileSync(host, ['icons'].concat(ICON_NAMES), { encoding: 'utf8' }).split('\n');
      for (const line of lines) {
         const [iconName, , element] = line.split('\t');
         if (element) {
            icons[iconName] = element.trim();
         }
      }
   }
   return icons[name];
}

const DEFAULT_LABELS = {
   playlist: 'Playlist', noTracks: 'No tracks', unknownTitle: 'Unknown Title',
   unknownArtist: 'Unknown Artist', repeat: 'Repeat', previous: 'Previous', play: 'Play',
   pause: 'Pause', next: 'Next', shuffle: 'Shuffle', seek: 'Seek', volume: 'Volume',
};

function escapeHtml(text) {
   return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;').replace(/'/g, '&#39;');
}

function icon(name, className) {
   const element = iconElement(name);
   return className ? element.replace('focusable="false"', 'focusable="false" class="' + className + '"') : element;
}

function button(classes, attrs, content) {
   return '<button type="button" class="plura-button ' + classes + '"' +
      attrs.map(([name, value]) => ' ' + name + '="' + value + '"').join('') + '>' + content + '</button>';
}

// A track is { url, title, artist, cover, album }; every field may be missing.
function playerMarkup(id, tracks, options = {}) {
   const label = {};
   for (const key of Object.keys(DEFAULT_LABELS)) {
      label[key] = escapeHtml(options.labels && key in options.labels ? options.labels[key] : DEFAULT_LABELS[key]);
   }
   const lines = [];
   const add = (indent, text) => lines.push(' '.repeat(indent) + text);
   add(0, '<div id="' + id + '" class="plura-music-player' + (options.compact ? ' plura-compact' : '') +
      '" data-unknown-title="' + label.unknownTitle + '" data-unknown-artist="' + label.unknownArtist + '">');
   add(3, '<section class="plura-main">');
   add(6, '<div class="plura-cover"></div>');
   add(6, '<div class="plura-time"><span class="plura-current-time">00:00</span><input type="range" ' +
      'class="plura-progress" min="0" max="100" step="0.1" value="0" aria-label="' + label.seek +
      '"><span class="plura-total-time">00:00</span></div>');
   add(6, '<div class="plura-controls">');
   add(9, button('plura-repeat', [['aria-label', label.repeat], ['title', label.repeat], ['aria-pressed', 'false']], icon('repeat')));
   add(9, button('plura-prev', [['aria-label', label.previous], ['title', label.previous]], icon('step-backward')));
   add(9, button('plura-play-pause', [['aria-label', label.play], ['title', label.play], ['data-label-play', label.play],
      ['data-label-pause', label.pause]], icon('play', 'plura-play-icon') + icon('pause', 'plura-pause-icon')));
   add(9, button('plura-next', [['aria-label', label.next], ['title', label.next]], icon('step-forward')));
   add(9, button('plura-shuffle', [['aria-label', label.shuffle], ['title', label.shuffle], ['aria-pressed', 'false']], icon('random')));
   add(6, '</div>');
   add(6, '<div class="plura-volume-row">' + icon('volume-up') + '<input type="range" class="plura-volume" min="0" ' +
      'max="1" step="0.1" value="0.7" aria-label="' + label.volume + '"></div>');
   add(6, '<div class="plura-now-playing"><h3 class="plura-title"></h3><div class="plura-artist"></div>' +
      '<div class="plura-album"></div></div>');
   add(6, '<div class="plura-audio"></div>');
   add(3, '</section>');
   add(3, '<aside class="plura-playlist">');
   add(6, '<div class="plura-playlist-header"><div class="plura-playlist-title">' + label.playlist +
      '</div><div class="plura-track-count"></div></div>');
   add(6, '<div class="plura-playlist-items">');
   if (tracks.length === 0) {
      add(9, '<div class="plura-empty">' + label.noTracks + '</div>');
   }
   tracks.forEach((track, i) => {
      const f = {};
      for (const key of ['url', 'title', 'artist', 'cover', 'album']) {
         f[key] = escapeHtml(track[key] || '');
      }
      add(9, '<button type="button" class="plura-track" data-id="' + (i + 1) + '" data-album="' + f.album +
         '" data-artist="' + f.artist + '" data-title="' + f.title + '" data-cover="' + f.cover +
         '" data-url="' + f.url + '">');
      add(12, '<span class="plura-track-cover">' + (f.cover ? '<img src="' + f.cover + '" alt="">' : '') + '</span>');
      add(12, '<span class="plura-track-info"><span class="plura-track-title">' + f.title +
         '</span><span class="plura-track-meta">' + f.artist + (f.album ? ' - ' + f.album : '') + '</span></span>');
      add(9, '</button>');
   });
   add(6, '</div>');
   add(3, '</aside>');
   add(0, '</div>');
   return lines.map((line) => line + '\r\n').join('');
}

// The page head for one player. parts.links and parts.script (both on by default) choose
// the two lines that link the shared files and the start-up script.
function headHtml(id, parts = {}) {
   const lines = [];
   if (parts.links !== false) {
      lines.push('<link rel="stylesheet" href="plura-music-player.css">',
         '<script type="text/javascript" src="plura-music-player.min.js"></script>');
   }
   if (parts.script !== false) {
      lines.push('<script type="text/javascript">',
         'document.addEventListener(\'DOMContentLoaded\', function(event)',
         '{',
         '   var ' + id + ' = new PluraMusicPlayer(\'#' + id + '\');',
         '});',
         '</script>');
   }
   return lines.map((line) => line + '\r\n').join('');
}

// Writes index.html (and the runtime files and jQuery beside it) into folder. players is a
// list of { id, tracks, compact, labels, css }; css is the player's own rules, when given.
// With start false the head script is left out, so a test can construct players itself;
// options.runtime names another folder to take the runtime files from (a benchmark's peer).
function writeFixture(folder, players, options = {}) {
   fs.mkdirSync(folder, { recursive: true });
   fs.copyFileSync(JQUERY, path.join(folder, 'jquery-1.12.4.min.js'));
   for (const name of ['plura-music-player.min.js', 'plura-music-player.css']) {
      fs.copyFileSync(path.join(options.runtime || RUNTIME, name), path.join(folder, name));
   }
   const start = options.start !== false;
   let head = '';
   let body = '';
   players.forEach((player, i) => {
      // A host links the shared files once per page, however many players it holds.
      head += headHtml(player.id, { links: i === 0, script: start });
      if (player.css) {
         head += '<style>\r\n' + player.css + '</style>\r\n';
      }
      body += '<div id="qz_' + player.id + '">\r\n' + playerMarkup(player.id, player.tracks, player) + '</div>\r\n';
   });
   const page = '<!DOCTYPE html>\r\n<html lang="en">\r\n<head>\r\n<meta charset="utf-8">\r\n' +
      '<meta name="viewport" content="width=device-width, initial-scale=1">\r\n<title>Player test page</title>\r\n' +
      '<script type="text/javascript" src="jquery-1.12.4.min.js"></script>\r\n' + head + '</head>\r\n<body>\r\n' +
      body + '</body>\r\n</html>\r\n';
   fs.writeFileSync(path.join(folder, options.name || 'index.html'), page);
   return folder;
}

module.exports = { playerMarkup, headHtml, writeFixture, escapeHtml };
