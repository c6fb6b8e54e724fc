// The one in-memory state record of the page, its change path, drafts, item actions and undo.
import {
  canReadItem,
  recordRoutingExample,
  type Area,
  type Item,
  type ItemEvent,
  type Person,
  type RoutingExample,
} from "@orvanet/shared";
import { keepAsFailed, redactedFields, restrictWorkspace, scopeKeeps, scopeRedacted } from "./access-scope";
import { copy } from "../../copy";
import { id } from "../records/ids";
import { intactMentions, reconcileMentions, replyDraftKey, validReplyQuote } from "../records/items";
import { followIndex, wholeRecordHeld, type IdIndex } from "./id-index";
import { LOADED_ALWAYS, LOADED_WHEN_PRESENT, PRUNED_ENTRIES, type HydrateRecord } from "./fields";
import { prunedEntries, prunedItemRecords } from "./prune";
import { commonPayload, operationKind, refusedOp, replacesRefused } from "./operations";
import { agentRunStep, readableIndex, replyReceiptStep, visibleView, type ReadableIndex } from "./steps";
import {
  NO_PERSON,
  accountKey,
  currentPerson,
  type ComposerDraft,
  type Patch,
  type PendingOp,
  type ReplyDraft,
  type State,
  type UndoRecord,
} from "./types";

/** How long an undoable action can be taken back, and how long its operations wait. */
export const UNDO_WINDOW_MS = 5000;

export interface StoreDeps {
  /** The clock in milliseconds (tests pass a fixed one). */
  now?: () => number;
  /** Called when a change removed access metadata: the avatar cache must forget its pictures. */
  onAccessRemoved?: () => void;
  /** Keep no id index: every change and merge passes over the whole record (what the indexed paths answer to). */
  unindexed?: boolean;
}

type Listener = () => void;
type Pending = "none" | "drafts" | "all";

const carries = (patch: Patch, field: keyof State): boolean => patch[field] !== undefined;

// Fields the scope neither reads nor cuts: a change of these alone leaves a scoped record scoped.
const SCOPE_NEUTRAL: ReadonlySet<string> = new Set<keyof State>([
  "connectionStatus",
  "offlineSince",
  "outboxWaits",
  "cursor",
  "companyName",
  "companyLogoVersion",
  "seenFirstRun",
  "settings",
  "timezone",
  "notificationPreferences",
  "notificationAccount",
  "notificationReceipts",
  "queueView",
  "conversationSeen",
  "subjectOrder",
  "workView",
  "queueSort",
  "queueFocused",
  "composerDrafts",
  "profilePhotoDraft",
  "privacyCleanupPending",
  "routingMode",
  "attachmentCapability",
  "dictation",
  "aiRoutingAvailable",
  "aiMatchingPaused",
  "placements",
  "subjectSplits",
]);
const neutral = (patch: Patch): boolean => Object.keys(patch).every((field) => SCOPE_NEUTRAL.has(field));

function lay(base: State, patch: Patch): State {
  const next = { ...base } as Record<string, unknown>;
  for (const [key, value] of Object.entries(patch)) {
    if (value === undefined) delete next[key];
    else next[key] = value;
  }
  return next as unknown as State;
}

function readableItemIds(state: State): Set<string> {
  const ids = new Set<string>();
  for (const item of state.items) if (canReadItem(item, state.meId, state.people, state.areas)) ids.add(item.id);
  return ids;
}

export class Store {
  /** True while the synchronisation engine runs; local item actions then make operations. */
  connected = false;
  /** The API origin the routing examples are learnt against. */
  learningNamespace = "local";

  private state: State;
  private readonly listeners = new Set<Listener>();
  private readonly draftListeners = new Set<Listener>();
  private depth = 0;
  private waiting: Pending = "none";
  private cache: { source: State; view: State } | null = null;
  private readableIds: ReadableIndex | null = null;
  private ids: IdIndex | null = null;
  /** The record the last change scoped for a collaborator, so that the view need not scope it again. */
  private scopedState: State | null = null;
  private readonly now: () => number;
  private readonly onAccessRemoved: () => void;
  private readonly indexed: boolean;

  constructor(initial: State, deps: StoreDeps = {}) {
    this.state = initial;
    this.now = deps.now ?? (() => Date.now());
    this.onAccessRemoved = deps.onAccessRemoved ?? (() => {});
    this.indexed = deps.unindexed !== true;
  }

  /** The whole record, already scoped by the last change. */
  get = (): State => this.state;

  /** The record as views may show it; computed once per record. */
  visible = (): State => {
    if (this.cache?.source !== this.state) {
      this.readableIds = readableIndex(this.state, this.readableIds);
      const ids = this.readableIds ? this.indexOf(this.state) : null;
      this.cache = {
        source: this.state,
        view: visibleView(this.state, this.readableIds, this.scopedState === this.state, ids),
      };
    }
    return this.cache.view;
  };

  /** Where the record's items and events sit, followed from the last record asked about; null with repeated ids. */
  idIndex = (): IdIndex | null => this.indexOf(this.state);

  private indexOf(state: State): IdIndex | null {
    if (!this.indexed) return null;
    this.ids = followIndex(this.ids, state.items, state.events);
    return this.ids;
  }

  subscribe = (listener: Listener): (() => void) => {
    const entry = () => listener();
    this.listeners.add(entry);
    return () => void this.listeners.delete(entry);
  };

  subscribeDrafts = (listener: Listener): (() => void) => {
    const entry = () => listener();
    this.draftListeners.add(entry);
    return () => void this.draftListeners.delete(entry);
  };

  /** Runs a compound action so that listeners hear of it once; a throw puts the record back. */
  batch<T>(action: () => T): T {
    const before = this.state;
    this.depth++;
    try {
      return action();
    } catch (error) {
      if (this.state !== before) {
        this.state = before;
        this.cache = null;
        this.waiting = "all";
      }
      throw error;
    } finally {
      this.depth--;
      if (this.depth === 0) {
        const waiting = this.waiting;
        this.waiting = "none";
        if (waiting === "all") this.notifyAll();
        else if (waiting === "drafts") this.notifyDrafts();
      }
    }
  }

  set(patch: Patch | ((state: State) => Patch)): void {
    const prev = this.state;
    this.commit(prev, typeof patch === "function" ? patch(prev) : patch, false);
  }

  // -------------------------------------------------------------------------
  // The change path

  private commit(prev: State, patch: Patch, fromDisk: boolean): void {
    const memo: { readable?: Set<string> } = {};
    const readable = (state: State) => {
      if (!memo.readable) {
        // The index kept for the view: a change to a few items checks only those again.
        this.readableIds = readableIndex(state, this.readableIds);
        // Read only within this change: a later index takes the set over.
        memo.readable = this.readableIds?.readable ?? readableItemIds(state);
      }
      return memo.readable;
    };
    let next = lay(prev, patch);
    const scope = { restricted: false };
    next = this.scopeStep(prev, next, patch, fromDisk, readable, scope);
    const ids = (state: State) => this.indexOf(state);
    next = replyReceiptStep(next, patch, readable, ids);
    next = agentRunStep(next, patch, readable, ids);
    this.state = next;
    // The later steps touch nothing the scope reads, so the record stays scoped.
    this.scopedState = scope.restricted ? next : null;
    if (this.depth > 0) this.waiting = "all";
    else this.notifyAll();
  }

  private scopeStep(
    prev: State,
    next: State,
    patch: Patch,
    fromDisk: boolean,
    readable: (state: State) => Set<string>,
    scope: { restricted: boolean },
  ): State {
    if (!next.hydrated) return next;
    const carriesAccess =
      carries(patch, "areas") || carries(patch, "people") || (typeof patch.meId === "string" && patch.meId !== "");
    const me = currentPerson(next);
    if (!me) {
      // A record that lists people but not its own person reads nothing; keep nothing it cannot read.
      if (!carriesAccess || next.people.length === 0 || next.meId === NO_PERSON) return next;
      return this.prune(prev, next, null, readable);
    }
    if (!carriesAccess && me.membershipKind !== "collaborator") return next;
    // A record this store scoped, changed only where the scope never looks, is its own scope.
    if (this.scopedState === prev && neutral(patch)) {
      scope.restricted = true;
      return next;
    }
    // An item action or a diff that only adds to what the person reads needs no pass over the whole record. The
    // index is followed only once the check needs it: a change it refuses early should not pay for it.
    if (this.indexed && !fromDisk && !carriesAccess && this.scopedState === prev) {
      let index: IdIndex | null | undefined;
      const hasItem = (itemId: string) => (index ??= this.indexOf(next)) !== null && index.itemAt.has(itemId);
      if (scopeKeeps(prev, next, patch, SCOPE_NEUTRAL, hasItem) && index !== null) {
        scope.restricted = true;
        return this.prune(prev, next, me, readable);
      }
    }

    const scoped = restrictWorkspace(next);
    scope.restricted = me.membershipKind === "collaborator";
    if (this.accessRemoved(prev, next, scoped, patch, fromDisk)) {
      scoped.privacyCleanupPending = true;
      this.onAccessRemoved();
    }
    return this.prune(prev, scoped, currentPerson(scoped) ?? me, readable);
  }

  private accessRemoved(prev: State, raw: State, scoped: State, patch: Patch, fromDisk: boolean): boolean {
    // Fresh data in the patch was never saved, so cutting it down removes nothing from disk;
    // only what the record already held counts, unless the record itself came from disk.
    const stored = (field: keyof State) => fromDisk || !carries(patch, field);
    if (fromDisk ? scopeRedacted(raw, scoped) : redactedFields(raw, scoped).some(stored)) return true;
    if (stored("areas") && raw.areas.length !== scoped.areas.length) return true;
    if (stored("people") && raw.people.length !== scoped.people.length) return true;
    if (stored("items") && raw.items.length !== scoped.items.length) return true;
    const areaIds = new Set(scoped.areas.map((a) => a.id));
    if (prev.areas.some((a) => !areaIds.has(a.id))) return true;
    const personIds = new Set(scoped.people.map((p) => p.id));
    if (prev.people.some((p) => !personIds.has(p.id))) return true;
    const before = currentPerson(prev);
    const after = currentPerson(scoped);
    if (before?.accessVersion !== after?.accessVersion) return true;
    return before !== undefined && (before.membershipKind ?? "member") !== (after?.membershipKind ?? "member");
  }

  /** Drops what the current person may not read; their own unsent work stays, failed. */
  private prune(prev: State, state: State, me: Person | null, readableOf: (state: State) => Set<string>): State {
    const readable = me ? readableOf(state) : new Set<string>();
    const key = me ? accountKey(me.companyId, me.id) : null;
    const out: State = { ...state };

    // Where every item stays and every event names one, the lists stand as they are.
    const from = me ? this.indexOf(prev) : null;
    const index = me ? this.indexOf(state) : null;
    const whole = wholeRecordHeld(index, state.items, state.events, readable);
    out.items = whole ? state.items : state.items.filter((i) => readable.has(i.id));
    out.events = whole ? state.events : state.events.filter((e) => readable.has(e.itemId));
    const eventIds: { has(id: string): boolean } = whole ? index.eventAt : new Set(out.events.map((e) => e.id));
    if (state.notifications) out.notifications = state.notifications.filter((n) => readable.has(n.itemId));
    Object.assign(
      out,
      prunedEntries(
        state,
        key,
        (id) => readable.has(id),
        (id) => eventIds.has(id),
      ),
    );
    if (state.reactions) out.reactions = state.reactions.filter((r) => eventIds.has(r.replyEventId));
    const gone = (itemId: string) => !readable.has(itemId);
    Object.assign(out, prunedItemRecords(state, gone, me ? { companyId: me.companyId, personId: me.id } : null));
    const pending: PendingOp[] = [];
    const owner = me ?? { id: state.meId };
    for (const op of state.pending) {
      if (!readable.has(op.itemId)) {
        const kept = keepAsFailed(op, owner);
        if (kept) pending.push(kept);
        continue;
      }
      if (op.kind === "set_order") {
        const ids = op.payload?.itemIds;
        if (!Array.isArray(ids) || !ids.every((id) => typeof id === "string" && readable.has(id))) continue;
      }
      pending.push(op);
    }
    out.pending = pending;

    if (whole && from !== null && index.departedFrom === prev.items) {
      if (index.departed > 0) out.privacyCleanupPending = true;
    } else {
      const kept = new Set(out.items.map((i) => i.id));
      if (prev.items.some((i) => !kept.has(i.id))) out.privacyCleanupPending = true;
    }
    for (const [field] of PRUNED_ENTRIES) if (out[field] === undefined) delete out[field];
    return out;
  }

  private notifyAll(): void {
    for (const listener of [...this.listeners]) listener();
    this.notifyDrafts();
  }

  private notifyDrafts(): void {
    for (const listener of [...this.draftListeners]) listener();
  }

  // -------------------------------------------------------------------------
  // Drafts: every keystroke, so they skip the scope step and wake only the draft listeners.

  private publishDraft(field: "composerDrafts" | "replyDrafts", map: State[typeof field]): void {
    const prev = this.state;
    const next = lay(prev, { [field]: map });
    this.state = next;
    if (this.scopedState === prev) this.scopedState = next;
    if (this.cache?.source === prev) {
      const view = this.cache.view === prev ? next : lay(this.cache.view, { [field]: map });
      this.cache = { source: next, view };
    }
    if (this.depth > 0) {
      if (this.waiting === "none") this.waiting = "drafts";
    } else {
      this.notifyDrafts();
    }
  }

  setComposerDraft(key: string, draft: ComposerDraft | null): void {
    const drafts = this.state.composerDrafts ?? {};
    if (draft === null) {
      // Clearing can never leak a draft across accounts, so it is always allowed.
      if (!(key in drafts)) return;
      const { [key]: _removed, ...rest } = drafts;
      this.publishDraft("composerDrafts", rest);
      return;
    }
    const me = currentPerson(this.state);
    const own =
      me &&
      me.deactivatedAt == null &&
      (key.endsWith(`:${accountKey(me.companyId, me.id)}`) || key.endsWith(`:local:${me.id}`));
    if (!own) throw new Error(copy.core.draftOtherAccount);
    this.publishDraft("composerDrafts", { ...drafts, [key]: draft });
  }

  setReplyDraft(key: string, draft: ReplyDraft): void {
    const state = this.state;
    const me = currentPerson(state);
    const item = state.items.find((i) => i.id === draft.itemId);
    const allowed =
      me !== undefined &&
      me.deactivatedAt == null &&
      item !== undefined &&
      draft.personId === me.id &&
      draft.companyId === me.companyId &&
      key === replyDraftKey(me.companyId, me.id, draft.itemId) &&
      canReadItem(item, me.id, state.people, state.areas);
    if (!allowed) throw new Error(copy.core.noAccess);
    const previous = state.replyDrafts?.[key];
    const mentions =
      draft.mentions !== undefined
        ? intactMentions(draft.body, draft.mentions)
        : previous
          ? reconcileMentions(previous.body, draft.body, previous.mentions)
          : [];
    const quote = validReplyQuote("quote" in draft ? draft.quote : previous?.quote);
    const stored: ReplyDraft = {
      quote,
      mentions,
      itemId: draft.itemId,
      companyId: draft.companyId,
      personId: draft.personId,
      body: draft.body,
      files: draft.files,
    };
    this.publishDraft("replyDrafts", { ...(state.replyDrafts ?? {}), [key]: stored });
  }

  // -------------------------------------------------------------------------
  // Item actions and undo

  /**
   * Takes the result of an item rule: the item after the action and the events it made.
   * With an undo label the action can be taken back for five seconds.
   */
  applyItem(next: Item, events: readonly ItemEvent[], undoLabel: string | null = null, local = true): void {
    const state = this.state;
    const previous = state.items.find((i) => i.id === next.id);
    const explicitChoice =
      !this.connected &&
      next.areaId != null &&
      events.some((e) => e.kind === "reassigned" && e.data?.explicitSubjectChoice === true);
    const withdrawal = events.some((e) => e.kind === "closed" && e.data?.withdrawn === true);
    const scope = this.learningScope(next.companyId);
    const learning = state.routingLearning ?? [];
    const ofItem = (e: RoutingExample) => e.companyId === scope && e.sourceId === next.id;
    const restoreExamples = learning.filter(ofItem);
    const now = this.now();

    const patch: Patch = {};
    if (withdrawal && restoreExamples.length > 0) patch.routingLearning = learning.filter((e) => !ofItem(e));
    if (previous) patch.items = state.items.map((i) => (i.id === next.id ? next : i));
    if (events.length > 0) patch.events = [...state.events, ...events];
    if (local && this.connected) {
      const ops: PendingOp[] = [];
      for (const event of events) {
        const kind = operationKind(event);
        if (!kind) continue;
        // A system event taken on this device is still this person's action to send.
        const actor = event.actorId ?? (state.meId !== NO_PERSON ? state.meId : undefined);
        const draft =
          kind === "reply" && actor ? state.replyDrafts?.[replyDraftKey(next.companyId, actor, next.id)] : undefined;
        ops.push({
          id: id("op"),
          itemId: next.id,
          kind,
          at: event.createdAt,
          localEventId: event.id,
          companyId: next.companyId,
          ...(actor !== undefined ? { personId: actor } : {}),
          payload: commonPayload(kind, event, next, draft),
          readyAt: undoLabel !== null ? now + UNDO_WINDOW_MS : now,
        });
      }
      if (ops.length > 0) {
        // The same action again takes the place of its refused forerunner on this item, instead of queueing
        // behind it for good; the forerunner's local event goes with it.
        const kinds = new Set(ops.map((op) => op.kind));
        const replaced = state.pending.filter(
          (op) => op.itemId === next.id && refusedOp(op) && kinds.has(op.kind) && replacesRefused(op.kind),
        );
        const gone = new Set(replaced.map((op) => op.id));
        const goneEvents = new Set(replaced.flatMap((op) => (op.localEventId ? [op.localEventId] : [])));
        patch.pending = [...(gone.size > 0 ? state.pending.filter((op) => !gone.has(op.id)) : state.pending), ...ops];
        if (goneEvents.size > 0) patch.events = (patch.events ?? state.events).filter((e) => !goneEvents.has(e.id));
      }
    }
    if (undoLabel !== null && previous) {
      const record: UndoRecord = {
        label: undoLabel,
        itemId: next.id,
        restore: previous,
        expiresAt: now + UNDO_WINDOW_MS,
        eventIds: events.map((e) => e.id),
      };
      if (explicitChoice || withdrawal) {
        record.learningRestore = restoreExamples;
        record.learningScope = scope;
      }
      patch.undo = record;
    } else if (state.undo && state.undo.itemId === next.id) {
      // A later action on the same item: undoing the earlier one would restore a stale item
      // and leave this action's events and operations behind.
      patch.undo = null;
    }
    this.set(patch);
    if (explicitChoice) this.learnSubject(next, next.areaId!, next.updatedAt);
  }

  /** Takes back the undoable action while its window is open; afterwards does nothing. */
  undo(): void {
    const record = this.state.undo;
    if (!record || this.now() >= record.expiresAt) return;
    const state = this.state;
    const eventIds = new Set(record.eventIds);
    const patch: Patch = {
      items: state.items.map((i) => (i.id === record.itemId ? record.restore : i)),
      pending: state.pending.filter((op) => op.localEventId === undefined || !eventIds.has(op.localEventId)),
      events: state.events.filter((e) => !eventIds.has(e.id)),
      undo: null,
    };
    if (record.learningRestore !== undefined && record.learningScope !== undefined) {
      const scope = record.learningScope;
      patch.routingLearning = [
        ...(state.routingLearning ?? []).filter((e) => !(e.companyId === scope && e.sourceId === record.itemId)),
        ...record.learningRestore,
      ];
    }
    this.set(patch);
  }

  /** Appends a new item with its events (the Box's send path). */
  addItem(item: Item, events: readonly ItemEvent[]): void {
    this.set({ items: [...this.state.items, item], events: [...this.state.events, ...events] });
  }

  // -------------------------------------------------------------------------
  // Loading from disk

  /** Merges the record loaded from disk, once, at start. */
  hydrate(disk: HydrateRecord): void {
    const memory = this.state;
    let items: Item[];
    // At start the memory holds nothing yet: the lists from disk stand as they are.
    if (memory.items.length === 0) items = disk.items.slice();
    else {
      const memoryItems = new Map(memory.items.map((i) => [i.id, i]));
      const diskItemIds = new Set<string>();
      items = [];
      for (const stored of disk.items) {
        diskItemIds.add(stored.id);
        const live = memoryItems.get(stored.id);
        items.push(live && live.version > stored.version ? live : stored);
      }
      for (const live of memory.items) if (!diskItemIds.has(live.id)) items.push(live);
    }

    let events: ItemEvent[];
    if (memory.events.length === 0) events = disk.events.slice();
    else {
      const memoryEventIds = new Set(memory.events.map((e) => e.id));
      events = [...disk.events.filter((e) => !memoryEventIds.has(e.id)), ...memory.events];
    }

    // Work taken before the load finished is kept behind the saved list, never dropped.
    const diskOpIds = new Set(disk.pending.map((op) => op.id));
    const pending = [...disk.pending, ...memory.pending.filter((op) => !diskOpIds.has(op.id))];

    const diskCursor = typeof disk.cursor === "number" && Number.isFinite(disk.cursor) ? disk.cursor : 0;
    const patch: Record<string, unknown> = { items, events, pending, cursor: Math.max(memory.cursor, diskCursor) };
    for (const field of LOADED_WHEN_PRESENT) patch[field] = disk[field] !== undefined ? disk[field] : memory[field];
    for (const field of LOADED_ALWAYS) patch[field] = disk[field];
    patch.replyDrafts = disk.replyDrafts
      ? Object.fromEntries(
          Object.entries(disk.replyDrafts).map(([key, draft]) => [
            key,
            { ...draft, mentions: intactMentions(typeof draft.body === "string" ? draft.body : "", draft.mentions) },
          ]),
        )
      : undefined;
    patch.companyName = memory.companyName ?? (typeof disk.companyName === "string" ? disk.companyName : null);
    patch.seenFirstRun = memory.seenFirstRun || disk.seenFirstRun === true;
    patch.areas = memory.areas.length > 0 ? memory.areas : disk.areas;
    patch.people = memory.people.length > 0 ? memory.people : disk.people;
    patch.hydrated = true;
    this.commit(memory, patch as Patch, true);
  }

  /** Marks the store hydrated when there was nothing on disk. */
  markHydrated(): void {
    this.set({ hydrated: true });
  }

  /** The serverless company setup: a company with people and subjects and no work yet. */
  setUpCompany(companyName: string, timezone: string, people: Person[], areas: Area[]): void {
    this.set({ companyName, timezone, people, areas, items: [], events: [] });
  }

  person(personId: string | null | undefined): Person | undefined {
    return personId == null ? undefined : this.visible().people.find((p) => p.id === personId);
  }

  area(areaId: string | null | undefined): Area | undefined {
    return areaId == null ? undefined : this.visible().areas.find((a) => a.id === areaId);
  }

  // -------------------------------------------------------------------------
  // Routing examples

  learningScope(companyId: string): string {
    return `${this.learningNamespace}:${companyId}`;
  }

  /** The company's learnt examples that still describe live, public work of an active sender. */
  examplesForRouting(companyId: string): RoutingExample[] {
    const state = this.state;
    const scope = this.learningScope(companyId);
    const items = new Map(state.items.filter((i) => i.companyId === companyId).map((i) => [i.id, i]));
    const senders = new Set(
      state.people.filter((p) => p.companyId === companyId && p.deactivatedAt == null).map((p) => p.id),
    );
    const withdrawn = new Set(
      state.events.filter((e) => e.kind === "closed" && e.data?.withdrawn === true).map((e) => e.itemId),
    );
    return (state.routingLearning ?? []).filter((example) => {
      if (example.companyId !== scope) return false;
      const item = items.get(example.sourceId);
      return (
        item !== undefined &&
        item.visibility !== "private" &&
        item.areaId === example.areaId &&
        senders.has(item.senderId) &&
        !withdrawn.has(item.id)
      );
    });
  }

  /** Learns that the item belongs to the subject, where a person chose it without a service. */
  learnSubject(item: Item, areaId: string, at: string): void {
    const state = this.state;
    const area = state.areas.find((a) => a.id === areaId);
    if (!area || area.catchAll) return;
    if (item.visibility === "private" || this.connected) return;
    const stored = state.items.find((i) => i.id === item.id);
    if (!stored || stored.areaId !== areaId) return;
    const member = state.people.some(
      (p) => p.id === state.meId && p.companyId === item.companyId && p.deactivatedAt == null,
    );
    if (!member || area.archivedAt != null || area.companyId !== item.companyId) return;
    const example: RoutingExample = {
      sourceId: item.id,
      companyId: this.learningScope(item.companyId),
      body: item.body,
      areaId,
      updatedAt: at,
    };
    this.set({ routingLearning: recordRoutingExample(state.routingLearning ?? [], example, at) });
  }
}
