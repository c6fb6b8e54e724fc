// The package's documents: its copyright file in Debian's machine-readable format (the program's licence and that
// of every npm package the web client bundles, from the lock file and each package's own licence file), its
// changelog, and the manual page orvanet(1) made from the program's own --help.
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";

export interface Bundled {
  name: string;
  version: string;
  license: string;
  copyright: string[];
  text: string;
}

interface LockEntry {
  version?: string;
  license?: string;
  link?: boolean;
  dependencies?: Record<string, string>;
  optionalDependencies?: Record<string, string>;
  peerDependencies?: Record<string, string>;
  peerDependenciesMeta?: Record<string, { optional?: boolean }>;
}

// Where Node finds `name` for the package at `from`: the nearest node_modules above it.
function resolveIn(lock: Record<string, LockEntry>, from: string, name: string): string | undefined {
  let base = from;
  for (;;) {
    const key = `${base ? `${base}/` : ""}node_modules/${name}`;
    if (lock[key]) return key;
    if (!base) return undefined;
    const at = base.lastIndexOf("/node_modules/");
    base = at >= 0 ? base.slice(0, at) : "";
  }
}

/** Every npm package the web client's code can pull in: its dependencies and theirs, the project's own left out. */
export function bundledPackages(root: string): Bundled[] {
  const lock = (
    JSON.parse(readFileSync(join(root, "package-lock.json"), "utf8")) as { packages: Record<string, LockEntry> }
  ).packages;
  const found = new Map<string, LockEntry>();
  const todo: [string, LockEntry][] = [["web", lock["web"]!]];
  while (todo.length > 0) {
    const [path, entry] = todo.pop()!;
    const names = Object.keys({ ...entry.dependencies, ...entry.optionalDependencies, ...entry.peerDependencies });
    for (const name of names) {
      if (entry.peerDependenciesMeta?.[name]?.optional) continue;
      const key = resolveIn(lock, path, name);
      if (!key) throw new Error(`${path}: ${name} is not in the lock file`);
      const dependency = lock[key]!;
      if (dependency.link || found.has(key)) continue;
      found.set(key, dependency);
      todo.push([key, dependency]);
    }
  }
  return [...found]
    .map(([key, entry]) => {
      const name = key.slice(key.lastIndexOf("node_modules/") + "node_modules/".length);
      const folder = join(root, key);
      const file = existsSync(folder)
        ? readdirSync(folder).find((f) => /^(licen[cs]e|copying)(\.(md|txt))?$/i.test(f))
        : undefined;
      if (!file) throw new Error(`${name} ships no licence file`);
      const text = readFileSync(join(folder, file), "utf8").replace(/\r\n?/g, "\n").trim();
      const copyright = text
        .split("\n")
        .map((l) => l.trim())
        .filter((l) => /^copyright\s*(\(c\)|©|\d)/i.test(l))
        .map((l) => l.replace(/^copyright\s*(\(c\)|©)?\s*/i, ""));
      if (!entry.license) throw new Error(`${name} names no licence`);
      return { name, version: entry.version ?? "", license: entry.license, copyright, text };
    })
    .sort((a, b) => (a.name < b.name ? -1 : 1));
}

// A multi-line field's continuation: every line indented, empty ones as " .".
const continued = (text: string) =>
  text
    .split("\n")
    .map((l) => (l.trim() === "" ? " ." : ` ${l}`))
    .join("\n");

export function copyright(product: string, contact: string, homepage: string, terms: string, bundled: Bundled[]) {
  const paragraphs = [
    [
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
      `Upstream-Name: ${product}`,
      `Upstream-Contact: ${contact}`,
      `Source: ${homepage}`,
    ],
    ["Files: *", `Copyright: ${product}`, "License: LicenseRef-proprietary"],
  ];
  for (const p of bundled) {
    paragraphs.push([
      `Files: node_modules/${p.name}/*`,
      `Copyright: ${p.copyright.length > 0 ? p.copyright.join("\n ") : `the authors of ${p.name}`}`,
      `License: ${p.license}`,
      continued(p.text),
      `Comment: ${p.name} ${p.version}, bundled into the web client that the program embeds.`,
    ]);
  }
  paragraphs.push([
    "License: LicenseRef-proprietary",
    continued(`All rights reserved. ${product} may be used as its terms of service allow:\n${terms}`),
  ]);
  return paragraphs.map((p) => p.join("\n")).join("\n\n") + "\n";
}

export function changelog(version: string, maintainer: string, date: string): string {
  return [
    `orvanet (${version}) unstable; urgency=medium`,
    "",
    `  * Orvanet ${version}.`,
    "",
    ` -- ${maintainer}  ${date}`,
    "",
  ].join("\n");
}

// roff's own characters in running text.
const roff = (text: string) =>
  text
    .replace(/\\/g, "\\e")
    .replace(/-/g, "\\-")
    .replace(/^([.'])/gm, "\\&$1");

/**
 * The manual page of the program's --help: its usage lines as the synopsis, its first paragraph as the description,
 * and every option and variable of its lists, in the same words.
 */
export function manPage(help: string, version: string, summary: string): string {
  const sections = help.trimEnd().split(/\n\n/);
  const usage = sections[0]!.split("\n").map((l) => l.replace(/^(Usage:)?\s*/, ""));
  const lines = [
    `.TH ORVANET 1 "" "Orvanet ${version}" "User Commands"`,
    ".SH NAME",
    `orvanet \\- ${roff(summary)}`,
    ".SH SYNOPSIS",
    ".nf",
    ...usage.map(roff),
    ".fi",
    ".SH DESCRIPTION",
    roff(sections[1]!.replace(/\n/g, " ")),
  ];
  for (const section of sections.slice(2)) {
    const [heading, ...entries] = section.split("\n");
    lines.push(`.SH ${heading!.replace(/:$/, "").toUpperCase()}`);
    for (const entry of entries) {
      const m = /^\s+(\S+)\s+(.*)$/.exec(entry);
      if (!m) throw new Error(`not an entry of --help's lists: ${entry}`);
      lines.push(".TP", `.B ${roff(m[1]!)}`, roff(m[2]!));
    }
  }
  return lines.join("\n") + "\n";
}
