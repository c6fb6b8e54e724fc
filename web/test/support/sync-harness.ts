// A fake service and a wired engine for the synchronisation tests: every call lands in one event log, in order.
import { vi } from "vitest";
import { ApiError } from "../../src/core/api";
import type {
  Capabilities,
  CreateItemResult,
  OpsAnswer,
  Session,
  SyncResponse,
  WireOp,
} from "../../src/core/api/types";
import { ConnectedSync, setConnectedDeps, type ConnectedDeps } from "../../src/core/sync";
import { Store, type PendingOp, type State } from "../../src/core/state";
import type { BumpCallback, FrameCallback, LinkCallbacks } from "../../src/core/sync/socket";
import { memberState } from "./fixtures";

export const SESSION: Session = { token: "tok", companyId: "c1", personId: "me", expiresAt: "" };

type Handler<A extends unknown[], R> = (...args: A) => R | Promise<R>;

export function emptySync(cursor: number, extra: Partial<SyncResponse> = {}): SyncResponse {
  return { cursor, snapshot: false, items: [], events: [], map: null, settings: null, ...extra };
}

/** An operation of this account, due at once. */
export function op(id: string, itemId: string, extra: Partial<PendingOp> = {}): PendingOp {
  return {
    id,
    itemId,
    kind: "done",
    at: "2026-03-02T09:00:00.000Z",
    companyId: "c1",
    personId: "me",
    payload: { body: null },
    ...extra,
  };
}

export class FakeService {
  log: string[] = [];
  /** Every record handed to `save`, in order. */
  saved: State[] = [];
  cursor = 0;
  capabilities: Handler<[], Capabilities> = () => ({
    transport: "poll",
    pollIntervalMs: 15_000,
    attachments: true,
    dictation: false,
    routingMode: "deterministic",
    aiRoutingAvailable: false,
    aiMatchingPaused: false,
    itemAssistanceAvailable: false,
  });
  pull: Handler<[number], SyncResponse> = (since) => emptySync(this.cursor, { snapshot: since < 0 });
  ops: Handler<[WireOp, number | undefined], OpsAnswer> = (wire) => {
    this.cursor++;
    return { results: [{ id: wire.id, status: "applied" }], cursor: this.cursor, sync: emptySync(this.cursor) };
  };
  create: Handler<[Record<string, unknown>], CreateItemResult> = () => ({ kind: "refused", reason: "No." });
  upload: Handler<[string, Blob & { name: string }, string | undefined], unknown> = () => ({});
  receipts: Handler<[string[], string], { accepted: string[]; changed: boolean }> = (ids) => ({
    accepted: ids,
    changed: true,
  });
  save: Handler<[State], void> = () => {};
  /** The health check: whether the service answers now. */
  reachable: Handler<[], boolean> = () => true;
  live: { bump: BumpCallback; frame?: FrameCallback; link?: LinkCallbacks; closed: boolean }[] = [];
  /** Who hears a write of the record that reached the disk. */
  savedListeners = new Set<() => void>();

  /** A write by someone other than the engine (the autosave, "Try saving again") reached the disk. */
  savedElsewhere(): void {
    this.log.push("saved elsewhere");
    for (const listener of [...this.savedListeners]) listener();
  }

  deps(): Partial<ConnectedDeps> {
    return {
      capabilities: async () => {
        this.log.push("capabilities");
        return this.capabilities();
      },
      pull: async (_token, since) => {
        this.log.push(`pull ${since}`);
        return this.pull(since);
      },
      pushOps: async (_token, ops, since) => {
        this.log.push(`ops ${ops.map((o) => o.id).join(",")}`);
        return this.ops(ops[0]!, since);
      },
      createItem: async (_token, input) => {
        this.log.push(`create ${input.id}${input.clarifyingAreaId ? ` ${input.clarifyingAreaId}` : ""}`);
        return this.create(input as unknown as Record<string, unknown>);
      },
      uploadAttachment: async (_token, itemId, file, attachmentId) => {
        this.log.push(`upload ${attachmentId}`);
        return this.upload(itemId, file, attachmentId) as never;
      },
      acknowledgeReplies: async (_token, ids, kind) => {
        this.log.push(`receipts ${kind} ${ids.join(",")}`);
        return this.receipts(ids, kind);
      },
      save: async (state) => {
        this.log.push("save");
        await this.save(state);
        this.saved.push(state);
        for (const listener of [...this.savedListeners]) listener();
      },
      onSaved: (listener) => {
        this.savedListeners.add(listener);
        return () => this.savedListeners.delete(listener);
      },
      reachable: async () => {
        this.log.push("probe");
        return this.reachable();
      },
      live: () => ({
        onBump: (bump, frame, link) => {
          const entry = { bump, frame, link, closed: false };
          this.live.push(entry);
          this.log.push("live open");
          return () => {
            entry.closed = true;
          };
        },
      }),
      apiBase: () => "http://127.0.0.1:1",
      window: null,
      document: null,
    };
  }

  /** The log without the polls and saves, for tests about what was sent. */
  sent(): string[] {
    return this.log.filter((l) => /^(ops|create|upload|receipts)/.test(l));
  }
}

export const apiError = (status: number, message = `status ${status}`) => new ApiError(message, status);

export interface Harness {
  service: FakeService;
  store: Store;
  engine: ConnectedSync;
  notices: string[];
  expired: ReturnType<typeof vi.fn>;
  /** The page's window as the engine hears it ("focus", "online"). */
  page: EventTarget;
  /** Lets the clock run, with every promise settled along the way. */
  run(ms: number): Promise<void>;
}

/** An engine over a hydrated member record, with fake timers. Call `engine.start()` yourself. */
export function harness(
  state: Partial<State> = {},
  linked?: (ids: string[]) => void,
  options: { websocket?: boolean } = {},
): Harness {
  vi.useFakeTimers({ now: Date.UTC(2026, 2, 2, 9, 0, 0) });
  const service = new FakeService();
  if (options.websocket) {
    const base = service.capabilities;
    service.capabilities = () => ({ ...(base() as Capabilities), transport: "websocket" });
  }
  const store = new Store(memberState({ items: [], ...state }));
  store.connected = true;
  const page = new EventTarget();
  setConnectedDeps({ ...service.deps(), window: page });
  const notices: string[] = [];
  const expired = vi.fn();
  const engine = new ConnectedSync(store, SESSION, (text) => notices.push(text), expired, linked);
  return {
    service,
    store,
    engine,
    notices,
    expired,
    page,
    run: async (ms) => {
      await vi.advanceTimersByTimeAsync(ms);
    },
  };
}

export function teardown(h: Harness | undefined): void {
  h?.engine.stop();
  setConnectedDeps();
  vi.useRealTimers();
}
