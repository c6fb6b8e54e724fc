// Files the person downloads (company exports, item files): written into the product folder under the user's
// Downloads folder through the shell's file-system commands, or handed to the browser's own download outside it.
import { hostBridge, invoke } from "./bridge";

/** The product folder inside Downloads; the shell's file-system scope admits only this folder there. */
export const DOWNLOAD_FOLDER = "Orvanet";

// Bytes, not characters: ext4 and most Linux file systems take 255 bytes a name, and the name is written after
// an id prefix of up to 34 characters.
const NAME_MAX_BYTES = 200;
// An extension kept whole when a long name is cut: up to 15 characters after the last dot, no spaces.
const EXTENSION = /\.[^.\s]{1,15}$/;
// Names Windows gives to devices, with any extension and spaces before it.
const RESERVED = /^(con|prn|aux|nul|conin\$|conout\$|(com|lpt)[0-9¹²³])\s*(\..*)?$/iu;

const utf8 = new TextEncoder();
const bytesOf = (text: string) => utf8.encode(text).length;

// Cuts at whole characters as a person sees them, so no accent, emoji or surrogate half is left dangling.
function cutToBytes(text: string, max: number): string {
  if (bytesOf(text) <= max) return text;
  let out = "";
  let used = 0;
  for (const { segment } of new Intl.Segmenter(undefined, { granularity: "grapheme" }).segment(text)) {
    const size = bytesOf(segment);
    if (used + size > max) break;
    out += segment;
    used += size;
  }
  return out;
}

const trimEnds = (text: string) => text.replace(/^[.\s]+/u, "").replace(/[.\s]+$/u, "");

/**
 * The one cleaner for every name of a file written to disk. The name can only ever name a file directly inside
 * the product folder, and shows as what it is: invisible format characters (bidirectional controls such as
 * U+202E, zero-width characters, the byte-order mark) are removed; controls, line and paragraph separators, path
 * separators and the characters Windows refuses become "_"; leading dots (no "..", no hidden files), leading and
 * trailing spaces and trailing dots go; a name Windows reserves for a device gets a leading "_"; and it is cut to
 * 200 UTF-8 bytes, keeping its extension. Empty after all that: `fallback`.
 */
export function safeFileName(name: unknown, fallback = "download"): string {
  let text = typeof name === "string" ? name.normalize("NFC") : "";
  text = text.replace(/\p{Cf}/gu, "").replace(/[\p{Cc}\p{Zl}\p{Zp}/\\:*?"<>|]/gu, "_");
  text = trimEnds(text);
  if (RESERVED.test(text)) text = `_${text}`;
  if (bytesOf(text) > NAME_MAX_BYTES) {
    const extension = EXTENSION.exec(text)?.[0] ?? "";
    text = trimEnds(cutToBytes(text.slice(0, text.length - extension.length), NAME_MAX_BYTES - bytesOf(extension)));
    text = text === "" ? "" : text + extension;
  }
  return text === "" ? fallback : text;
}

function base64(bytes: Uint8Array): string {
  let binary = "";
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  return btoa(binary);
}

/**
 * Writes the bytes as Downloads/Orvanet/<prefix>-<name> on the desktop, or hands them to the browser's own download
 * as <name>; the name is made safe first. Answers the name written; rejects with the shell's sentence.
 */
export async function writeDownload(
  name: string,
  bytes: Uint8Array,
  { contentType = "application/octet-stream", prefix }: { contentType?: string; prefix?: string } = {},
): Promise<string> {
  const bridge = hostBridge();
  if (bridge) {
    const file = prefix === undefined ? safeFileName(name) : `${prefix}-${safeFileName(name)}`;
    await invoke(bridge, "plugin:fs|mkdir", {
      path: DOWNLOAD_FOLDER,
      baseDir: "Download",
      options: { recursive: true },
    });
    await invoke(bridge, "plugin:fs|write_file", {
      path: `${DOWNLOAD_FOLDER}/${file}`,
      baseDir: "Download",
      data: base64(bytes),
    });
    return file;
  }
  const file = safeFileName(name);
  const url = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: contentType }));
  try {
    const link = document.createElement("a");
    link.href = url;
    link.download = file;
    link.rel = "noopener";
    document.body.append(link);
    link.click();
    link.remove();
  } finally {
    setTimeout(() => URL.revokeObjectURL(url), 30_000);
  }
  return file;
}
