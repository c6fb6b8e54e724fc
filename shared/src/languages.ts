// The languages the product speaks, each with its fixed locale and the name of the catch-all subject.
import { trimText, type Language } from "./records";

export interface LanguageInfo {
  code: Language;
  /** The language named in itself, so that anyone can find theirs. */
  name: string;
  locale: string;
}

// English first, then by number of speakers in Europe.
export const LANGUAGES: readonly LanguageInfo[] = [
  { code: "en", name: "English", locale: "en-US" },
  { code: "de", name: "Deutsch", locale: "de-DE" },
  { code: "fr", name: "Français", locale: "fr-FR" },
  { code: "it", name: "Italiano", locale: "it-IT" },
  { code: "es", name: "Español", locale: "es-ES" },
  { code: "pl", name: "Polski", locale: "pl-PL" },
  { code: "nl", name: "Nederlands", locale: "nl-NL" },
  { code: "sv", name: "Svenska", locale: "sv-SE" },
];

export const LANGUAGE_CODES: readonly Language[] = LANGUAGES.map((l) => l.code);

/** The name every new company's home for unsorted requests starts with, by the creator's language. */
export const CATCH_ALL_NAMES: Readonly<Record<Language, string>> = {
  en: "Everything else",
  de: "Sonstiges",
  fr: "Divers",
  it: "Altro",
  es: "Otros",
  pl: "Inne",
  nl: "Overig",
  sv: "Övrigt",
};

// Keyed through Map so that outside text such as "__proto__" or "toString" is an ordinary miss.
const LOCALES: ReadonlyMap<string, string> = new Map(LANGUAGES.map((l) => [l.code, l.locale]));
const CATCH_ALLS: ReadonlyMap<string, string> = new Map(Object.entries(CATCH_ALL_NAMES));
const CATCH_ALLS_LOWER: ReadonlySet<string> = new Set(Object.values(CATCH_ALL_NAMES).map((n) => n.toLowerCase()));

export function isLanguage(value: unknown): value is Language {
  return typeof value === "string" && LOCALES.has(value);
}

/** The fixed locale of the language; "en-US" for anything else. */
export function localeOf(language: unknown): string {
  return (typeof language === "string" && LOCALES.get(language)) || "en-US";
}

/** The catch-all name in that language; the English one for an unknown code. */
export function catchAllName(language: unknown): string {
  return (typeof language === "string" && CATCH_ALLS.get(language)) || CATCH_ALL_NAMES.en;
}

export function isCatchAllName(name: unknown): boolean {
  return typeof name === "string" && CATCH_ALLS_LOWER.has(trimText(name).toLowerCase());
}
