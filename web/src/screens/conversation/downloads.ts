// Saving an item's file: fetched with the bearer, then written into the product folder under Downloads on the
// desktop, or handed to the browser's own download. The service names the file; the writer makes the name safe.
import { attachmentBytes } from "../../core/api";
import { id } from "../../core/records/ids";
import { writeDownload } from "../../shell/downloads";

export interface DownloadableFile {
  id: string;
  filename: string;
  contentType?: string;
}

/** Fetches the file and saves it, on the desktop named by a fresh download id, a hyphen and the cleaned name. */
export async function downloadItemFile(token: string, file: DownloadableFile): Promise<void> {
  const bytes = await attachmentBytes(token, file.id);
  await writeDownload(file.filename, bytes, {
    contentType: file.contentType || "application/octet-stream",
    prefix: id("file"),
  });
}
