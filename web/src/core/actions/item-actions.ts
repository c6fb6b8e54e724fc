// The controller's send path and item actions: a request from the Box becomes a held item with a pending create
// at once, and every item action is a rule of the item state machine applied to the store.
import {
  areaOwners,
  canClaimItem,
  canReadArea,
  claim,
  formatInstant,
  inferDueAt,
  markDone,
  parseInstant,
  reassign,
  reopen,
  reply,
  snooze,
  transferOwner,
  trimText,
  wakeNow,
  withdraw,
  type ActionContext,
  type Area,
  type Item,
  type ItemEvent,
  type Person,
  type Result,
  type Visibility,
} from "@orvanet/shared";
import { copy } from "../../copy";
import { trackFunnel } from "../api/funnel";
import { save, saveDraftSoon, assertAttachmentsFit } from "../persist";
import { id as clientId } from "../records/ids";
import type { DueChoice } from "../records/items";
import { DELIVER_THRESHOLD, leafSubjects, route } from "../records/subjects";
import type { Store } from "../state";
import type { ComposerDraft, DraftFile, PendingOp, State, StoredFile } from "../state";
import { attentionEntries, type AttentionEntry } from "./attention";
import { dueIsAhead, explicitDue } from "./due";
import { journeyChoices, type JourneyChoices } from "./journey";
import { accountKey, draftAccountKey } from "../records/accounts";
import type { CreatePayload } from "../api/types";

/** What the Box shows for a request: saving, accepted, routed, a subject question or held. */
export type RouteOutcome =
  | { kind: "saving"; itemId?: string }
  | { kind: "accepted"; arrivesAt: string | null; itemId?: string }
  | { kind: "routed"; ownerName: string; areaName: string; arrivesAt: string | null; self: boolean; itemId?: string }
  | { kind: "clarify"; question: string; options: { label: string; areaId: string }[]; itemId?: string }
  | { kind: "held"; itemId?: string };

/** The Box's submission: what shows at once, and the outcome once the record is saved. */
export interface Submission {
  accepted: RouteOutcome;
  settled: Promise<RouteOutcome>;
}

export interface Reroute {
  ownerId: string;
  areaId: string;
  why: string;
}

export interface ItemActionsDeps {
  store: Store;
  session: { companyId: string; personId: string };
  /** The API origin: the first part of the draft account. */
  apiOrigin: string;
  /** The controller's clock (ISO text, refreshed every 30 s); every stamp of an action uses it. */
  now: () => string;
  /** The running clock; only reopening reads it. */
  currentTime?: () => string;
  /** Saves the whole record at once. */
  saveRecord?: () => Promise<void>;
  /** Schedules the short draft save. */
  saveDraftSoon?: () => Promise<void>;
  /** Throws when keeping these file bytes would make the record too large to store. */
  assertAttachmentsFit?: (state: State, files: readonly { base64: string }[]) => void;
  newId?: (prefix: string) => string;
  /** The transient notice. */
  notice?: (text: string) => void;
  openBox?: () => void;
  /** Closes the conversation page when it shows this item. */
  closeItemPage?: (itemId: string) => void;
  /** Closes the "Not mine" sheet and the snooze sheet. */
  closeSheet?: () => void;
  openItem?: (itemId: string) => void;
  startJourney?: (itemId: string) => void;
  /** The first-request flag of a company's new owner. */
  firstRequest?: () => boolean;
  /** The first-request example texts the Box offered. */
  firstExamples?: () => readonly string[];
  rememberFirstJourney?: (itemId: string) => void;
  trackFunnel?: (step: string, detail: Record<string, unknown>) => void;
}

export interface ItemActions {
  readonly draftAccount: string;
  detailContext(clock?: string): ActionContext;
  explicitDue(choice: DueChoice, now?: string): string | null;
  create(
    body: string,
    urgent: boolean,
    areaId?: string | null,
    due?: DueChoice,
    existingItemId?: string,
    visibility?: Visibility,
  ): RouteOutcome;
  onSubmit(
    body: string,
    urgent: boolean,
    files: readonly DraftFile[],
    due: DueChoice,
    visibility: Visibility,
  ): Submission;
  onAnswer(areaId: string): Promise<RouteOutcome>;
  attachItemFiles(item: Item, files: readonly DraftFile[]): void;
  saveDraft(draft: ComposerDraft | null, immediate?: boolean): Promise<void>;
  prepareWorkDraft(text: string): void;
  claimItem(item: Item): void;
  notMine(item: Item, areaId: string | null): void;
  applyDetail(result: Result, close?: boolean): boolean;
  chooseItemSubject(item: Item, areaId: string, suggested?: boolean): Promise<void>;
  moveItemSubject(item: Item, areaId: string, suggested?: boolean): void;
  journeyChoices(itemId: string): JourneyChoices | null;
  setDesignHidden(itemId: string, hidden: boolean): Promise<void>;
  reroute(item: Item, excluding: string | null): Reroute | null;
  // The conversation page's actions
  reply(item: Item, body: string, attachmentIds?: readonly string[], mentionedPersonIds?: readonly string[]): boolean;
  markDone(item: Item, outcome: string | null): boolean;
  withdraw(item: Item): boolean;
  reopen(item: Item, reason: string): boolean;
  snooze(item: Item, until: string, reason: string, undoable?: boolean): boolean;
  wake(item: Item, undoable?: boolean): boolean;
  give(item: Item, personId: string): boolean;
  giveChoices(item: Item): Person[];
  notMineChoices(item: Item): Area[];
  // Operations needing attention
  attention(): AttentionEntry[];
  retryOperation(opId: string): void;
  reviewOperation(opId: string): void;
  /** Gives up a failed operation: it and its local event go, and the item shows the service's copy again. */
  discardOperation(opId: string): void;
  // The receipt's item and the held Box answer
  submittedItemId(): string | null;
  setSubmittedItemId(itemId: string | null): void;
  pendingBody(): string | null;
  setPendingBody(body: string | null): void;
  subscribe(listener: () => void): () => void;
}

const nothing = (): void => {};

function withoutKeys<T extends object, K extends keyof T>(value: T, ...keys: K[]): Omit<T, K> {
  const out = { ...value };
  for (const key of keys) delete out[key];
  return out;
}

/** The active subjects of a company: live, with a primary owner who is an active person. */
export function activeSubjects(state: Pick<State, "areas" | "people">, companyId: string): Area[] {
  const active = activePeopleIds(state, companyId);
  return state.areas.filter(
    (a) => a.companyId === companyId && a.archivedAt == null && a.ownerId != null && active.has(a.ownerId),
  );
}

function activePeopleIds(state: Pick<State, "people">, companyId: string): Set<string> {
  const ids = new Set<string>();
  for (const p of state.people) if (p.companyId === companyId && p.deactivatedAt == null) ids.add(p.id);
  return ids;
}

// Leaves judged against the whole tree: a parent does not become a leaf because its children were left out.
function rankable(state: State, companyId: string, keep: (area: Area) => boolean): Area[] {
  return leafSubjects(state.areas.filter((a) => a.companyId === companyId)).filter(keep);
}

export function createItemActions(deps: ItemActionsDeps): ItemActions {
  const { store, session } = deps;
  const meId = session.personId;
  const companyId = session.companyId;
  const account = accountKey(companyId, meId);
  const draftAccount = draftAccountKey(deps.apiOrigin, companyId, meId);
  const newId = deps.newId ?? clientId;
  const notice = deps.notice ?? nothing;
  const closeItemPage = deps.closeItemPage ?? nothing;
  const closeSheet = deps.closeSheet ?? nothing;
  const getState = () => store.get();
  const saveRecord = deps.saveRecord ?? (() => save(store.get(), store.get().cursor));
  const saveSoon = deps.saveDraftSoon ?? (() => saveDraftSoon(getState));
  const fits = deps.assertAttachmentsFit ?? assertAttachmentsFit;
  const currentTime = deps.currentTime ?? (() => new Date().toISOString());

  let submitted: string | null = null;
  let heldBody: string | null = null;
  const listeners = new Set<() => void>();
  const tell = () => {
    for (const listener of [...listeners]) listener();
  };

  const me = (state: State = store.get()): Person | undefined =>
    state.people.find((p) => p.id === meId && p.companyId === companyId && p.deactivatedAt == null);

  const detailContext = (clock: string = deps.now()): ActionContext => ({
    actorId: meId,
    companyMember: me() !== undefined,
    clock: { now: () => clock },
    eventId: () => newId("e"),
  });

  const currentItem = (item: Item): Item | undefined => store.get().items.find((i) => i.id === item.id);
  const nameOf = (state: State) => (personId: string) => state.people.find((p) => p.id === personId)?.name ?? null;

  // A closing change is undoable for a few seconds; its undo bar says what happened ("Done." unless told).
  const applyDetail = (result: Result, close = false, label: string = copy.done.undo): boolean => {
    if (!result.ok) {
      notice(result.reason);
      return false;
    }
    store.applyItem(result.item, result.events, close ? label : null);
    if (close) closeItemPage(result.item.id);
    return true;
  };

  // Only a reassign made by a subject choice is replaced: one made by "Not mine" belongs to an undoable action,
  // and replacing it would let that undo take the move away.
  const upsertReassign = (itemId: string, areaId: string, suggested: boolean): void => {
    store.set((state) => {
      const payload: Record<string, unknown> = suggested ? { areaId, suggested: true } : { areaId };
      const index = state.pending.findIndex(
        (op) => op.itemId === itemId && op.kind === "reassign" && op.localEventId === undefined && !op.acknowledged,
      );
      if (index >= 0) {
        const pending = [...state.pending];
        pending[index] = { ...withoutKeys(pending[index]!, "error"), payload };
        return { pending };
      }
      const op: PendingOp = {
        id: newId("op"),
        itemId,
        kind: "reassign",
        at: deps.now(),
        companyId,
        personId: meId,
        payload,
      };
      return { pending: [...state.pending, op] };
    });
  };

  const explicit = (choice: DueChoice, now: string = deps.now()) => explicitDue(choice, now, store.get().timezone);

  const create: ItemActions["create"] = (
    body,
    urgent,
    areaId = null,
    due = "auto",
    _existing,
    visibility = "public",
  ) => {
    const state = store.get();
    const now = deps.now();
    const nowMs = parseInstant(now) ?? Date.now();
    const tz = state.timezone;
    const active = activeSubjects(state, companyId);
    const chosen = areaId != null ? active.find((a) => a.id === areaId) : undefined;
    if (areaId != null && !chosen) throw new Error(copy.shell.subjectGoneChoose);
    const dueAt = explicit(due, now);
    // One rule for every chosen date: it must lie ahead, as a changed date must.
    if (dueAt !== null && !dueIsAhead(dueAt, now)) throw new Error(copy.box.dueInPast);

    const activeIds = new Set(active.map((a) => a.id));
    const ranked = route(
      body,
      rankable(state, companyId, (a) => activeIds.has(a.id)),
      nameOf(state),
      {
        companyId: store.learningScope(companyId),
        examples: store.examplesForRouting(companyId),
        now,
      },
    );
    let explanation = ranked.explanation;
    let confidence = ranked.confidence;
    if (chosen) {
      const owner = (chosen.ownerId && nameOf(state)(chosen.ownerId)) || copy.shell.someone;
      explanation = copy.shell.owns(owner, chosen.name);
      confidence = 1;
    }

    const itemId = newId("i");
    const item: Item = {
      id: itemId,
      companyId,
      visibility,
      type: ranked.type,
      body,
      senderId: meId,
      ownerId: null,
      eligibleOwnerIds: [],
      claimedAt: null,
      areaId: null,
      fallbackOwnerId: null,
      state: "needs_routing",
      dueAt: dueAt ?? formatInstant(inferDueAt(ranked.type, nowMs, tz)),
      dueIsInferred: dueAt === null,
      urgent,
      deliverAt: now,
      deliveredAt: now,
      closedAt: null,
      outcome: null,
      snoozedUntil: null,
      hasSnoozed: false,
      hasReopened: false,
      routingId: newId("r"),
      watcherIds: [],
      version: 1,
      createdAt: now,
      updatedAt: now,
    };
    // This device's guess at the subject, named until the service's own account of the sending replaces it (the
    // created event names it, so that the two leave together); with no subject guessed, no line says one matched.
    const guessedAreaId = chosen?.id ?? ranked.areaId;
    const guess: ItemEvent | null =
      guessedAreaId === null
        ? null
        : {
            id: newId("e"),
            itemId,
            actorId: null,
            kind: "routed",
            body: explanation,
            data: { confidence, areaId: guessedAreaId },
            createdAt: now,
          };
    const created: ItemEvent = {
      id: newId("e"),
      itemId,
      actorId: meId,
      kind: "created",
      body: null,
      data: guess ? { routingGuessId: guess.id } : {},
      createdAt: now,
    };
    const events: ItemEvent[] = guess ? [created, guess] : [created];
    const payload: CreatePayload = { visibility, body, urgent, clarifyingAreaId: null };
    if (dueAt !== null) payload.dueAt = dueAt;
    const op: PendingOp = { id: newId("op"), itemId, kind: "create", at: now, companyId, personId: meId, payload };
    store.batch(() => {
      store.addItem(item, events);
      store.set((s) => ({ pending: [...s.pending, op] }));
    });
    if (heldBody !== null) {
      heldBody = null;
      tell();
    }
    return { kind: "accepted", arrivesAt: null, itemId };
  };

  const attachItemFiles = (item: Item, files: readonly DraftFile[]): void => {
    if (files.length === 0) return;
    const at = deps.now();
    store.set((state) => {
      const stored = state.localFiles ?? [];
      const storedIds = new Set(stored.map((f) => f.id));
      const opIds = new Set(state.pending.map((op) => op.id));
      const added: StoredFile[] = [];
      const ops: PendingOp[] = [];
      for (const file of files) {
        const record: StoredFile = {
          id: file.id ?? newId("att"),
          itemId: item.id,
          companyId: item.companyId,
          filename: file.filename,
          contentType: file.contentType,
          base64: file.base64,
        };
        if (!storedIds.has(record.id)) {
          storedIds.add(record.id);
          added.push(record);
        }
        if (!opIds.has(record.id)) {
          opIds.add(record.id);
          ops.push({
            id: record.id,
            itemId: item.id,
            kind: "attachment",
            at,
            companyId,
            personId: meId,
            payload: { ...record },
          });
        }
      }
      const patch: Partial<State> = {};
      if (added.length > 0) patch.localFiles = [...stored, ...added];
      if (ops.length > 0) patch.pending = [...state.pending, ...ops];
      return patch;
    });
  };

  // The bytes a draft brings that the stored draft does not hold yet.
  const newFileBytes = (draft: ComposerDraft): DraftFile[] => {
    const before = store.get().composerDrafts?.[draftAccount]?.files ?? [];
    return draft.files.filter((f) => f.base64 !== "" && !before.some((b) => b.base64 === f.base64));
  };

  const saveDraft = (draft: ComposerDraft | null, immediate = false): Promise<void> => {
    if (draft !== null) {
      const added = newFileBytes(draft);
      // Refused before anything is stored: a record too large to keep would make every later save fail.
      if (added.length > 0) fits(store.get(), added);
    }
    store.setComposerDraft(draftAccount, draft);
    return draft === null || immediate ? saveRecord() : saveSoon();
  };

  const onSubmit: ItemActions["onSubmit"] = (body, urgent, files, due, visibility) => {
    if (submitted !== null) {
      submitted = null;
      tell();
    }
    if (files.length > 0) fits(store.get(), files);
    const outcome = store.batch(() => {
      const made = create(body, urgent, null, due, undefined, visibility);
      const item = store.get().items.find((i) => i.id === made.itemId);
      if (item && files.length > 0) attachItemFiles(item, files);
      return made;
    });
    const itemId = outcome.itemId!;
    if (deps.firstRequest?.() === true) {
      deps.rememberFirstJourney?.(itemId);
      const text = trimText(body);
      (deps.trackFunnel ?? trackFunnel)("first_request_sent", {
        example: (deps.firstExamples?.() ?? []).some((e) => trimText(e) === text),
      });
    }
    submitted = itemId;
    tell();
    const settled = saveDraft(null).then(() => outcome);
    settled.then(() => {
      if (store.get().items.some((i) => i.id === itemId)) deps.startJourney?.(itemId);
    }, nothing);
    return { accepted: { kind: "saving", itemId }, settled };
  };

  const claimItem = (item: Item): void => {
    const state = store.get();
    const current = state.items.find((i) => i.id === item.id);
    if (!current || !me(state) || !canClaimItem(current, meId)) return;
    const existing = state.pending.find((op) => op.itemId === current.id && op.kind === "claim");
    if (existing && existing.error === undefined) return;
    const result = claim(current, detailContext());
    if (!result.ok) return;
    // The service counts the version; the local copy keeps the one it knows.
    const claimed: Item = { ...result.item, version: current.version };
    store.set((s) => ({
      items: s.items.map((i) => (i.id === current.id ? claimed : i)),
      pending: existing
        ? s.pending.map((op) => (op.id === existing.id ? { ...withoutKeys(op, "error"), claimBase: current } : op))
        : [
            ...s.pending,
            {
              id: newId("op"),
              itemId: current.id,
              kind: "claim",
              at: deps.now(),
              companyId,
              personId: meId,
              payload: {},
              claimBase: current,
            },
          ],
    }));
  };

  const notMine = (item: Item, areaId: string | null): void => {
    closeSheet();
    const state = store.get();
    const current = state.items.find((i) => i.id === item.id) ?? item;
    const area = areaId != null ? state.areas.find((a) => a.id === areaId && a.archivedAt == null) : undefined;
    const now = deps.now();
    const ctx = detailContext(now);
    if (!area) {
      applyDetail(reassign(current, null, now, ctx), true, copy.done.sentBack);
      return;
    }
    const active = activePeopleIds(state, current.companyId);
    const owners = areaOwners(area).filter((p) => p !== meId && active.has(p));
    const single = owners.length === 1 ? owners[0]! : null;
    const result = reassign({ ...current, areaId: area.id }, owners[0] ?? null, now, ctx);
    if (!result.ok) {
      applyDetail(result);
      return;
    }
    const next: Item = {
      ...result.item,
      areaId: area.id,
      eligibleOwnerIds: owners,
      ownerId: single,
      claimedAt: single ? now : null,
    };
    // What is sent says what the screen shows: the owner only when there is exactly one, and always the subject.
    const events = result.events.map((e) => ({
      ...e,
      data: { ...e.data, to: single, suggested: single !== null, explicitSubjectChoice: true, areaId: area.id },
    }));
    const eventIds = new Set(events.map((e) => e.id));
    const to = (single && nameOf(state)(single)) || area.name;
    store.batch(() => {
      store.applyItem(next, events, copy.done.sentTo(to));
      store.set((s) => ({
        pending: s.pending.map((op) =>
          op.localEventId !== undefined && eventIds.has(op.localEventId) && op.kind === "reassign"
            ? { ...op, payload: { ...op.payload, areaId: area.id, toOwnerId: single } }
            : op,
        ),
      }));
    });
    closeItemPage(next.id);
  };

  const chooseItemSubject = (item: Item, areaId: string, suggested = false): Promise<void> => {
    const state = store.get();
    const current = state.items.find((i) => i.id === item.id);
    if (
      !current ||
      current.senderId !== meId ||
      (current.state !== "needs_routing" && current.state !== "clarifying")
    ) {
      return Promise.reject(new Error(copy.shell.senderOnlyChoose));
    }
    const area = state.areas.find((a) => a.id === areaId && a.companyId === current.companyId && a.archivedAt == null);
    if (!area) return Promise.reject(new Error(copy.shell.subjectGone));
    const create = state.pending.find((op) => op.itemId === current.id && op.kind === "create");
    if (create) {
      const next: PendingOp = create.clarification
        ? { ...withoutKeys(create, "error", "clarification"), payload: { ...create.payload, clarifyingAreaId: areaId } }
        : { ...withoutKeys(create, "error"), routeAfterCreate: areaId };
      store.set((s) => ({ pending: s.pending.map((op) => (op.id === create.id ? next : op)) }));
    } else {
      upsertReassign(current.id, areaId, suggested);
    }
    return saveRecord();
  };

  const moveItemSubject = (item: Item, areaId: string, suggested = false): void => {
    const area = store.get().areas.find((a) => a.id === areaId && a.archivedAt == null);
    if (!area) {
      notice(copy.shell.subjectGone);
      return;
    }
    upsertReassign(item.id, areaId, suggested);
    // The save status shows a failure.
    saveRecord().catch(nothing);
    if (!suggested) closeItemPage(item.id);
    notice(copy.shell.moveRequested(area.name));
  };

  const setDesignHidden = async (itemId: string, hidden: boolean): Promise<void> => {
    const before = store.get().hiddenItemIds?.[account] ?? [];
    const wasHidden = before.includes(itemId);
    const list = hidden ? (wasHidden ? before : [...before, itemId]) : before.filter((x) => x !== itemId);
    store.set((s) => ({ hiddenItemIds: { ...(s.hiddenItemIds ?? {}), [account]: list } }));
    const sameAccount = () => store.get().meId === meId;
    try {
      await saveRecord();
    } catch {
      if (!sameAccount()) return;
      // Only this id goes back: a hide or restore of another item meanwhile stays.
      store.set((s) => {
        const now = s.hiddenItemIds?.[account] ?? [];
        const without = now.filter((x) => x !== itemId);
        return {
          hiddenItemIds: { ...(s.hiddenItemIds ?? {}), [account]: wasHidden ? [...without, itemId] : without },
        };
      });
      notice(copy.shell.hidePrefFailed);
      return;
    }
    if (!sameAccount()) return;
    if (hidden) closeItemPage(itemId);
    notice(hidden ? copy.shell.hiddenOnDevice : copy.shell.conversationRestored);
  };

  const reroute = (item: Item, excluding: string | null): Reroute | null => {
    const state = store.get();
    const active = activePeopleIds(state, item.companyId);
    // A subject whose owner has left cannot take the work.
    const candidates = rankable(
      state,
      item.companyId,
      (a) => a.ownerId !== excluding && (a.ownerId == null || active.has(a.ownerId)),
    );
    if (candidates.length === 0) return null;
    const ranked = route(item.body, candidates, nameOf(state), {
      companyId: store.learningScope(item.companyId),
      examples: store.examplesForRouting(item.companyId),
      now: deps.now(),
    });
    if (ranked.areaId === null || ranked.confidence < DELIVER_THRESHOLD) return null;
    const area = candidates.find((a) => a.id === ranked.areaId);
    if (!area || area.ownerId == null) return null;
    return { ownerId: area.ownerId, areaId: area.id, why: ranked.explanation };
  };

  const giveChoices = (item: Item): Person[] => {
    const view = store.visible();
    const current = view.items.find((i) => i.id === item.id) ?? item;
    const area = view.areas.find((a) => a.id === current.areaId);
    if (!area) return [];
    const owners = new Set(areaOwners(area));
    return view.people.filter(
      (p) =>
        owners.has(p.id) &&
        p.companyId === current.companyId &&
        p.deactivatedAt == null &&
        (p.membershipKind !== "collaborator" || canReadArea(area, p)),
    );
  };

  const notMineChoices = (item: Item): Area[] => {
    const view = store.visible();
    return view.areas.filter(
      (a) =>
        a.companyId === item.companyId &&
        a.archivedAt == null &&
        a.id !== item.areaId &&
        areaOwners(a).some((p) => p !== meId && view.people.some((x) => x.id === p && x.deactivatedAt == null)),
    );
  };

  // A refusal by the version guard: the operation names a version the service's copy has moved past.
  const staleGuard = (op: PendingOp): boolean =>
    typeof op.payload?.expectedVersion === "number" &&
    op.serviceItem !== undefined &&
    op.serviceItem.version !== op.payload.expectedVersion;

  // Sent again as it was, or, once the changed item has been seen, against its current version.
  const retried = (op: PendingOp): PendingOp => {
    const rest = withoutKeys(op, "error", "refused", "reviewedVersion");
    if (!staleGuard(op)) return rest;
    return { ...rest, payload: { ...op.payload, expectedVersion: op.serviceItem!.version } };
  };

  const reviewOperation = (opId: string): void => {
    // Looking is not deciding: the failed operation, its local event and its "Try again" stay as they are.
    const op = store.get().pending.find((o) => o.id === opId);
    if (!op) return;
    const seen = op.serviceItem?.version;
    if (seen !== undefined && op.reviewedVersion !== seen) {
      store.set((s) => ({ pending: s.pending.map((o) => (o.id === opId ? { ...o, reviewedVersion: seen } : o)) }));
    }
    deps.openItem?.(op.itemId);
  };

  const discardOperation = (opId: string): void => {
    const state = store.get();
    const op = state.pending.find((o) => o.id === opId);
    if (!op || op.error === undefined) return;
    const patch: Partial<State> = {};
    if (op.kind === "create") {
      // Never taken by the service: the request leaves this device whole, with what waited behind it.
      patch.items = state.items.filter((i) => i.id !== op.itemId);
      patch.events = state.events.filter((e) => e.itemId !== op.itemId);
      patch.pending = state.pending.filter((o) => o.itemId !== op.itemId);
      if (state.localFiles) patch.localFiles = state.localFiles.filter((f) => f.itemId !== op.itemId);
    } else {
      patch.pending = state.pending.filter((o) => o.id !== opId);
      if (op.localEventId !== undefined) patch.events = state.events.filter((e) => e.id !== op.localEventId);
      if (op.kind === "attachment" && state.localFiles) {
        patch.localFiles = state.localFiles.filter((f) => f.id !== op.id || f.uploaded === true);
      }
      // The last copy the service sent; without one, the engine's next snapshot brings it.
      const copyOf = op.serviceItem ?? (op.kind === "claim" ? op.claimBase : undefined);
      if (copyOf && state.items.some((i) => i.id === op.itemId)) {
        patch.items = state.items.map((i) => (i.id === op.itemId ? copyOf : i));
      }
    }
    if (state.undo?.itemId === op.itemId) patch.undo = null;
    store.set(patch);
    saveRecord().catch(nothing);
  };

  const onCurrent = (item: Item, rule: (current: Item) => Result, close: boolean, label?: string): boolean => {
    const current = currentItem(item) ?? item;
    return applyDetail(rule(current), close, label);
  };

  return {
    draftAccount,
    detailContext,
    explicitDue: explicit,
    create,
    onSubmit,
    onAnswer: () => Promise.reject(new Error(copy.shell.draftGone)),
    attachItemFiles,
    saveDraft,
    prepareWorkDraft(text) {
      const existing = store.get().composerDrafts?.[draftAccount];
      const body = existing && existing.body !== "" ? `${existing.body}\n\n${text}` : text;
      store.setComposerDraft(draftAccount, {
        visibility: existing?.visibility ?? "public",
        body,
        urgent: existing?.urgent ?? false,
        due: existing?.due ?? "auto",
        files: existing?.files ?? [],
      });
      saveSoon().catch(nothing);
      deps.openBox?.();
    },
    claimItem,
    notMine,
    applyDetail,
    chooseItemSubject,
    moveItemSubject,
    journeyChoices: (itemId) => journeyChoices(store.get(), meId, itemId),
    setDesignHidden,
    reroute,
    reply(item, body, attachmentIds = [], mentionedPersonIds = []) {
      const current = currentItem(item) ?? item;
      const result = reply(current, body, detailContext());
      if (!result.ok) return applyDetail(result);
      const events = result.events.map((e) => ({
        ...e,
        data: { ...e.data, attachmentIds: [...attachmentIds], mentionedPersonIds: [...mentionedPersonIds] },
      }));
      return applyDetail({ ...result, events });
    },
    markDone: (item, outcome) => onCurrent(item, (i) => markDone(i, outcome, detailContext()), true),
    withdraw: (item) => onCurrent(item, (i) => withdraw(i, detailContext()), true),
    reopen: (item, reason) => onCurrent(item, (i) => reopen(i, reason, detailContext(currentTime())), false),
    snooze(item, until, reason, undoable = false) {
      closeSheet();
      return onCurrent(item, (i) => snooze(i, until, reason, detailContext()), undoable);
    },
    wake: (item, undoable = false) => onCurrent(item, (i) => wakeNow(i, detailContext()), undoable, copy.done.woken),
    give(item, personId) {
      const current = currentItem(item) ?? item;
      const eligible = giveChoices(current).map((p) => p.id);
      return applyDetail(transferOwner(current, personId, eligible, deps.now(), current.version, detailContext()));
    },
    giveChoices,
    notMineChoices,
    attention: () => attentionEntries(store.visible(), session),
    retryOperation(opId) {
      const op = store.get().pending.find((o) => o.id === opId);
      if (!op) return;
      if (staleGuard(op) && op.reviewedVersion !== op.serviceItem!.version) {
        // Refused because the item changed: the person sees it as it now is before the same intent goes again.
        reviewOperation(opId);
        return;
      }
      store.set((s) => ({ pending: s.pending.map((o) => (o.id === opId ? retried(o) : o)) }));
    },
    reviewOperation,
    discardOperation,
    submittedItemId: () => submitted,
    setSubmittedItemId(itemId) {
      if (submitted === itemId) return;
      submitted = itemId;
      tell();
    },
    pendingBody: () => heldBody,
    setPendingBody(body) {
      if (heldBody === body) return;
      heldBody = body;
      tell();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
}
