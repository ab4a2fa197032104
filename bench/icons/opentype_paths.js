// The peer of the SVG conversion: opentype.js loading the Font Awesome file and writing the
// path data of a player's seven icons at 1024 units per em, timed in this one Node process.
//
//   node opentype_paths.js FONT ITERATIONS
//
// Prints the median time of one page (one load and seven paths) in nanoseconds.
'use strict';
const fs = require('fs');
const opentype = require('opentype.js');

const [fontFile, iterationsText] = process.argv.slice(2);
const iterations = Number(iterationsText || 200);
const codes = [0xf01e, 0xf048, 0xf04b, 0xf04c, 0xf051, 0xf074, 0xf028];

function page() {
  const bytes = fs.readFileSync(fontFile);
  const font = opentype.parse(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
  let length = 0;
  for (const code of codes) {
    const glyph = font.charToGlyph(String.fromCharCode(code));
    length += glyph.getPath(0, 1024, 1024).toPathData(0).length;
  }
  return length;
}

for (let i = 0; i < 20; ++i) page();   // let the compiler settle
const times = [];
for (let i = 0; i < iterations; ++i) {
  const start = process.hrtime.bigint();
  page();
  times.push(Number(process.hrtime.bigint() - start));
}
times.sort((a, b) => a - b);
console.log(times[Math.floor(times.length / 2)]);
