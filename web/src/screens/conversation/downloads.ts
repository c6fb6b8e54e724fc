// Saving an item's file: fetched with the bearer, then written into the product folder under Downloads on the
// desktop, or handed to the browser's own download. The service names the file, so the name is made safe first.
import { attachmentUrl } from "../../core/api";
import { currentTransport } from "../../core/api/config";
import { id } from "../../core/records/ids";
import { hostBridge, invoke } from "../../shell/bridge";
import { safeFileName } from "./model";

export interface DownloadableFile {
  id: string;
  filename: string;
  contentType?: string;
}

function base64Of(bytes: Uint8Array): string {
  let binary = "";
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) binary += String.fromCharCode(...bytes.subarray(i, i + step));
  return btoa(binary);
}

/** The file's name on disk: a fresh download id, a hyphen and the cleaned name. */
export function downloadName(filename: string): string {
  return `${id("file")}-${safeFileName(filename)}`;
}

/** Fetches the file and saves it; rejects when it could not be fetched or written. */
export async function downloadItemFile(token: string, file: DownloadableFile): Promise<void> {
  const response = await currentTransport().fetch(attachmentUrl(file.id), { headers: { authorization: `Bearer ${token}` } });
  if (!response.ok) throw new Error(`download failed: ${response.status}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  const name = downloadName(file.filename);
  const bridge = hostBridge();
  if (bridge) {
    await invoke(bridge, "plugin:fs|mkdir", { path: "Orvanet", options: { baseDir: "Download", recursive: true } });
    await invoke(bridge, "plugin:fs|write_file", { path: `Orvanet/${name}`, data: base64Of(bytes), options: { baseDir: "Download" } });
    return;
  }
  const blob = new Blob([bytes], { type: file.contentType || "application/octet-stream" });
  const address = URL.createObjectURL(blob);
  try {
    const link = document.createElement("a");
    link.href = address;
    link.download = safeFileName(file.filename);
    link.rel = "noopener";
    document.body.append(link);
    link.click();
    link.remove();
  } finally {
    setTimeout(() => URL.revokeObjectURL(address), 30_000);
  }
}
