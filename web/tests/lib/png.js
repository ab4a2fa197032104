// Reads the PNG screenshots the engines take (8-bit RGB or RGBA, not interlaced) into
// pixels, so a test can tell whether something is drawn at all, without a picture library;
// and cuts a rectangle out of one (WebKit's element shots are taken from the viewport's).
'use strict';

const zlib = require('zlib');

function paeth(a, b, c) {
   const p = a + b - c;
   const pa = Math.abs(p - a);
   const pb = Math.abs(p - b);
   const pc = Math.abs(p - c);
   return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Returns { width, height, pixel(x, y) -> [r, g, b] }.
function readPng(buffer) {
   let offset = 8;
   let width = 0;
   let height = 0;
   let channels = 0;
   const data = [];
   while (offset < buffer.length) {
      const length = buffer.readUInt32BE(offset);
      const type = buffer.toString('latin1', offset + 4, offset + 8);
      const body = buffer.subarray(offset + 8, offset + 8 + length);
      if (type === 'IHDR') {
         width = body.readUInt32BE(0);
         height = body.readUInt32BE(4);
         if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) {
            throw new Error('only 8-bit RGB or RGBA PNG files without interlacing are read');
         }
         channels = body[9] === 6 ? 4 : 3;
      } else if (type === 'IDAT') {
         data.push(body);
      }
      offset += 12 + length;
   }
   const raw = zlib.inflateSync(Buffer.concat(data));
   const stride = width * channels;
   const pixels = Buffer.alloc(stride * height);
   for (let y = 0; y < height; y++) {
      const filter = raw[y * (stride + 1)];
      const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
      for (let i = 0; i < stride; i++) {
         const left = i >= channels ? pixels[y * stride + i - channels] : 0;
         const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
         const corner = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
         const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][filter];
         pixels[y * stride + i] = (line[i] + predictor) & 255;
      }
   }
   return {
      width,
      height,
      pixel: (x, y) => [...pixels.subarray(y * stride + x * channels, y * stride + x * channels + 3)],
   };
}

function chunk(type, body) {
   const head = Buffer.alloc(8);
   head.writeUInt32BE(body.length, 0);
   head.write(type, 4, 'latin1');
   const crc = Buffer.alloc(4);
   crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), body])), 0);
   return Buffer.concat([head, body, crc]);
}

// The rectangle (whole pixels, clipped to the image) of a PNG, as a new RGB PNG.
function cropPng(buffer, left, top, width, height) {
   const image = readPng(buffer);
   const x0 = Math.max(0, Math.round(left));
   const y0 = Math.max(0, Math.round(top));
   const w = Math.max(1, Math.min(image.width, Math.round(left + width)) - x0);
   const h = Math.max(1, Math.min(image.height, Math.round(top + height)) - y0);
   const raw = Buffer.alloc((w * 3 + 1) * h);
   for (let y = 0; y < h; y++) {
      for (let x = 0; x < w; x++) {
         const p = image.pixel(Math.min(x0 + x, image.width - 1), Math.min(y0 + y, image.height - 1));
         raw.set(p, y * (w * 3 + 1) + 1 + x * 3);
      }
   }
   const header = Buffer.alloc(13);
   header.writeUInt32BE(w, 0);
   header.writeUInt32BE(h, 4);
   header[8] = 8;
   header[9] = 2;
   return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
      chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// How many pixels of the image differ clearly from the colour most of it has.
function markedPixels(buffer) {
   const image = readPng(buffer);
   const counts = new Map();
   for (let y = 0; y < image.height; y++) {
      for (let x = 0; x < image.width; x++) {
         const key = image.pixel(x, y).join();
         counts.set(key, (counts.get(key) || 0) + 1);
      }
   }
   const background = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
   let marked = 0;
   for (let y = 0; y < image.height; y++) {
      for (let x = 0; x < image.width; x++) {
         const p = image.pixel(x, y);
         if (Math.abs(p[0] - background[0]) + Math.abs(p[1] - background[1]) + Math.abs(p[2] - background[2]) > 96) {
            marked++;
         }
      }
   }
   return marked;
}

module.exports = { readPng, cropPng, markedPixels };
