// Files the person downloads (company exports, item files): written into the product folder under the user's
// Downloads folder through the shell's file-system commands, or handed to the browser's own download outside it.
import { hostBridge, invoke } from "./bridge";

/** The product folder inside Downloads; the shell's file-system scope admits only this folder there. */
export const DOWNLOAD_FOLDER = "Orvanet";

const NAME_MAX = 180;

/**
 * A name that can only ever name a file directly inside the product folder: no separators, no NUL or other
 * control characters, no leading dots (no "..", no hidden files), no characters file systems refuse, and not
 * longer than 180 characters. Empty after all that: "download".
 */
export function safeFileName(name: string): string {
  const cleaned = String(name)
    .normalize("NFC")
    .replace(/[\u0000-\u001f\u007f-\u009f\u200b-\u200f\u2028-\u202e\u2066-\u2069\ufeff]/g, "")
    .replace(/[/\\:*?"<>|]/g, "_")
    .replace(/^[.\s]+/, "")
    .replace(/[.\s]+$/, "")
    .trim();
  const cut = [...cleaned].slice(0, NAME_MAX).join("");
  return cut === "" ? "download" : cut;
}

function base64(bytes: Uint8Array): string {
  let binary = "";
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  return btoa(binary);
}

/** Writes the bytes as Downloads/Orvanet/<name> (the name made safe first); rejects with the shell's sentence. */
export async function writeDownload(name: string, bytes: Uint8Array, contentType = "application/octet-stream"): Promise<string> {
  const file = safeFileName(name);
  const bridge = hostBridge();
  if (bridge) {
    await invoke(bridge, "plugin:fs|mkdir", { path: DOWNLOAD_FOLDER, baseDir: "Download", options: { recursive: true } });
    await invoke(bridge, "plugin:fs|write_file", { path: `${DOWNLOAD_FOLDER}/${file}`, baseDir: "Download", data: base64(bytes) });
    return file;
  }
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
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }
  return file;
}
