// Rebuilding an attachment's file from its stored operation payload.

const BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

/**
 * The file of an attachment operation's payload {`base64`, `filename`, `contentType`}. Throws when the payload
 * lacks them or its `base64` is not standard base64 text: the operation is then incomplete, and no retry helps.
 */
export function decodeFile(payload: unknown): File {
  const p = (payload ?? {}) as Record<string, unknown>;
  const { base64, filename, contentType } = p;
  if (typeof base64 !== "string" || typeof filename !== "string" || filename === "") {
    throw new Error("The stored file is incomplete.");
  }
  const text = base64.replace(/\s+/g, "");
  if (!BASE64.test(text)) throw new Error("The stored file does not decode.");
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return new File([bytes], filename, { type: typeof contentType === "string" ? contentType : "" });
}
