// Writes the files that tell the desktop about an installed Orvanet: its desktop entry (the link scheme, the
// tray's three choices as actions) and its AppStream metainfo, every text from the copy tables in all languages.
//
//   tsx desktop/install/files.ts --prefix /usr/local --out <dir>   (writes <dir>/share/applications/… and
//                                                                   <dir>/share/metainfo/…)
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { LANGUAGE_CODES } from "../../shared/src/languages";
import { bundledPackages, changelog, copyright, manPage } from "./docs";
import { shell as en } from "../../web/src/copy/en/shell";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

interface Identity {
  productName: string;
  version: string;
  identifier: string;
  description: string;
}
type Texts = Partial<typeof en>;

const app = JSON.parse(readFileSync(join(ROOT, "desktop/config/app.json"), "utf8")) as {
  identity: Identity;
  window: { title: string };
  deepLink: { schemes: string[] };
};

// A desktop-entry string value.
const value = (text: string) => text.replace(/\\/g, "\\\\").replace(/\n/g, "\\n").replace(/\t/g, "\\t");

/** The desktop-entry format's quoting of a command (the same rule the program uses for its development entry). */
export function execCommand(path: string): string {
  if (/[\u0000-\u0008\u000b-\u001f\u007f]/.test(path)) throw new Error(`${path}: cannot be written in a desktop entry`);
  const quote = path === "" || /[ \t\n"'\\><~|&;$*?#()`]/.test(path);
  let argument = "";
  for (const c of path) argument += (quote && /["`$\\]/.test(c) ? "\\" : "") + (c === "%" ? "%%" : c);
  if (quote) argument = `"${argument}"`;
  return value(argument);
}

export async function tables(): Promise<[string, Texts][]> {
  const out: [string, Texts][] = [];
  for (const language of LANGUAGE_CODES) {
    const { shell } = (await import(`../../web/src/copy/${language}/shell`)) as { shell: Texts };
    out.push([language, shell]);
  }
  return out;
}

// One key in every language: the English text as the key itself, each other language that has its own beside it.
function localised(key: string, texts: [string, Texts][], pick: (t: Texts) => string | undefined): string[] {
  const lines = [`${key}=${value(pick(en)!)}`];
  for (const [language, t] of texts) {
    const text = pick(t);
    if (language !== "en" && text) lines.push(`${key}[${language}]=${value(text)}`);
  }
  return lines;
}

export function desktopEntry(program: string, texts: [string, Texts][]): string {
  const id = app.identity.identifier;
  const exec = execCommand(program);
  const actions: [string, (t: Texts) => string | undefined][] = [
    ["write", (t) => t.trayWrite],
    ["queue", (t) => t.trayQueue],
    ["quit", (t) => t.trayQuit],
  ];
  const lines = [
    "[Desktop Entry]",
    "Type=Application",
    "Version=1.4",
    ...localised("Name", texts, () => app.identity.productName),
    ...localised("GenericName", texts, (t) => t.appGenericName),
    ...localised("Comment", texts, (t) => t.appDescription),
    `Icon=${id}`,
    // %u: a link opened elsewhere reaches the program, which hands it to the running one.
    `Exec=${exec} %u`,
    // A plain path, not a command: no quoting.
    `TryExec=${value(program)}`,
    "Terminal=false",
    "Categories=Network;Office;Chat;InstantMessaging;",
    `MimeType=${app.deepLink.schemes.map((s) => `x-scheme-handler/${s};`).join("")}`,
    "StartupNotify=true",
    // The program names its windows after its identifier.
    `StartupWMClass=${id}`,
    `Actions=${actions.map(([a]) => `${a};`).join("")}`,
  ];
  // The tray's choices, for desktops without a tray: each launch hands its action to the running program.
  for (const [action, pick] of actions) {
    lines.push("", `[Desktop Action ${action}]`, ...localised("Name", texts, pick), `Exec=${exec} --${action}`);
  }
  return lines.join("\n") + "\n";
}

const xml = (text: string) =>
  text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

function xmlLocalised(tag: string, indent: string, texts: [string, Texts][], pick: (t: Texts) => string | undefined) {
  const lines = [`${indent}<${tag}>${xml(pick(en)!)}</${tag}>`];
  for (const [language, t] of texts) {
    const text = pick(t);
    if (language !== "en" && text) lines.push(`${indent}<${tag} xml:lang="${language}">${xml(text)}</${tag}>`);
  }
  return lines;
}

export function metainfo(texts: [string, Texts][], webDomain: string): string {
  const id = app.identity.identifier;
  return (
    [
      `<?xml version="1.0" encoding="UTF-8"?>`,
      `<component type="desktop-application">`,
      `  <id>${id}</id>`,
      `  <metadata_license>CC0-1.0</metadata_license>`,
      `  <project_license>LicenseRef-proprietary</project_license>`,
      `  <name>${xml(app.identity.productName)}</name>`,
      ...xmlLocalised("summary", "  ", texts, (t) => t.appSummary),
      `  <description>`,
      ...xmlLocalised("p", "    ", texts, (t) => t.appDescription),
      `  </description>`,
      `  <developer_name>${xml(app.identity.productName)}</developer_name>`,
      `  <launchable type="desktop-id">${id}.desktop</launchable>`,
      `  <url type="homepage">https://${xml(webDomain)}/</url>`,
      `  <categories>`,
      `    <category>Network</category>`,
      `    <category>Office</category>`,
      `    <category>Chat</category>`,
      `  </categories>`,
      `  <provides>`,
      `    <binary>orvanet</binary>`,
      `  </provides>`,
      `  <content_rating type="oars-1.1"/>`,
      `</component>`,
    ].join("\n") + "\n"
  );
}

// The package's own description fields (its control file's Maintainer, Homepage and Description).
export function packageFields(webDomain: string): string {
  const words = en.appDescription.split(" ");
  const lines: string[] = [];
  for (const word of words) {
    const last = lines.length - 1;
    if (last >= 0 && lines[last]!.length + 1 + word.length <= 78) lines[last] += ` ${word}`;
    else lines.push(word);
  }
  return (
    [
      `Maintainer: ${app.identity.productName} <support@${webDomain}>`,
      `Homepage: https://${webDomain}/`,
      `Description: ${en.appSummary}`,
      ...lines.map((l) => ` ${l}`),
    ].join("\n") + "\n"
  );
}

async function main() {
  const { values } = parseArgs({
    options: {
      prefix: { type: "string" },
      out: { type: "string" },
      "web-domain": { type: "string" },
      "package-fields": { type: "boolean" },
      "man-page": { type: "string" },
      copyright: { type: "boolean" },
      changelog: { type: "boolean" },
      version: { type: "string" },
      date: { type: "string" },
    },
  });
  const webDomain = values["web-domain"] ?? "orvanet.com";
  const maintainer = `${app.identity.productName} <support@${webDomain}>`;
  const version = values.version ?? app.identity.version;
  if (values["package-fields"]) {
    process.stdout.write(packageFields(webDomain));
    return;
  }
  // The manual page from the text of the program's --help, given as a file.
  if (values["man-page"]) {
    process.stdout.write(manPage(readFileSync(values["man-page"], "utf8"), version, en.appSummary));
    return;
  }
  if (values.copyright) {
    const terms = `https://app.${webDomain}/legal/terms.html`;
    const product = app.identity.productName;
    process.stdout.write(copyright(product, maintainer, `https://${webDomain}/`, terms, bundledPackages(ROOT)));
    return;
  }
  if (values.changelog) {
    process.stdout.write(
      changelog(version, maintainer, values.date ?? new Date().toUTCString().replace("GMT", "+0000")),
    );
    return;
  }
  if (!values.prefix || !values.out) throw new Error("--prefix and --out are required");
  const texts = await tables();
  // The English copy is the configuration's own description: they are one text.
  if (en.appDescription !== app.identity.description)
    throw new Error("the English description differs from app.json's");
  const id = app.identity.identifier;
  const write = (file: string, text: string) => {
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, text);
  };
  write(
    join(values.out, "share/applications", `${id}.desktop`),
    desktopEntry(join(values.prefix, "bin/orvanet"), texts),
  );
  write(join(values.out, "share/metainfo", `${id}.metainfo.xml`), metainfo(texts, webDomain));
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main().catch((e: unknown) => {
    console.error(String(e instanceof Error ? e.message : e));
    process.exit(1);
  });
}
