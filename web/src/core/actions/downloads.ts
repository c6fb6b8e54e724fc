// Company exports as files in the product folder under Downloads.
import { copy } from "../../copy";
import { writeDownload } from "../../shell/downloads";
import { id } from "../records/ids";

/**
 * Writes the data as indented JSON, named by a fresh `export` id, a hyphen and the file name, and resolves with
 * the notice to show.
 */
export async function downloadJson(data: unknown, filename: string): Promise<string> {
  const text = JSON.stringify(data, null, 2) ?? "null";
  try {
    await writeDownload(filename, new TextEncoder().encode(text), {
      contentType: "application/json",
      prefix: id("export"),
    });
  } catch {
    throw new Error(copy.company.downloadFailed);
  }
  return copy.subjects.exportSaved;
}
