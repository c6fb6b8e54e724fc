// The reply box under a conversation: text with mentions and files, staged through the optimistic reply path so the
// reply shows at once; a reply that cannot be sent keeps its text and files here.
import { useEffect, useMemo, useRef, useState, type ChangeEvent, type KeyboardEvent } from "react";
import { trimText, type Item, type Person } from "@orvanet/shared";
import { copy } from "../../copy";
import { saveLocalReplies, stageReply } from "../../core/actions/optimistic-reply";
import { assertAttachmentsFit, saveDraftSoon } from "../../core/persist";
import { id } from "../../core/records/ids";
import type { Mention } from "../../core/records/items";
import { useDraftStore, useStore, type DraftFile, type PendingOp, type ReplyDraft, type Store } from "../../core/state";
import { Button, Icon, IconButton, Notice, TextArea } from "../../ui";
import { Menu, MenuItem } from "../../ui/frame";
import { failureText } from "../../core/api";
import { replyDraftKey } from "../../core/records/items";

export interface ReplyComposerProps {
  store: Store;
  item: Item;
  meId: string;
  people: readonly Person[];
  onReply: (body: string, attachmentIds: string[], mentionedPersonIds: string[]) => boolean;
  attachmentsEnabled?: boolean;
  maxAttachmentBytes?: number;
  autoFocus?: boolean;
  onFocusConsumed?: () => void;
}

const NO_FILES: DraftFile[] = [];
const NO_MENTIONS: Mention[] = [];

function readBase64(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onerror = () => reject(reader.error ?? new Error("unreadable"));
    reader.onload = () => {
      const text = String(reader.result ?? "");
      resolve(text.slice(text.indexOf(",") + 1));
    };
    reader.readAsDataURL(file);
  });
}

export function ReplyComposer({
  store,
  item,
  meId,
  people,
  onReply,
  attachmentsEnabled = true,
  maxAttachmentBytes,
  autoFocus = false,
  onFocusConsumed,
}: ReplyComposerProps) {
  const key = replyDraftKey(item.companyId, meId, item.id);
  const draft = useDraftStore(store, (s) => s.replyDrafts?.[key]);
  const pending = useStore(store, (s) => s.pending);
  const body = draft?.body ?? "";
  const files = draft?.files ?? NO_FILES;
  const mentions = draft?.mentions ?? NO_MENTIONS;
  const [error, setError] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const area = useRef<HTMLTextAreaElement>(null);
  const picker = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!autoFocus) return;
    area.current?.focus();
    onFocusConsumed?.();
  }, [autoFocus, onFocusConsumed]);

  const failedLocal = useMemo(
    () =>
      pending.filter(
        (op) =>
          op.localOnly === true &&
          op.kind === "reply" &&
          op.itemId === item.id &&
          op.personId === meId &&
          op.error !== undefined,
      ),
    [pending, item.id, meId],
  );

  const store_ = (next: Partial<ReplyDraft>) => {
    const base: ReplyDraft = { itemId: item.id, companyId: item.companyId, personId: meId, body, files, mentions };
    try {
      store.setReplyDraft(key, { ...base, ...next });
      void saveDraftSoon(store.get).catch(() => {});
    } catch (problem) {
      setError(failureText(problem));
    }
  };

  const onText = (event: ChangeEvent<HTMLTextAreaElement>) => {
    setError(null);
    // Without mentions the store carries them across the edit.
    const { mentions: _dropped, ...rest } = {
      itemId: item.id,
      companyId: item.companyId,
      personId: meId,
      body: event.target.value,
      files,
      mentions,
    };
    try {
      store.setReplyDraft(key, rest);
      void saveDraftSoon(store.get).catch(() => {});
    } catch (problem) {
      setError(failureText(problem));
    }
  };

  const mentionable = people.filter((p) => p.id !== meId && p.deactivatedAt == null);
  // Where the caret goes back to once a mention is put in, so typing and Ctrl+Enter go on in the text.
  const caretAfterMention = useRef<number | null>(null);
  const mention = (person: Person) => {
    const node = area.current;
    const at = node ? node.selectionStart : body.length;
    const text = `@${person.name}`;
    // One space on each side of the name, never two: the text around it may bring its own.
    const before = at > 0 && !/\s/.test(body[at - 1]!) ? " " : "";
    const after = /^\s/.test(body.slice(at)) ? "" : " ";
    const next = `${body.slice(0, at)}${before}${text}${after}${body.slice(at)}`;
    const start = at + before.length;
    const shift = before.length + text.length + after.length;
    const moved = mentions.map((m) => (m.start >= at ? { ...m, start: m.start + shift, end: m.end + shift } : m));
    store_({ body: next, mentions: [...moved, { personId: person.id, start, end: start + text.length, text }] });
    caretAfterMention.current = start + text.length + 1;
  };
  const backToText = (): HTMLElement | null => {
    const node = area.current;
    const caret = caretAfterMention.current;
    caretAfterMention.current = null;
    if (!node || caret === null) return null;
    requestAnimationFrame(() => node.setSelectionRange(caret, caret));
    return node;
  };

  const attach = async (event: ChangeEvent<HTMLInputElement>) => {
    const chosen = [...(event.target.files ?? [])];
    event.target.value = "";
    setError(null);
    const added: DraftFile[] = [];
    for (const file of chosen) {
      if (maxAttachmentBytes !== undefined && file.size > maxAttachmentBytes) {
        setError(copy.conversation.fileTooLarge(file.name));
        continue;
      }
      try {
        const base64 = await readBase64(file);
        const draftFile: DraftFile = {
          id: id("att"),
          filename: file.name,
          contentType: file.type || "application/octet-stream",
          base64,
        };
        // Refused before the draft holds it: a record past what the shell stores would fail every later save.
        assertAttachmentsFit(store.get(), [...added, draftFile]);
        added.push(draftFile);
      } catch (problem) {
        setError(failureText(problem));
      }
    }
    if (added.length > 0) store_({ files: [...files, ...added] });
  };

  const removeFile = (fileId: string | undefined) => store_({ files: files.filter((f) => f.id !== fileId) });

  const send = () => {
    if (sending) return;
    const text = body;
    if (trimText(text) === "" && files.length === 0) return;
    setError(null);
    setSending(true);
    const withIds = files.map((f) => ({ ...f, id: f.id ?? id("att") }));
    const snapshot: ReplyDraft = {
      itemId: item.id,
      companyId: item.companyId,
      personId: meId,
      body: text,
      files: withIds,
      mentions,
      quote: draft?.quote ?? null,
    };
    // Files alone go out as the Box sends them: the reply's text lists them, so the reply rule and the service
    // keep asking for a text. The draft keeps what was typed, for a retry.
    const replyText = trimText(text) === "" ? copy.box.filesOnly(withIds.map((f) => f.filename).join(", ")) : text;
    try {
      const staged = stageReply(store, key, snapshot, () =>
        onReply(
          replyText,
          withIds.map((f) => f.id),
          [...new Set(mentions.map((m) => m.personId))],
        ),
      );
      if (!staged) setError(copy.items.replyNotSent);
      else void saveDraftSoon(store.get).catch(() => {});
    } catch (problem) {
      setError(failureText(problem, copy.items.replyNotSent));
    } finally {
      setSending(false);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      send();
    }
  };

  const editUnsent = (op: PendingOp) => {
    const saved = (op.payload?.draft ?? {}) as Partial<ReplyDraft>;
    const savedBody =
      typeof saved.body === "string"
        ? saved.body
        : typeof op.payload?.body === "string"
          ? (op.payload.body as string)
          : "";
    const joined = body === "" ? savedBody : `${body}\n\n${savedBody}`;
    const offset = body === "" ? 0 : body.length + 2;
    const savedMentions = (Array.isArray(saved.mentions) ? saved.mentions : []).map((m) => ({
      ...m,
      start: m.start + offset,
      end: m.end + offset,
    }));
    const knownIds = new Set(files.map((f) => f.id));
    const savedFiles = (Array.isArray(saved.files) ? saved.files : []).filter((f) => !knownIds.has(f.id));
    store.batch(() => {
      store.set((s) => ({
        pending: s.pending.filter((p) => p.id !== op.id),
        events: s.events.filter((e) => e.id !== op.localEventId),
      }));
      store_({ body: joined, files: [...files, ...savedFiles], mentions: [...mentions, ...savedMentions] });
    });
  };

  return (
    <div className="conv-composer">
      {failedLocal.map((op) => (
        <Notice
          key={op.id}
          tone="error"
          actions={
            <>
              <Button size="sm" onClick={() => void saveLocalReplies(store)}>
                {copy.shell.tryAgain}
              </Button>
              <Button size="sm" variant="ghost" onClick={() => editUnsent(op)}>
                {copy.items.editUnsentReply}
              </Button>
            </>
          }
        >
          {op.error}
        </Notice>
      ))}
      {error ? <Notice tone="error">{error}</Notice> : null}
      <TextArea
        ref={area}
        label={copy.conversation.composerLabel}
        labelHidden
        placeholder={copy.conversation.composerPlaceholder}
        value={body}
        onChange={onText}
        onKeyDown={onKeyDown}
        autoResize
        maxRows={10}
        rows={2}
      />
      {files.length > 0 ? (
        <ul className="conv-composer__files" aria-label={copy.conversation.attach}>
          {files.map((f) => (
            <li key={f.id ?? f.filename} className="conv-file">
              <Icon name="attach" size={14} />
              <span className="ui-truncate">{f.filename}</span>
              <IconButton
                size="sm"
                label={copy.conversation.removeFile(f.filename)}
                icon={<Icon name="close" size={12} />}
                onClick={() => removeFile(f.id)}
              />
            </li>
          ))}
        </ul>
      ) : null}
      <div className="conv-composer__bar">
        <div className="ui-row">
          {attachmentsEnabled ? (
            <>
              <IconButton
                label={copy.conversation.attach}
                icon={<Icon name="attach" />}
                onClick={() => picker.current?.click()}
              />
              <input
                ref={picker}
                type="file"
                multiple
                hidden
                aria-hidden="true"
                tabIndex={-1}
                onChange={(e) => void attach(e)}
              />
            </>
          ) : null}
          <Menu
            trigger={<IconButton label={copy.conversation.mention} icon={<Icon name="person" />} />}
            focusOnClose={backToText}
          >
            {mentionable.length === 0 ? (
              <MenuItem disabled onSelect={() => {}}>
                {copy.conversation.mentionNobody}
              </MenuItem>
            ) : (
              mentionable.map((p) => (
                <MenuItem key={p.id} onSelect={() => mention(p)}>
                  {p.name}
                </MenuItem>
              ))
            )}
          </Menu>
        </div>
        <Button
          variant="primary"
          icon={<Icon name="send" />}
          loading={sending}
          onClick={send}
          disabled={trimText(body) === "" && files.length === 0}
        >
          {copy.conversation.send}
        </Button>
      </div>
    </div>
  );
}
