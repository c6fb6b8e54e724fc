// The page of one item: what was asked, its history with replies, files and reactions, the actions the person may
// take on it, and the reply box.
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { canClaimItem, canReopenItem, type Item, type ItemEvent, type Person } from "@orvanet/shared";
import { copy, useLanguage } from "../../copy";
import { suggestedOwnerIds } from "../../core/records/subject-choices";
import { listAttachments, type Attachment, failureText } from "../../core/api";
import { dueLabel } from "../../core/records/due-label";
import { accountKey, useStore } from "../../core/state";
import { Badge, Button, Icon, IconButton, Page, VirtualList, type VirtualListHandle } from "../../ui";
import { Menu, MenuItem, MenuSeparator, PersonAvatar, showToast } from "../../ui/frame";
import { downloadItemFile, type DownloadableFile } from "./downloads";
import { LinkedText } from "./LinkedText";
import { CreateSubjectDialog, GiveDialog, SubjectDialog, TextDialog } from "./ItemDialogs";
import { formatTime, giveCandidates, replyStatus, unreadConfirmedReplies, type ReplyStatus } from "./model";
import { ReplyComposer } from "./ReplyComposer";
import { ReplyReactions } from "./ReplyReactions";
import type { ConversationPageProps } from "./types";
import "./conversation.css";

// Past this many rows the history renders only what is on screen.
const VIRTUAL_FROM = 40;
// Scrolled to within this much of the end, the reader counts as reading the end of the history.
const END_SLACK_PX = 48;

type Row = { kind: "body" } | { kind: "event"; event: ItemEvent };
type Dialog = "done" | "reopen" | "give" | "move" | "choose" | "create" | null;

const STATE_LABEL: Record<Item["state"], () => string> = {
  open: () => copy.conversation.stateOpen,
  snoozed: () => copy.conversation.stateSnoozed,
  done: () => copy.conversation.stateDone,
  needs_routing: () => copy.conversation.stateNeedsRouting,
  clarifying: () => copy.conversation.stateClarifying,
  scheduled: () => copy.conversation.stateScheduled,
};

const STATUS_LABEL: Record<ReplyStatus, () => string> = {
  sending: () => copy.conversation.replySending,
  failed: () => copy.conversation.replyFailed,
  sent: () => copy.conversation.replySent,
  delivered: () => copy.conversation.replyDelivered,
  read: () => copy.conversation.replyRead,
};

function titleOf(body: string): string {
  const line = body.split("\n").find((l) => l.trim() !== "") ?? body;
  const chars = Array.from(line.trim());
  return chars.length > 90 ? `${chars.slice(0, 89).join("")}…` : chars.join("");
}

// Each line has its own wording for the reader ("You took this"), never a name put before a verb.
function eventLine(
  event: ItemEvent,
  meId: string,
  name: (id: string | null) => string,
  subjectOf: (id: string | null) => string | null,
  timezone: string,
  language: string,
): string | null {
  const c = copy.conversation;
  const text = (id: string | null) => (id !== null && id === meId ? null : name(id));
  const by = (mine: string, theirs: (who: string) => string): string => {
    const who = text(event.actorId);
    return who === null ? mine : theirs(who);
  };
  switch (event.kind) {
    case "created":
      return by(c.eventCreatedYou, c.eventCreated);
    case "routed": {
      const subject = subjectOf(typeof event.data.areaId === "string" ? event.data.areaId : null);
      if (subject === null) return c.eventRouted;
      if (event.actorId === null) return c.eventRoutedTo(subject);
      return by(c.eventMovedYou(subject), (who) => c.eventMoved(who, subject));
    }
    case "delivered":
      return c.eventDelivered;
    case "claimed": {
      const taker = event.actorId ?? (typeof event.data.ownerId === "string" ? event.data.ownerId : null);
      const who = text(taker);
      return who === null ? c.eventClaimedYou : c.eventClaimed(who);
    }
    case "reassigned": {
      // Sent on into a subject on this device: read as the service's line for that move will read.
      const subject = subjectOf(typeof event.data.areaId === "string" ? event.data.areaId : null);
      if (subject !== null) return by(c.eventMovedYou(subject), (who) => c.eventMoved(who, subject));
      return by(c.eventReassignedYou, c.eventReassigned);
    }
    case "owner_transferred": {
      const to = typeof event.data.to === "string" ? event.data.to : null;
      const target = text(to);
      return by(c.eventTransferredYou(name(to)), (who) =>
        target === null ? c.eventTransferredToYou(who) : c.eventTransferred(who, target),
      );
    }
    case "closed":
      return event.data.withdrawn === true
        ? by(c.eventWithdrawnYou, c.eventWithdrawn)
        : by(c.eventDoneYou, c.eventDone);
    case "reopened":
      return by(c.eventReopenedYou, c.eventReopened);
    case "snoozed": {
      const until = formatTime(typeof event.data.until === "string" ? event.data.until : null, timezone, language);
      return by(c.eventSnoozedYou(until), (who) => c.eventSnoozed(who, until));
    }
    case "woken":
      // Without an actor the snooze ran out by itself.
      return event.actorId === null ? c.eventWokenOnTime : by(c.eventWokenYou, c.eventWoken);
    case "reply":
      return null;
    default:
      return by(c.eventChangedYou, c.eventChanged);
  }
}

export function ConversationPage(props: ConversationPageProps) {
  const { store, token, item, area, areas, events, people, meId, now, timezone } = props;
  const language = useLanguage();
  const pending = useStore(store, (s) => s.pending);
  const delivery = useStore(store, (s) => s.replyDelivery);
  const localFiles = useStore(store, (s) => s.localFiles);
  const [dialog, setDialog] = useState<Dialog>(null);
  // A dialog is built the first time it opens and kept afterwards, so that it can play its closing animation and
  // give focus back; the page opens with none of them built.
  const [built, setBuilt] = useState<ReadonlySet<Exclude<Dialog, null>>>(() => new Set());
  if (dialog !== null && !built.has(dialog)) setBuilt(new Set(built).add(dialog));
  const [served, setServed] = useState<Attachment[]>([]);
  // Opening the page moves focus to its title, so that the page is read from its start and Tab goes on from
  // there; the reply field takes it instead when the page opens to reply.
  const title = useRef<HTMLHeadingElement>(null);
  useEffect(() => {
    if (!props.initialReplyFocus) title.current?.focus();
  }, []); // eslint-disable-line react-hooks/exhaustive-deps

  const byId = useMemo(() => new Map(people.map((p) => [p.id, p])), [people]);
  const me = byId.get(meId);
  const member = me?.membershipKind !== "collaborator";
  const name = (personId: string | null): string =>
    personId === null
      ? copy.conversation.someone
      : personId === meId
        ? copy.conversation.you
        : (byId.get(personId)?.name ?? copy.conversation.someone);

  const subjectOf = (areaId: string | null): string | null =>
    areaId === null ? null : (areas.find((a) => a.id === areaId)?.name ?? null);

  const replyCount = useMemo(() => events.filter((e) => e.kind === "reply").length, [events]);
  useEffect(() => {
    let live = true;
    listAttachments(token, item.id).then(
      (answer) => live && setServed(answer.attachments),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [token, item.id, replyCount]);

  const files = useMemo(() => {
    const out = new Map<string, DownloadableFile>();
    for (const f of served) out.set(f.id, { id: f.id, filename: f.filename, contentType: f.contentType });
    for (const f of localFiles ?? [])
      if (f.itemId === item.id && !out.has(f.id))
        out.set(f.id, { id: f.id, filename: f.filename, contentType: f.contentType });
    return out;
  }, [served, localFiles, item.id]);

  // Opening the page reads other people's confirmed replies: the engine sends "read" receipts for them.
  const account = me ? accountKey(me.companyId, me.id) : "";
  useEffect(() => {
    const unread = unreadConfirmedReplies(events, meId, store.get().replyDelivery, account);
    if (unread.length === 0) return;
    store.set((s) =>
      s.replyDelivery
        ? { replyDelivery: { ...s.replyDelivery, readRequests: [...s.replyDelivery.readRequests, ...unread] } }
        : {},
    );
  }, [events, meId, account, store, delivery?.confirmedIds]);

  const download = (file: DownloadableFile) =>
    downloadItemFile(token, file).then(
      () => showToast({ text: copy.conversation.downloaded, tone: "success" }),
      () => showToast({ text: copy.conversation.downloadFailed, tone: "error" }),
    );

  const isOwner = item.ownerId === meId;
  const isSender = item.senderId === meId;
  const held = item.state === "needs_routing" || item.state === "clarifying";
  const live = useMemo(() => areas.filter((a) => a.archivedAt == null), [areas]);
  const moveTargets = useMemo(() => live.filter((a) => a.id !== item.areaId), [live, item.areaId]);
  const candidates = useMemo(() => giveCandidates(item, area, people, meId), [item, area, people, meId]);

  const primary: ReactNode[] = [];
  const more: ReactNode[] = [];
  if (item.state === "open" && isOwner) {
    primary.push(
      <Button key="done" variant="primary" icon={<Icon name="check" />} onClick={() => setDialog("done")}>
        {copy.conversation.markDone}
      </Button>,
      <Button key="snooze" icon={<Icon name="clock" />} onClick={props.onSnooze}>
        {copy.conversation.snooze}
      </Button>,
      <Button key="notmine" onClick={props.onNotMine}>
        {copy.shell.notMine}
      </Button>,
    );
    more.push(
      <MenuItem key="give" icon={<Icon name="person" />} onSelect={() => setDialog("give")}>
        {copy.conversation.give}
      </MenuItem>,
    );
  }
  if (item.state === "open" && !isOwner && canClaimItem(item, meId)) {
    primary.push(
      <Button key="claim" variant="primary" onClick={props.onClaim}>
        {copy.conversation.claim}
      </Button>,
    );
  }
  if (item.state === "snoozed" && isOwner) {
    primary.push(
      <Button key="wake" variant="primary" onClick={props.onWake}>
        {copy.conversation.wake}
      </Button>,
    );
  }
  if (item.state === "done" && canReopenItem(item, meId, now)) {
    primary.push(
      <Button key="reopen" onClick={() => setDialog("reopen")}>
        {copy.conversation.reopen}
      </Button>,
    );
  }
  if (held && isSender) {
    primary.push(
      <Button key="choose" variant="primary" onClick={() => setDialog("choose")}>
        {copy.conversation.chooseSubject}
      </Button>,
    );
    const suggestion = item.suggestedSubject;
    if (suggestion && props.onAcceptSuggestion) {
      const owners = suggestedOwnerIds(item);
      more.push(
        <MenuItem
          key="accept"
          onSelect={() => void Promise.resolve(props.onAcceptSuggestion?.(owners)).catch(() => {})}
        >
          {copy.conversation.acceptSuggestion(suggestion.name)}
        </MenuItem>,
      );
    }
    if (props.onCreateSubject) {
      more.push(
        <MenuItem key="create" icon={<Icon name="plus" />} onSelect={() => setDialog("create")}>
          {copy.conversation.createSubject}
        </MenuItem>,
      );
    }
  }
  if (isSender && item.state !== "done") {
    more.push(
      <MenuItem key="withdraw" danger onSelect={props.onWithdraw}>
        {copy.conversation.withdraw}
      </MenuItem>,
    );
  }
  if (props.onMove && member && !held && item.state !== "done" && (isOwner || isSender) && moveTargets.length > 0) {
    more.push(
      <MenuItem key="move" onSelect={() => setDialog("move")}>
        {copy.conversation.move}
      </MenuItem>,
    );
  }
  const links: ReactNode[] = [];
  if (props.onOpenSubject)
    links.push(
      <MenuItem key="subject" onSelect={props.onOpenSubject}>
        {copy.conversation.openSubject}
      </MenuItem>,
    );
  if (props.onManageOwners)
    links.push(
      <MenuItem key="owners" onSelect={props.onManageOwners}>
        {copy.conversation.manageOwners}
      </MenuItem>,
    );
  if (props.onAddPeople && member)
    links.push(
      <MenuItem key="people" onSelect={props.onAddPeople}>
        {copy.conversation.addPeople}
      </MenuItem>,
    );
  if (props.onAskAi)
    links.push(
      <MenuItem key="ask" onSelect={props.onAskAi}>
        {copy.conversation.askAi}
      </MenuItem>,
    );
  if (props.onReviewPreparation)
    links.push(
      <MenuItem key="prep" onSelect={props.onReviewPreparation}>
        {copy.conversation.reviewPreparation}
      </MenuItem>,
    );
  if (props.onOpenConnections)
    links.push(
      <MenuItem key="conn" onSelect={props.onOpenConnections}>
        {copy.conversation.connections}
      </MenuItem>,
    );

  const actions = (
    <div className="conv-actions" role="group" aria-label={copy.conversation.actionsLabel}>
      {primary}
      <Menu trigger={<IconButton label={copy.conversation.moreActions} icon={<Icon name="more" />} />} align="end">
        {more}
        {more.length > 0 && links.length > 0 ? <MenuSeparator /> : null}
        {links}
        <MenuSeparator />
        <MenuItem icon={<Icon name="eyeOff" />} onSelect={props.onHide}>
          {copy.conversation.hide}
        </MenuItem>
      </Menu>
    </div>
  );

  const sender = byId.get(item.senderId);
  const owner = item.ownerId ? byId.get(item.ownerId) : undefined;
  const due = dueLabel(item, now, timezone);
  const subtitle = (
    <span className="conv-meta">
      <Badge tone={item.state === "done" ? "success" : item.state === "snoozed" ? "info" : "neutral"}>
        {STATE_LABEL[item.state]()}
      </Badge>
      {item.urgent ? (
        <Badge tone="danger" strong>
          {copy.conversation.urgent}
        </Badge>
      ) : null}
      {due ? (
        <Badge tone={due.tone} strong={due.overdue}>
          {due.text}
        </Badge>
      ) : null}
      {item.visibility === "private" ? <Badge>{copy.conversation.private}</Badge> : null}
      <span>
        {item.senderId === meId ? copy.conversation.sentByYou : copy.conversation.sentBy(name(item.senderId))}
      </span>
      <span aria-hidden="true">·</span>
      <span>
        {!item.ownerId
          ? copy.conversation.noOwner
          : item.ownerId === meId
            ? copy.conversation.ownedByYou
            : copy.conversation.ownedBy(name(item.ownerId))}
      </span>
      <span aria-hidden="true">·</span>
      {props.onOpenSubject && area ? (
        <button type="button" className="conv-subject" onClick={props.onOpenSubject}>
          {area.name}
        </button>
      ) : (
        <span>{area ? area.name : copy.conversation.noSubject}</span>
      )}
      {item.state === "snoozed" && item.snoozedUntil ? (
        <>
          <span aria-hidden="true">·</span>
          <span>{copy.conversation.snoozedUntil(formatTime(item.snoozedUntil, timezone, language))}</span>
        </>
      ) : null}
    </span>
  );

  const fileChips = (ids: readonly string[]) => {
    const list = ids.map((fid) => files.get(fid)).filter((f): f is DownloadableFile => f !== undefined);
    if (list.length === 0) return null;
    return (
      <ul className="conv-files">
        {list.map((f) => (
          <li key={f.id}>
            <Button
              size="sm"
              variant="ghost"
              icon={<Icon name="attach" size={14} />}
              aria-label={copy.conversation.download(f.filename)}
              onClick={() => void download(f)}
            >
              <span className="ui-truncate">{f.filename}</span>
            </Button>
          </li>
        ))}
      </ul>
    );
  };

  // The item's own card already says who sent it.
  const rows = useMemo<Row[]>(
    () => [
      { kind: "body" },
      ...events.filter((e) => e.kind !== "created").map((event) => ({ kind: "event" as const, event })),
    ],
    [events],
  );
  // Files the service holds for the item that no reply carries: shown above the history.
  const looseFiles = useMemo(() => {
    const carried = new Set<unknown>();
    for (const e of events)
      if (Array.isArray(e.data.attachmentIds)) for (const fid of e.data.attachmentIds as unknown[]) carried.add(fid);
    return [...files.keys()].filter((fid) => !carried.has(fid));
  }, [files, events]);
  const renderRow = (row: Row): ReactNode => {
    if (row.kind === "body") {
      return (
        <article className="conv-item">
          <header className="conv-reply__head">
            <PersonAvatar person={sender} size="md" decorative />
            <span className="conv-reply__name">{name(item.senderId)}</span>
            <time className="conv-reply__time" dateTime={item.createdAt}>
              {formatTime(item.createdAt, timezone, language)}
            </time>
          </header>
          <p className="conv-item__body">
            <LinkedText text={item.body} />
          </p>
        </article>
      );
    }
    const { event } = row;
    if (event.kind === "reply") {
      const mine = event.actorId === meId;
      const author: Person | undefined = event.actorId ? byId.get(event.actorId) : undefined;
      const attachmentIds = Array.isArray(event.data.attachmentIds)
        ? (event.data.attachmentIds as unknown[]).filter((v): v is string => typeof v === "string")
        : [];
      const status = mine ? replyStatus(event, pending, delivery) : null;
      return (
        <article className={mine ? "conv-reply conv-reply--mine" : "conv-reply"} aria-label={name(event.actorId)}>
          <header className="conv-reply__head">
            <PersonAvatar person={author} size="sm" decorative fallbackName={name(event.actorId)} />
            <span className="conv-reply__name">{name(event.actorId)}</span>
            <time className="conv-reply__time" dateTime={event.createdAt}>
              {formatTime(event.createdAt, timezone, language)}
            </time>
            {status ? <span className={`conv-status conv-status--${status}`}>{STATUS_LABEL[status]()}</span> : null}
          </header>
          <p className="conv-reply__body">
            <LinkedText text={event.body ?? ""} />
          </p>
          {fileChips(attachmentIds)}
          {status === null || status === "sent" || status === "delivered" || status === "read" ? (
            <ReplyReactions
              store={store}
              event={event}
              companyId={item.companyId}
              meId={meId}
              onSaveFailed={(text) => showToast({ text, tone: "error" })}
            />
          ) : null}
        </article>
      );
    }
    const line = eventLine(event, meId, name, subjectOf, timezone, language);
    return (
      <p className="conv-event">
        <Icon name="info" size={14} />
        <span>{line}</span>
        <time dateTime={event.createdAt}>{formatTime(event.createdAt, timezone, language)}</time>
        {event.kind === "snoozed" && event.body ? <q className="conv-event__reason">{event.body}</q> : null}
      </p>
    );
  };

  // A new row brought in while the reader is at the end of the history is brought into view, above the composer;
  // someone reading further up is left where they are.
  const virtual = useRef<VirtualListHandle>(null);
  const plainHistory = useRef<HTMLDivElement>(null);
  const atEnd = useRef(true);
  const virtualised = rows.length > VIRTUAL_FROM;
  const scroller = (): HTMLElement | null =>
    virtual.current?.element() ?? plainHistory.current?.closest<HTMLElement>(".ui-page__body--scroll") ?? null;
  useEffect(() => {
    const el = scroller();
    if (!el) return;
    const measure = () => {
      atEnd.current = el.scrollHeight - el.scrollTop - el.clientHeight <= END_SLACK_PX;
    };
    measure();
    el.addEventListener("scroll", measure, { passive: true });
    return () => el.removeEventListener("scroll", measure);
  }, [virtualised]); // eslint-disable-line react-hooks/exhaustive-deps
  const lastRow = rows.length > 1 ? (rows[rows.length - 1] as { event: ItemEvent }).event.id : "body";
  const shownLast = useRef(lastRow);
  useLayoutEffect(() => {
    if (shownLast.current === lastRow) return;
    shownLast.current = lastRow;
    if (!atEnd.current) return;
    if (virtual.current) {
      virtual.current.scrollToIndex(rows.length - 1, "end");
      return;
    }
    const el = scroller();
    if (el) el.scrollTop = el.scrollHeight;
  }, [lastRow]); // eslint-disable-line react-hooks/exhaustive-deps

  const history =
    rows.length > VIRTUAL_FROM ? (
      <VirtualList
        ref={virtual}
        label={copy.conversation.timelineLabel}
        items={rows}
        getKey={(r) => (r.kind === "body" ? "body" : r.event.id)}
        estimateSize={72}
        gap={8}
        paddingStart={12}
        paddingEnd={12}
        renderItem={(r) => <div className="conv-row">{renderRow(r)}</div>}
      />
    ) : (
      <div className="conv-history" role="list" aria-label={copy.conversation.timelineLabel} ref={plainHistory}>
        {rows.map((r) => (
          <div role="listitem" key={r.kind === "body" ? "body" : r.event.id}>
            {renderRow(r)}
          </div>
        ))}
        {replyCount === 0 ? <p className="conv-empty ui-muted">{copy.conversation.noReplies}</p> : null}
      </div>
    );

  return (
    <main className="conv-page" aria-label={copy.conversation.pageLabel}>
      <Page
        title={titleOf(item.body)}
        titleRef={title}
        subtitle={subtitle}
        leading={
          <Button variant="ghost" icon={<Icon name="arrowLeft" />} onClick={props.onBack}>
            {props.backLabel}
          </Button>
        }
        actions={actions}
        toolbar={props.above ? <div className="conv-above">{props.above}</div> : undefined}
        scroll={rows.length <= VIRTUAL_FROM}
        footer={
          <ReplyComposer
            store={store}
            item={item}
            meId={meId}
            people={people}
            onReply={props.onReply}
            attachmentsEnabled={props.attachmentsEnabled}
            maxAttachmentBytes={props.maxAttachmentBytes}
            autoFocus={props.initialReplyFocus}
            onFocusConsumed={props.onReplyFocusConsumed}
          />
        }
      >
        {fileChips(looseFiles)}
        {history}
      </Page>
      {built.has("done") ? (
        <TextDialog
          open={dialog === "done"}
          onOpenChange={(open) => !open && setDialog(null)}
          title={copy.conversation.markDone}
          label={copy.conversation.outcomeLabel}
          confirm={copy.conversation.markDone}
          optional
          onConfirm={(text) => {
            setDialog(null);
            props.onDone(text.trim() === "" ? null : text.trim());
          }}
        />
      ) : null}
      {built.has("reopen") ? (
        <TextDialog
          open={dialog === "reopen"}
          onOpenChange={(open) => !open && setDialog(null)}
          title={copy.conversation.reopen}
          label={copy.conversation.reopenReason}
          confirm={copy.conversation.reopen}
          optional={false}
          onConfirm={(text) => {
            setDialog(null);
            props.onReopen(text);
          }}
        />
      ) : null}
      {built.has("give") ? (
        <GiveDialog
          open={dialog === "give"}
          onOpenChange={(open) => !open && setDialog(null)}
          candidates={candidates}
          onGive={(personId) => {
            setDialog(null);
            props.onGive(personId);
          }}
        />
      ) : null}
      {built.has("move") || built.has("choose") ? (
        <SubjectDialog
          open={dialog === "move" || dialog === "choose"}
          onOpenChange={(open) => !open && setDialog(null)}
          title={dialog === "move" ? copy.conversation.moveTitle : copy.conversation.chooseTitle}
          areas={dialog === "move" ? moveTargets : live}
          tree={areas}
          onChoose={(areaId) => {
            const moving = dialog === "move";
            setDialog(null);
            if (moving) props.onMove?.(areaId);
            else
              void Promise.resolve(props.onChooseSubject(areaId)).catch((e: unknown) =>
                showToast({ text: failureText(e), tone: "error" }),
              );
          }}
        />
      ) : null}
      {props.onCreateSubject && built.has("create") ? (
        <CreateSubjectDialog
          open={dialog === "create"}
          onOpenChange={(open) => !open && setDialog(null)}
          people={people}
          meId={meId}
          onCreate={props.onCreateSubject}
        />
      ) : null}
    </main>
  );
}
