// The record's text, made from kept pieces. State is never changed in place, so an item, event, list or map that a
// save has serialised once has the same text at every later save for as long as it lives: a save serialises only
// what changed since the one before (a draft, the one item that moved) and joins the rest. The text is the one
// JSON.stringify gives for the same record, byte for byte.
import { utf8Length } from "@orvanet/shared";

/** Some JSON text and its length in UTF-8. */
export interface RecordText {
  text: string;
  bytes: number;
}

const kept = new WeakMap<object, RecordText>();

function fresh(text: string): RecordText {
  return { text, bytes: utf8Length(text) };
}

const NULL: RecordText = fresh("null");

// An array's own text joins its elements' kept texts: a list that gained one event reuses the rest.
function listText(list: readonly unknown[]): RecordText {
  const parts: string[] = new Array<string>(list.length);
  let bytes = 2 + Math.max(0, list.length - 1);
  for (let i = 0; i < list.length; i++) {
    // Holes, undefined and functions are null inside an array.
    const piece = valueText(list[i]) ?? NULL;
    parts[i] = piece.text;
    bytes += piece.bytes;
  }
  return { text: `[${parts.join(",")}]`, bytes };
}

/** The value's JSON text, or undefined where JSON leaves it out (undefined, a function, a symbol). */
export function valueText(value: unknown): RecordText | undefined {
  if (value === null || typeof value !== "object") {
    const text = JSON.stringify(value) as string | undefined;
    return text === undefined ? undefined : fresh(text);
  }
  let piece = kept.get(value);
  if (piece === undefined) {
    piece = Array.isArray(value) ? listText(value) : fresh(JSON.stringify(value));
    kept.set(value, piece);
  }
  return piece;
}

/** The text of an object whose members are kept apart: the record itself, made anew at every save. */
export function objectText(record: Record<string, unknown>): RecordText {
  let text = "{";
  let bytes = 2;
  let first = true;
  for (const key of Object.keys(record)) {
    const piece = valueText(record[key]);
    if (piece === undefined) continue;
    const name = fresh(JSON.stringify(key));
    text += `${first ? "" : ","}${name.text}:${piece.text}`;
    bytes += (first ? 0 : 1) + name.bytes + 1 + piece.bytes;
    first = false;
  }
  return { text: text + "}", bytes };
}
