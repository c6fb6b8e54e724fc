// Names and texts that outside apps and agents send: shown as plain text only, without the control and
// direction-changing characters that could make one name read like another.
const HIDDEN = /[\u0000-\u001f\u007f-\u009f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g;

/** The text without hidden characters, spaces collapsed, cut to `max` characters; null when nothing is left. */
export function plainName(value: unknown, max: number): string | null {
  if (typeof value !== "string") return null;
  const text = value.replace(HIDDEN, " ").replace(/\s+/g, " ").trim();
  if (text === "") return null;
  return [...text].slice(0, max).join("");
}

/** Longer text (a summary): line breaks kept, other hidden characters removed, cut to `max` characters. */
export function plainText(value: unknown, max: number): string | null {
  if (typeof value !== "string") return null;
  const text = value
    .replace(/\r\n?/g, "\n")
    .replace(/[\u0000-\u0009\u000b-\u001f\u007f-\u009f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g, "")
    .replace(/\n{3,}/g, "\n\n")
    .trim();
  if (text === "") return null;
  const chars = [...text];
  return chars.length > max ? `${chars.slice(0, max - 1).join("")}…` : text;
}
