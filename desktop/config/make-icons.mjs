// Draws the Orvanet mark (a ring with a dot) into the icon set. Run by hand when the mark changes.
import { writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc = (buf) => {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type), data]);
  const c = Buffer.alloc(4);
  c.writeUInt32BE(crc(td));
  return Buffer.concat([len, td, c]);
};

function png(size) {
  const raw = Buffer.alloc(size * (size * 4 + 1));
  const r = size / 2;
  for (let y = 0; y < size; y++) {
    raw[y * (size * 4 + 1)] = 0;
    for (let x = 0; x < size; x++) {
      const d = Math.hypot(x + 0.5 - r, y + 0.5 - r) / r;
      const o = y * (size * 4 + 1) + 1 + x * 4;
      let a = 0;
      if (d < 0.96) a = 255;
      const ring = d > 0.62 && d < 0.8;
      const dot = d < 0.3;
      const [cr, cg, cb] = ring || dot ? [255, 255, 255] : [52, 84, 209];
      raw[o] = cr;
      raw[o + 1] = cg;
      raw[o + 2] = cb;
      raw[o + 3] = a;
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", deflateSync(raw)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

const dir = new URL("./icons/", import.meta.url);
const p32 = png(32), p128 = png(128), p256 = png(256);
writeFileSync(new URL("32x32.png", dir), p32);
writeFileSync(new URL("128x128.png", dir), p128);
writeFileSync(new URL("128x128@2x.png", dir), p256);
// ICO holding one PNG image.
const icoHead = Buffer.alloc(22);
icoHead.writeUInt16LE(1, 2);
icoHead.writeUInt16LE(1, 4);
icoHead[6] = 0; icoHead[7] = 0;
icoHead.writeUInt16LE(1, 10);
icoHead.writeUInt16LE(32, 12);
icoHead.writeUInt32LE(p256.length, 14);
icoHead.writeUInt32LE(22, 18);
writeFileSync(new URL("icon.ico", dir), Buffer.concat([icoHead, p256]));
// ICNS holding one 256-pixel PNG entry.
const entry = Buffer.concat([Buffer.from("ic08"), Buffer.alloc(4), p256]);
entry.writeUInt32BE(entry.length, 4);
const icns = Buffer.concat([Buffer.from("icns"), Buffer.alloc(4), entry]);
icns.writeUInt32BE(icns.length, 4);
writeFileSync(new URL("icon.icns", dir), icns);
