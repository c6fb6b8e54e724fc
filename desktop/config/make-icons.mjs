// Renders the Orvanet mark (the green pin, icons/mark.svg) into the icon set: the theme sizes the desktop asks for,
// the configuration's own files and the Windows and macOS containers. Run by hand when the mark changes; needs
// rsvg-convert (Debian's librsvg2-bin). The results are committed, so a build needs neither.
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";

const dir = new URL("./icons/", import.meta.url);
const svg = new URL("mark.svg", dir).pathname;
const render = (size) => execFileSync("rsvg-convert", ["-w", String(size), "-h", String(size), svg]);

export const THEME_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512];
const png = new Map(THEME_SIZES.map((size) => [size, render(size)]));
for (const [size, bytes] of png) writeFileSync(new URL(`${size}x${size}.png`, dir), bytes);
const p256 = png.get(256);
writeFileSync(new URL("128x128@2x.png", dir), p256);

// ICO holding one PNG image.
const icoHead = Buffer.alloc(22);
icoHead.writeUInt16LE(1, 2);
icoHead.writeUInt16LE(1, 4);
icoHead[6] = 0;
icoHead[7] = 0;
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
