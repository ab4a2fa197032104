// A small static web server for the browser tests: serves a published site folder (and any
// extra folders mounted under a path prefix) on 127.0.0.1 with byte ranges, so the browser
// can seek in audio the way it does on a real web server. A "delay" query parameter holds a
// response back for that many milliseconds, to test a player before its audio has arrived;
// delay(suffix, ms) does the same for every path that ends in suffix.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
   '.html': 'text/html; charset=utf-8',
   '.js': 'text/javascript; charset=utf-8',
   '.css': 'text/css; charset=utf-8',
   '.mp3': 'audio/mpeg',
   '.wav': 'audio/wav',
   '.ogg': 'audio/ogg',
   '.jpg': 'image/jpeg',
   '.jpeg': 'image/jpeg',
   '.png': 'image/png',
   '.svg': 'image/svg+xml',
};

function contentType(file) {
   return TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// Maps a request path to a file inside one of the mounted folders; null when it would leave
// them or names nothing.
function resolve(mounts, urlPath) {
   const prefixes = Object.keys(mounts).sort((a, b) => b.length - a.length);
   for (const prefix of prefixes) {
      if (!urlPath.startsWith(prefix)) {
         continue;
      }
      const root = path.resolve(mounts[prefix]);
      const file = path.resolve(root, '.' + path.posix.normalize('/' + urlPath.slice(prefix.length)));
      if (file !== root && !file.startsWith(root + path.sep)) {
         return null;
      }
      return file;
   }
   return null;
}

function send(res, file, rangeHeader) {
   let stat;
   try {
      stat = fs.statSync(file);
   } catch (e) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
   }
   if (stat.isDirectory()) {
      send(res, path.join(file, 'index.html'), rangeHeader);
      return;
   }
   const headers = { 'Content-Type': contentType(file), 'Accept-Ranges': 'bytes' };
   const range = /^bytes=(\d*)-(\d*)$/.exec(rangeHeader || '');
   if (range && (range[1] !== '' || range[2] !== '')) {
      let start = range[1] === '' ? stat.size - Number(range[2]) : Number(range[1]);
      let end = range[1] === '' || range[2] === '' ? stat.size - 1 : Number(range[2]);
      start = Math.max(0, start);
      end = Math.min(end, stat.size - 1);
      if (start > end) {
         res.writeHead(416, { 'Content-Range': 'bytes */' + stat.size });
         res.end();
         return;
      }
      headers['Content-Range'] = 'bytes ' + start + '-' + end + '/' + stat.size;
      headers['Content-Length'] = end - start + 1;
      res.writeHead(206, headers);
      fs.createReadStream(file, { start, end }).pipe(res);
      return;
   }
   headers['Content-Length'] = stat.size;
   res.writeHead(200, headers);
   fs.createReadStream(file).pipe(res);
}

// mounts: { '/': siteFolder, '/clips/': clipFolder, ... }. Resolves to { origin, close }.
function startServer(mounts) {
   const delays = new Map();
   const server = http.createServer((req, res) => {
      const url = new URL(req.url, 'http://localhost');
      const file = resolve(mounts, decodeURIComponent(url.pathname));
      if (!file) {
         res.writeHead(404);
         res.end();
         return;
      }
      let delay = Number(url.searchParams.get('delay') || 0);
      for (const [suffix, ms] of delays) {
         if (url.pathname.endsWith(suffix)) {
            delay = Math.max(delay, ms);
         }
      }
      setTimeout(() => send(res, file, req.headers.range), delay);
   });
   return new Promise((resolvePromise) => {
      server.listen(0, '127.0.0.1', () => {
         const { port } = server.address();
         resolvePromise({
            origin: 'http://127.0.0.1:' + port,
            delay: (suffix, ms) => delays.set(suffix, ms),
            close: () => new Promise((done) => {
               server.closeAllConnections();
               server.close(done);
            }),
         });
      });
   });
}

module.exports = { startServer, contentType };
