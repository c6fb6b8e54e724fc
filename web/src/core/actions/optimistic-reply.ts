// A reply shows in the conversation the moment it is sent, with its files, before the service has it.
import { copy } from "../../copy";
import { id } from "../records/ids";
import { assertAttachmentsFit, save } from "../persist";
import { currentPerson, type DraftFile, type PendingOp, type ReplyDraft, type State, type StoredFile } from "../state";
import type { Store } from "../state";

// Thrown inside the batch so the store puts the record back exactly as it was.
const REFUSED = Symbol("reply refused");

// A file as the reply's own copies name it: the bytes live once, in `localFiles` (and in the upload operation
// until it has been sent), not again in the reply draft that the reply operation keeps for a retry.
function reference(file: DraftFile & { id: string }): DraftFile {
  return { id: file.id, filename: file.filename, contentType: file.contentType, base64: "" };
}

/**
 * Stages a reply: the draft, its files and their upload operations, the local reply event and the cleared draft,
 * all in one batch. Returns false (and changes nothing) when `apply` refuses the reply; throws when the store
 * refuses the draft.
 */
export function stageReply(store: Store, key: string, draft: ReplyDraft, apply: () => boolean): boolean {
  // Refused before anything is stored: past what the shell can store, every later save of the record would fail.
  // The draft's own copy of the bytes gives way to references, so it is left out of the measure.
  const before = store.get();
  const stored = new Set((before.localFiles ?? []).map((f) => f.id));
  const fresh = draft.files.filter((f) => f.id === undefined || !stored.has(f.id));
  if (fresh.length > 0) {
    const { [key]: _own, ...otherDrafts } = before.replyDrafts ?? {};
    assertAttachmentsFit({ ...before, replyDrafts: otherDrafts }, fresh);
  }
  let staged = false;
  try {
    store.batch(() => {
      const known = new Set(store.get().events.map((e) => e.id));
      const files = draft.files.map((f) => ({ ...f, id: f.id ?? id("att") }));
      store.setReplyDraft(key, { ...draft, files: files.map(reference) });

      store.set((state) => {
        const stored = state.localFiles ?? [];
        const storedIds = new Set(stored.map((f) => f.id));
        const added: StoredFile[] = [];
        for (const f of files) {
          if (storedIds.has(f.id)) continue;
          storedIds.add(f.id);
          added.push({
            id: f.id,
            itemId: draft.itemId,
            companyId: draft.companyId,
            filename: f.filename,
            contentType: f.contentType,
            base64: f.base64,
          });
        }
        const patch: Partial<State> = added.length > 0 ? { localFiles: [...stored, ...added] } : {};
        if (store.connected) {
          const pendingIds = new Set(state.pending.map((op) => op.id));
          const uploaded = new Set(stored.filter((f) => f.uploaded === true).map((f) => f.id));
          const at = new Date().toISOString();
          const uploads: PendingOp[] = files
            .filter((f) => !pendingIds.has(f.id) && !uploaded.has(f.id))
            .map((f) => ({
              id: f.id,
              itemId: draft.itemId,
              companyId: draft.companyId,
              personId: draft.personId,
              kind: "attachment",
              at,
              payload: { id: f.id, filename: f.filename, contentType: f.contentType, base64: f.base64 },
            }));
          if (uploads.length > 0) patch.pending = [...state.pending, ...uploads];
        }
        return patch;
      });

      if (!apply()) throw REFUSED;

      if (!store.connected) {
        const state = store.get();
        const event = state.events.find((e) => !known.has(e.id) && e.itemId === draft.itemId && e.kind === "reply");
        if (event) {
          const copyOp: PendingOp = {
            id: id("op"),
            localOnly: true,
            localEventId: event.id,
            itemId: draft.itemId,
            companyId: draft.companyId,
            personId: draft.personId,
            kind: "reply",
            at: event.createdAt,
            payload: { body: event.body, draft: state.replyDrafts?.[key] },
          };
          store.set({ pending: [...state.pending, copyOp] });
        }
      }
      store.setReplyDraft(key, { ...draft, body: "", files: [], mentions: [], quote: null });
      staged = true;
    });
  } catch (error) {
    if (error === REFUSED) return false;
    throw error;
  }
  if (staged && !store.connected) void saveLocalReplies(store);
  return staged;
}

const saving = new WeakSet<Store>();

/** Saves the record without the current account's local-only reply copies, then drops them (serverless work). */
export async function saveLocalReplies(store: Store): Promise<void> {
  if (saving.has(store)) return;
  saving.add(store);
  try {
    const me = currentPerson(store.get());
    if (!me) return;
    const mine = (op: PendingOp) => op.localOnly === true && op.personId === me.id && op.companyId === me.companyId;
    for (;;) {
      await new Promise<void>((resolve) => setTimeout(resolve, 0));
      const state = store.get();
      const now = currentPerson(state);
      if (!now || now.id !== me.id || now.companyId !== me.companyId) return;
      const taken = new Set(state.pending.filter(mine).map((op) => op.id));
      if (taken.size === 0) return;
      try {
        await save({ ...state, pending: state.pending.filter((op) => !taken.has(op.id)) }, state.cursor);
        store.set((s) => ({ pending: s.pending.filter((op) => !taken.has(op.id)) }));
      } catch {
        store.set((s) => ({
          pending: s.pending.map((op) => (taken.has(op.id) ? { ...op, error: copy.core.replyNotSaved } : op)),
        }));
      }
      // Copies that arrived while saving, and have not failed, go in the next round.
      if (!store.get().pending.some((op) => mine(op) && op.error === undefined)) return;
    }
  } finally {
    saving.delete(store);
  }
}
