// What one tab carries across the reload after a company was created here, or while a person steps out to
// create one: the new owner's first-request mark and examples, and the wish to create a company.
import { cutToUnits, trimText } from "@orvanet/shared";

/** Session storage: the person id of a company's new owner whose first screen is the queue. */
export const FIRST_REQUEST_KEY = "orvanet.first-request";
/** Session storage: "1" while the sign-in screen should go on to create a company. */
export const CREATE_COMPANY_KEY = "orvanet.create-company";
const FIRST_EXAMPLES_KEY = "orvanet.first-examples";
const EXAMPLES_MAX = 3;
const EXAMPLE_MAX = 200;

function tab(): Storage | null {
  try {
    return globalThis.sessionStorage ?? null;
  } catch {
    return null;
  }
}

/** A tab key's text; blocked storage reads as none. */
export function readTabKey(key: string): string | null {
  try {
    return tab()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Sets or (with null) removes a tab key; blocked storage changes nothing. */
export function writeTabKey(key: string, value: string | null): void {
  try {
    if (value === null) tab()?.removeItem(key);
    else tab()?.setItem(key, value);
  } catch {
    // What the tab cannot keep is simply not carried across the reload.
  }
}

function cleanExamples(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const out: string[] = [];
  for (const entry of value) {
    if (typeof entry !== "string") continue;
    const text = cutToUnits(trimText(entry), EXAMPLE_MAX);
    if (text !== "" && !out.includes(text)) out.push(text);
    if (out.length === EXAMPLES_MAX) break;
  }
  return out;
}

/** Marks this tab's next page as the new owner's first request, with its examples. */
export function markFirstRequest(personId: string, examples: readonly string[]): void {
  writeTabKey(FIRST_REQUEST_KEY, personId);
  const kept = cleanExamples(examples);
  writeTabKey(FIRST_EXAMPLES_KEY, kept.length > 0 ? JSON.stringify(kept) : null);
}

/** Up to three first-request example texts kept for this tab. */
export function firstExamples(): string[] {
  const text = readTabKey(FIRST_EXAMPLES_KEY);
  if (text === null) return [];
  try {
    return cleanExamples(JSON.parse(text));
  } catch {
    return [];
  }
}

export function forgetFirstExamples(): void {
  writeTabKey(FIRST_EXAMPLES_KEY, null);
}

/** Whether the person stepped out of a company to create another. */
export function wantsNewCompany(): boolean {
  return readTabKey(CREATE_COMPANY_KEY) === "1";
}
