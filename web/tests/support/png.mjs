// PNG files as the tests read them: the programs' palette pictures (any
// filter, any depth) and RGB or RGBA screenshots, and their comparisons.
import { inflateSync } from 'node:zlib';

// A palette picture gives its palette and indices; an RGB or RGBA one (8
// bits a channel: screenshots) its RGBA bytes.
export function decodePng(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!signature.every((b, i) => bytes[i] === b)) {
    throw new Error('not a PNG file');
  }
  let pos = 8;
  let header = null;
  let palette = null;
  const data = [];
  while (pos < bytes.length) {
    const length = bytes.readUInt32BE(pos);
    const type = bytes.toString('latin1', pos + 4, pos + 8);
    const body = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colourType: body[9] };
    } else if (type === 'PLTE') {
      palette = Buffer.from(body);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    pos += 12 + length;
  }
  const channels = { 2: 3, 3: 1, 6: 4 }[header && header.colourType];
  if (!channels || (header.colourType === 3 && !palette) || (channels > 1 && header.depth !== 8)) {
    throw new Error('not a palette, RGB or RGBA picture');
  }
  const raw = inflateSync(Buffer.concat(data));
  const { width, height, depth } = header;
  const stride = Math.ceil((width * channels * depth) / 8);
  const step = Math.max(1, (channels * depth) >> 3); // bytes from a pixel to the one before it
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= step ? out[x - step] : 0;
      const b = up[x];
      const c = x >= step ? up[x - step] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = v & 255;
    }
  }
  if (channels > 1) {
    const rgba = Buffer.alloc(width * height * 4, 255);
    for (let i = 0; i < width * height; ++i) {
      rows.copy(rgba, i * 4, i * channels, i * channels + 3);
    }
    return { ...header, rgba };
  }
  const indices = new Uint8Array(width * height);
  const perByte = 8 / depth;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const byte = rows[y * stride + Math.floor(x / perByte)];
      const shift = 8 - depth * ((x % perByte) + 1);
      indices[y * width + x] = (byte >> shift) & ((1 << depth) - 1);
    }
  }
  return { ...header, palette, indices };
}

export function samePicture(a, b) {
  return a.width === b.width && a.height === b.height && a.depth === b.depth &&
    a.palette.equals(b.palette) && Buffer.from(a.indices).equals(Buffer.from(b.indices));
}

// Pixels of `rgba` (the canvas) that are not the picture's colours.
export function differingPixels(rgba, picture) {
  let count = 0;
  for (let i = 0; i < picture.indices.length; ++i) {
    const p = picture.indices[i] * 3;
    if (rgba[i * 4] !== picture.palette[p] || rgba[i * 4 + 1] !== picture.palette[p + 1] ||
        rgba[i * 4 + 2] !== picture.palette[p + 2] || rgba[i * 4 + 3] !== 255) {
      count += 1;
    }
  }
  return count;
}

// Pixels of a screenshot (`shot`, decoded RGBA) that are not the picture
// scaled by the whole `factor`.
export function differingScaled(shot, picture, factor) {
  let count = 0;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const p = picture.indices[Math.floor(y / factor) * 640 + Math.floor(x / factor)] * 3;
      const i = (y * shot.width + x) * 4;
      if (shot.rgba[i] !== picture.palette[p] || shot.rgba[i + 1] !== picture.palette[p + 1] || shot.rgba[i + 2] !== picture.palette[p + 2]) {
        count += 1;
      }
    }
  }
  return count;
}
