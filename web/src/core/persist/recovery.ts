// The shape every stored workspace record must have before it is read or written.
import { isRecord } from "@orvanet/shared";
import { RECORD_LISTS } from "../state/fields";

/** The record format this client reads and writes. */
export const RECORD_VERSION = 1;

function parsed(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/**
 * True when the text parses to an object with an integer `version` and array `pending`, `items`, `events`,
 * `people` and `areas`. Nothing else is looked at; never throws.
 */
export function validStore(text: unknown): text is string {
  return typeof text === "string" && storeObject(text) !== null;
}

/** The record a text holds when it has the shape `validStore` asks for, else null; the text is parsed once. */
export function storeObject(text: string): Record<string, unknown> | null {
  const value = parsed(text);
  return recordShaped(value) ? value : null;
}

/** True when a value has the shape `validStore` asks of the text it would be written as. */
export function recordShaped(value: unknown): value is Record<string, unknown> {
  return (
    isRecord(value) && Number.isInteger(value.version) && RECORD_LISTS.every((field) => Array.isArray(value[field]))
  );
}
