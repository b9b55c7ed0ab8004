// The pixels of the browser tests' screenshots: reading and writing PNG files, counting the pixels
// of a colour, and comparing two screens of the game as a player would see them differ.
'use strict';

const zlib = require('zlib');

// The pixels of a PNG as the browsers write it (8 bits a channel, RGB or RGBA, not interlaced).
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 3;
      out[o] = line[x * channels];
      out[o + 1] = line[x * channels + 1];
      out[o + 2] = line[x * channels + 2];
    }
    previous = line;
  }
  return { width, height, pixels: out };
}

// How many pixels of the rectangle (in the window's own pixels; the image may be `scale` times
// larger) lie within `fuzz` (0 to 1 of the largest distance) of the colour [r, g, b].
function count(image, scale, [x, y, w, h], colour, fuzz) {
  const limit = fuzz * 255;
  let n = 0;
  const x0 = Math.round(x * scale), y0 = Math.round(y * scale);
  const x1 = Math.min(image.width, Math.round((x + w) * scale));
  const y1 = Math.min(image.height, Math.round((y + h) * scale));
  for (let yy = Math.max(0, y0); yy < y1; ++yy) {
    for (let xx = Math.max(0, x0); xx < x1; ++xx) {
      const o = (yy * image.width + xx) * 3;
      const dr = image.pixels[o] - colour[0], dg = image.pixels[o + 1] - colour[1];
      const db = image.pixels[o + 2] - colour[2];
      if (Math.sqrt((dr * dr + dg * dg + db * db) / 3) <= limit) ++n;
    }
  }
  return n / (scale * scale);
}

// A PNG of the pixels (RGB, 8 bits a channel).
function encodePng({ width, height, pixels }) {
  const crcTable = [];
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, body) => {
    const out = Buffer.alloc(12 + body.length);
    out.writeUInt32BE(body.length, 0);
    out.write(type, 4, 'latin1');
    body.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + body.length)), 8 + body.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  const raw = Buffer.alloc(height * (width * 3 + 1));
  for (let y = 0; y < height; ++y)
    pixels.copy(raw, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// How two screens of the same size differ where they should agree: both are cut into blocks of
// 8 by 8 pixels and a block differs when its mean colours lie more than `limit` (0 to 255) apart,
// however the second screen's block is moved by a pixel in either direction. Text drawn by
// another engine moves its strokes by a pixel or smooths them otherwise, and a box centred on a
// half pixel lands on one side of it or the other, which moves a block's mean a little or not at
// all once moved back; a missing or misplaced control, a wrong colour or a picture that is not
// there moves it far. The rectangles of `skip` (what moves by itself, such as a patrolling
// guard) are left out. Gives the blocks compared, those that differ and where the first lies.
function compareScreens(a, b, skip = [], limit = 24) {
  if (a.width !== b.width || a.height !== b.height)
    return { compared: 0, differing: -1, first: `the sizes differ: ${a.width}x${a.height}, ${b.width}x${b.height}` };
  const size = 8;
  const mean = (image, x0, y0) => {
    const sum = [0, 0, 0];
    for (let y = y0; y < y0 + size; ++y) {
      for (let x = x0; x < x0 + size; ++x) {
        const o = (y * image.width + x) * 3;
        sum[0] += image.pixels[o];
        sum[1] += image.pixels[o + 1];
        sum[2] += image.pixels[o + 2];
      }
    }
    return sum.map((s) => s / (size * size));
  };
  let compared = 0, differing = 0, first = null;
  for (let by = 0; by + size <= a.height; by += size) {
    for (let bx = 0; bx + size <= a.width; bx += size) {
      if (skip.some(([x, y, w, h]) => bx + size > x && bx < x + w && by + size > y && by < y + h)) continue;
      const m = mean(a, bx, by);
      let d = Infinity;
      for (let dy = -1; dy <= 1 && d > limit; ++dy) {
        for (let dx = -1; dx <= 1 && d > limit; ++dx) {
          const x = bx + dx, y = by + dy;
          if (x < 0 || y < 0 || x + size > b.width || y + size > b.height) continue;
          const n = mean(b, x, y);
          d = Math.min(d, Math.sqrt(((m[0] - n[0]) ** 2 + (m[1] - n[1]) ** 2 + (m[2] - n[2]) ** 2) / 3));
        }
      }
      ++compared;
      if (d > limit) {
        ++differing;
        if (!first) first = `at ${bx},${by} (${d.toFixed(0)} apart)`;
      }
    }
  }
  return { compared, differing, first };
}

module.exports = { decodePng, encodePng, count, compareScreens };
