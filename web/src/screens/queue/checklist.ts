// The new owner's setup list, remembered per account on this device: hidden by choice, finished, or which of its
// steps that nothing in the record can tell were taken (Connections and Talks opened).
import { isRecord } from "@orvanet/shared";
import { useSyncExternalStore } from "react";

export const CHECKLIST_KEY = "orvanet.setup-checklist.v1";
export type VisitedStep = "connections" | "talks";

interface Entry {
  hidden?: boolean;
  finished?: boolean;
  visited?: VisitedStep[];
}

const listeners = new Set<() => void>();
let version = 0;

function read(): Record<string, Entry> {
  try {
    const raw = localStorage.getItem(CHECKLIST_KEY);
    const parsed: unknown = raw ? JSON.parse(raw) : {};
    return isRecord(parsed) ? (parsed as Record<string, Entry>) : {};
  } catch {
    return {};
  }
}

function entry(account: string): Entry {
  const found = read()[account];
  return typeof found === "object" && found !== null ? found : {};
}

function write(account: string, change: (entry: Entry) => Entry): void {
  const all = read();
  all[account] = change(entry(account));
  try {
    localStorage.setItem(CHECKLIST_KEY, JSON.stringify(all));
  } catch {
    // Storage refused: the list keeps its state for this page only.
    memory.set(account, all[account]!);
  }
  version++;
  for (const listener of [...listeners]) listener();
}

const memory = new Map<string, Entry>();
const current = (account: string): Entry => memory.get(account) ?? entry(account);

/** Whether the setup list still shows for this account: not hidden and not finished. */
export function showsChecklist(account: string): boolean {
  const e = current(account);
  return e.hidden !== true && e.finished !== true;
}

export function hideChecklist(account: string): void {
  write(account, (e) => ({ ...e, hidden: true }));
}

export function finishChecklist(account: string): void {
  write(account, (e) => ({ ...e, finished: true }));
}

export function visitStep(account: string, step: VisitedStep): void {
  write(account, (e) => (e.visited?.includes(step) ? e : { ...e, visited: [...(e.visited ?? []), step] }));
}

export function visitedSteps(account: string): readonly VisitedStep[] {
  const list = current(account).visited;
  return Array.isArray(list) ? list.filter((s): s is VisitedStep => s === "connections" || s === "talks") : [];
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

/** Re-renders when any account's list changes on this page. */
export function useChecklistVersion(): number {
  return useSyncExternalStore(
    subscribe,
    () => version,
    () => version,
  );
}
