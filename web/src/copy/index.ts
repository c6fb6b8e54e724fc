// The screen language and its texts. English is built in; every other table is
// its own chunk, loaded when that language is first needed.
import { useSyncExternalStore } from "react";
import { isLanguage, type Language } from "@orvanet/shared";
import { en, type Copy, type CopyTable } from "./en";

export type { Copy, CopyTable } from "./en";

export const LANGUAGE_KEY = "orvanet.language";

type Loader = () => Promise<{ default: CopyTable }>;

const loaders: Record<Exclude<Language, "en">, Loader> = {
  de: () => import("./de"),
  fr: () => import("./fr"),
  it: () => import("./it"),
  es: () => import("./es"),
  pl: () => import("./pl"),
  nl: () => import("./nl"),
  sv: () => import("./sv"),
};

let loadTable = (language: Exclude<Language, "en">): Promise<{ default: CopyTable }> => loaders[language]();

/** Tests swap the chunk loader; call with nothing to restore. */
export function setCopyLoader(next?: (language: Exclude<Language, "en">) => Promise<{ default: CopyTable }>): void {
  loadTable = next ?? ((language) => loaders[language]());
}

/** A whole table from a translated one: every key it lacks reads in English. */
export function withFallback(table: CopyTable): Copy {
  const out: Record<string, Record<string, unknown>> = {};
  for (const group of Object.keys(en) as (keyof Copy)[]) {
    const merged: Record<string, unknown> = { ...en[group] };
    const translated = table[group] as Record<string, unknown> | undefined;
    if (translated && typeof translated === "object") {
      for (const key of Object.keys(merged)) {
        const value = translated[key];
        // Only a value of the English entry's kind replaces it.
        if (value !== undefined && typeof value === typeof merged[key]) merged[key] = value;
      }
    }
    out[group] = merged;
  }
  return out as Copy;
}

/** The current language's texts: `copy.core.persistIncomplete`. Never fails. */
export const copy: Copy = withFallback({});

let current: Language = "en";
let loadTicket = 0;
const tables = new Map<Language, CopyTable>([["en", {}]]);
const listeners = new Set<() => void>();

function storage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function storedChoice(): Language | null {
  try {
    const value = storage()?.getItem(LANGUAGE_KEY);
    return isLanguage(value) ? value : null;
  } catch {
    return null;
  }
}

function browserLanguage(): Language | null {
  if (typeof navigator === "undefined") return null;
  const list = navigator.languages?.length ? navigator.languages : [navigator.language];
  for (const tag of list) {
    if (typeof tag !== "string") continue;
    const primary = tag.split(/[-_]/)[0]!.toLowerCase();
    if (isLanguage(primary)) return primary;
  }
  return null;
}

/** The language this device should show: its own choice, else the browser's, else English. */
export function deviceLanguage(): Language {
  return storedChoice() ?? browserLanguage() ?? "en";
}

async function tableFor(language: Language): Promise<CopyTable> {
  const known = tables.get(language);
  if (known) return known;
  const loaded = (await loadTable(language as Exclude<Language, "en">)).default;
  tables.set(language, loaded);
  return loaded;
}

function show(language: Language, table: CopyTable): void {
  Object.assign(copy, withFallback(table));
  // A screen reader reads the page in the voice of its document's language.
  if (typeof document !== "undefined") document.documentElement.lang = language;
  if (current === language) return;
  current = language;
  for (const listener of [...listeners]) listener();
}

/**
 * Loads the device language's texts before the first render. A table that
 * cannot be loaded leaves the screens in English rather than stopping the boot.
 */
export async function readyLanguage(): Promise<void> {
  const language = deviceLanguage();
  const ticket = ++loadTicket;
  let table: CopyTable;
  let shown: Language = language;
  try {
    table = await tableFor(language);
  } catch {
    table = {};
    shown = "en";
  }
  if (ticket === loadTicket) show(shown, table);
}

/** The current screen language code. */
export function getLanguage(): Language {
  return current;
}

/** Whether this device has chosen its language itself. */
export function hasChosenLanguage(): boolean {
  return storedChoice() !== null;
}

/**
 * Switches the screens to a language and remembers the choice. Rejects, with
 * nothing changed, when that language's texts cannot be loaded.
 */
export async function setLanguage(language: Language): Promise<void> {
  if (!isLanguage(language)) throw new Error(`Unknown language: ${String(language)}`);
  const ticket = ++loadTicket;
  const table = await tableFor(language);
  if (ticket !== loadTicket) return;
  try {
    storage()?.setItem(LANGUAGE_KEY, language);
  } catch {
    // A blocked store never prevents the change for this page.
  }
  show(language, table);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The current language; the calling screen renders again when it changes. */
export function useLanguage(): Language {
  return useSyncExternalStore(subscribe, getLanguage, getLanguage);
}
