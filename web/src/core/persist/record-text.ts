// The record's text, made from kept pieces. State is never changed in place, so an object or a run of a list that
// a save has serialised once has the same text at every later save for as long as it lives: a save serialises
// only what changed since the one before (a draft, the run of items holding the one that moved) and joins the
// rest. The text is the one JSON.stringify gives for the same record, byte for byte.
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

/** The value's JSON text, or undefined where JSON leaves it out (undefined, a function, a symbol). */
export function valueText(value: unknown): RecordText | undefined {
  if (value === null || typeof value !== "object") {
    const text = JSON.stringify(value) as string | undefined;
    return text === undefined ? undefined : fresh(text);
  }
  let piece = kept.get(value);
  if (piece === undefined) {
    piece = fresh(JSON.stringify(value));
    kept.set(value, piece);
  }
  return piece;
}

// The record's lists (items, events) are new arrays after every change, holding the same objects but one or two.
// Each is followed from the one the last save wrote under the same key, in runs of CHUNK entries: a run whose
// entries are all the very objects of the same run before keeps its text, so a save looks at each entry with a
// pointer comparison and serialises only the runs that changed. One copy of the lists' text is held this way.
const CHUNK = 256;

interface Followed {
  list: readonly unknown[];
  runs: string[];
  runBytes: number[];
}

const followed = new Map<string, Followed>();

// A run's entries are serialised afresh: the run's text is what is kept, not each entry's as well.
function runText(list: readonly unknown[], from: number, to: number): RecordText {
  const parts = new Array<string>(to - from);
  for (let i = from; i < to; i++) parts[i - from] = (JSON.stringify(list[i]) as string | undefined) ?? "null";
  return fresh(parts.join(","));
}

function followedList(key: string, list: readonly unknown[]): RecordText {
  const prev = followed.get(key);
  const runs: string[] = [];
  const runBytes: number[] = [];
  // Concatenated, not joined: the engine keeps the pieces as they are until the text is read whole.
  let text = "[";
  let bytes = 2;
  for (let from = 0, run = 0; from < list.length; from += CHUNK, run++) {
    const to = Math.min(list.length, from + CHUNK);
    let same = prev !== undefined && run < prev.runs.length && Math.min(prev.list.length, from + CHUNK) === to;
    for (let i = from; same && i < to; i++) same = prev!.list[i] === list[i];
    if (same) {
      runs.push(prev!.runs[run]!);
      runBytes.push(prev!.runBytes[run]!);
    } else {
      const piece = runText(list, from, to);
      runs.push(piece.text);
      runBytes.push(piece.bytes);
    }
    text += run > 0 ? `,${runs[run]!}` : runs[run]!;
    bytes += runBytes[run]! + (run > 0 ? 1 : 0);
  }
  followed.set(key, { list, runs, runBytes });
  return { text: text + "]", bytes };
}

/** The text of an object whose members are kept apart: the record itself, made anew at every save. */
export function objectText(record: Record<string, unknown>): RecordText {
  let text = "{";
  let bytes = 2;
  let first = true;
  for (const key of Object.keys(record)) {
    const value = record[key];
    const piece = Array.isArray(value) ? followedList(key, value) : valueText(value);
    if (piece === undefined) continue;
    const name = fresh(JSON.stringify(key));
    text += `${first ? "" : ","}${name.text}:${piece.text}`;
    bytes += (first ? 0 : 1) + name.bytes + 1 + piece.bytes;
    first = false;
  }
  return { text: text + "}", bytes };
}
