// What the engine calls out to; tests replace any part with `setConnectedDeps`.
import { acknowledgeReplies, capabilities, createItem, pull, pushOps, reachableNow, uploadAttachment } from "../api";
import { requestBase } from "../api/config";
import { id } from "../records/ids";
import { onRecordSaved, save } from "../persist";
import type { Store } from "../state";
import type { State } from "../state/types";
import { httpTransport, type LiveTransport } from "./socket";
import { decodeFile } from "./files";

/** The part of the Store the engine reads and writes. */
export type SyncStore = Pick<Store, "get" | "set" | "subscribe" | "applyItem" | "idIndex">;

type Listenable = {
  addEventListener(type: string, listener: () => void): void;
  removeEventListener(type: string, listener: () => void): void;
};

export interface ConnectedDeps {
  now: () => number;
  setTimeout: (fn: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
  setInterval: (fn: () => void, ms: number) => unknown;
  clearInterval: (handle: unknown) => void;
  capabilities: typeof capabilities;
  createItem: typeof createItem;
  uploadAttachment: typeof uploadAttachment;
  pushOps: typeof pushOps;
  pull: typeof pull;
  acknowledgeReplies: typeof acknowledgeReplies;
  /** Whether the service answers its health check now (2.5 s bound). */
  reachable: () => Promise<boolean>;
  /** The service's origin, for the live channel. */
  apiBase: () => string;
  save: (state: State, cursor: number) => Promise<void>;
  /** Hears every write of the record that reached the disk, whoever asked for it; returns the unsubscriber. */
  onSaved: (listener: () => void) => () => void;
  live: (baseUrl: string, token: string) => LiveTransport;
  decodeFile: (payload: unknown) => Blob & { name: string };
  id: (prefix: string) => string;
  /** The page's window ("focus", "online") and document ("visibilitychange"); null where there is none. */
  window: Listenable | null;
  document: (Listenable & { visibilityState?: string }) | null;
}

function defaults(): ConnectedDeps {
  return {
    now: () => Date.now(),
    setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
    clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
    setInterval: (fn, ms) => globalThis.setInterval(fn, ms),
    clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
    capabilities,
    createItem,
    uploadAttachment,
    pushOps,
    pull,
    acknowledgeReplies,
    reachable: reachableNow,
    apiBase: requestBase,
    save,
    onSaved: onRecordSaved,
    live: httpTransport,
    decodeFile,
    id,
    window: typeof window === "undefined" ? null : window,
    document: typeof document === "undefined" ? null : document,
  };
}

let overrides: Partial<ConnectedDeps> = {};

/** Tests swap the clock, timers, service calls or saving; call with nothing to restore. */
export function setConnectedDeps(next?: Partial<ConnectedDeps>): void {
  overrides = { ...next };
}

export function connectedDeps(): ConnectedDeps {
  return { ...defaults(), ...overrides };
}
