// What a test stage needs of this machine. `make test` installs all of it (scripts/install-deps) and runs the
// desktop stage inside its throw-away desktop (scripts/desktop-session), so a stage that finds something missing
// fails before its first test, naming what and how to get it, rather than passing with its tests skipped.
import { spawnSync } from "node:child_process";
import { accessSync, constants } from "node:fs";

export interface Need {
  /** What is missing, as a person reads it. */
  what: string;
  met: () => boolean;
  /** How to get it. */
  fix: string;
}

export function runnable(path: string): boolean {
  try {
    accessSync(path, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

export function onPath(program: string): boolean {
  return spawnSync("sh", ["-c", 'command -v "$0"', program]).status === 0;
}

/** A program a Debian package installs, looked up on PATH. */
export const program = (name: string, pkg: string): Need => ({
  what: `the program ${name}`,
  met: () => onPath(name),
  fix: `install the Debian package ${pkg} (scripts/install-deps does)`,
});

/** The message of a stage that cannot run, or null when every need is met. */
export function unmetNeeds(stage: string, needs: readonly Need[]): string | null {
  const missing = needs.filter((need) => !need.met());
  if (missing.length === 0) return null;
  return [
    `The ${stage} tests cannot run on this machine; they fail rather than pass as skipped. Missing:`,
    ...missing.map((need) => `  - ${need.what}: ${need.fix}`),
  ].join("\n");
}

/** A stage's global set-up: throws, and so fails the stage, when a need is not met. */
export function requireNeeds(stage: string, needs: () => readonly Need[]): () => void {
  return () => {
    const message = unmetNeeds(stage, needs());
    if (message) throw new Error(message);
  };
}
