// The sent list: this person's requests still on their way, with where each one stands.
import type { Item } from "@orvanet/shared";
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { copy } from "../../copy";
import {
  authoredPosts,
  itemsWithUnreadReplies,
  refusedOp,
  repliesAwaitingYou,
  useStore,
  type State,
  type Store,
} from "../../core/state";
import { Badge, Button, EmptyState, Icon, VirtualList, cx, type VirtualListHandle } from "../../ui";
import { dueLabel, shortDay } from "../../core/records/due-label";
import { densityOf } from "./density";
import "./queue.css";
import { accountKey } from "../../core/records/accounts";

export interface SentTarget {
  itemId?: string;
  token: number | string;
}

export interface SentListProps {
  store: Store;
  now: string;
  target?: SentTarget | null;
  onOpen: (itemId: string, focusReply?: boolean) => void;
  onWrite?: () => void;
  onScrollChange?: (scrolled: boolean) => void;
  initialRect?: { width: number; height: number };
}

/** One line on where a sent item stands. */
export function sentStatus(
  view: Pick<State, "pending" | "people" | "areas" | "meId" | "outboxWaits">,
  item: Item,
): { text: string; tone: "neutral" | "warning" | "danger" | "success" | "info" } {
  const ops = view.pending.filter((op) => op.itemId === item.id);
  if (ops.some(refusedOp)) return { text: copy.work.sentFailed, tone: "danger" };
  if (ops.some((op) => view.outboxWaits?.[op.id] !== undefined))
    return { text: copy.work.sentRetrying, tone: "warning" };
  const create = ops.find((op) => op.kind === "create");
  if (create?.clarification) return { text: copy.work.sentChoose, tone: "warning" };
  if (create && !create.acknowledged) return { text: copy.work.sentWaiting, tone: "neutral" };
  if (item.state === "done") return { text: copy.work.sentDone, tone: "success" };
  if (item.state === "needs_routing" || item.state === "clarifying")
    return { text: copy.work.sentChoose, tone: "warning" };
  if (item.ownerId && item.ownerId === view.meId) return { text: copy.work.sentWithYou, tone: "info" };
  if (item.ownerId) {
    const owner = view.people.find((p) => p.id === item.ownerId)?.name ?? copy.shell.someone;
    return { text: copy.work.sentWith(owner), tone: "info" };
  }
  const area = view.areas.find((a) => a.id === item.areaId)?.name ?? "";
  return { text: area ? copy.work.sentShared(area) : copy.work.sentFinding, tone: "info" };
}

export function SentList(props: SentListProps) {
  const view = useStore(props.store, (v) => v);
  const me = view.people.find((p) => p.id === view.meId);
  const key = me ? accountKey(me.companyId, me.id) : "";
  const density = densityOf(view.queueView, key, "posts");
  const timezone = view.timezone;
  const list = useRef<VirtualListHandle>(null);
  const [highlight, setHighlight] = useState<string | null>(null);
  const posts = useMemo(() => {
    const hidden = new Set(view.hiddenItemIds?.[key] ?? []);
    return authoredPosts(view, props.now).active.filter((i) => !hidden.has(i.id));
  }, [view.items, view.meId, view.hiddenItemIds, key, props.now]); // eslint-disable-line react-hooks/exhaustive-deps
  const unread = useMemo(
    () =>
      itemsWithUnreadReplies(
        view,
        posts.map((p) => p.id),
      ),
    [view.events, view.conversationSeen, posts],
  ); // eslint-disable-line react-hooks/exhaustive-deps
  const waiting = useMemo(() => repliesAwaitingYou(view, posts), [view.events, posts]); // eslint-disable-line react-hooks/exhaustive-deps

  // Reveal the asked-for item once per request.
  const token = props.target?.token;
  const targetId = props.target?.itemId;
  useLayoutEffect(() => {
    if (!targetId) return;
    const index = posts.findIndex((p) => p.id === targetId);
    if (index < 0) return;
    list.current?.scrollToIndex(index, "center");
    setHighlight(targetId);
  }, [token, targetId]); // eslint-disable-line react-hooks/exhaustive-deps
  useEffect(() => {
    if (!highlight) return;
    const timer = setTimeout(() => setHighlight(null), 2400);
    return () => clearTimeout(timer);
  }, [highlight]);

  return (
    <div className="queue sent">
      <div className="queue-list" data-density={density}>
        <VirtualList
          key={density}
          ref={list}
          label={copy.work.sentList}
          items={posts}
          getKey={(item) => item.id}
          estimateSize={density === "list" ? 68 : 45}
          onScrollChange={props.onScrollChange}
          {...(props.initialRect ? { initialRect: props.initialRect } : {})}
          renderItem={(item) => {
            const status = sentStatus(view, item);
            const replies = waiting.get(item.id) ?? 0;
            const due = dueLabel(item, props.now, timezone);
            return (
              <button
                type="button"
                data-item-id={item.id}
                className={cx(
                  "sent-row",
                  density === "compact" && "sent-row--compact",
                  highlight === item.id && "sent-row--target",
                  unread.has(item.id) && "queue-card--unread",
                )}
                onClick={() => props.onOpen(item.id, replies > 0)}
              >
                <span className="queue-card__title">{item.body}</span>
                <span className="queue-card__meta">
                  <Badge tone={status.tone}>{status.text}</Badge>
                  {item.urgent ? <Badge tone="danger">{copy.work.urgent}</Badge> : null}
                  {due ? (
                    <Badge tone={due.tone} strong={due.overdue}>
                      {due.text}
                    </Badge>
                  ) : null}
                  {replies > 0 ? (
                    <Badge tone="accent" strong>
                      {copy.work.repliesWaiting(replies)}
                    </Badge>
                  ) : null}
                  {unread.has(item.id) && replies === 0 ? <Badge tone="accent">{copy.work.unread}</Badge> : null}
                  {density === "list" ? (
                    <time className="sent-row__when" dateTime={item.createdAt}>
                      {shortDay(item.createdAt, timezone)}
                    </time>
                  ) : null}
                </span>
              </button>
            );
          }}
          empty={
            <EmptyState
              title={copy.work.emptySent}
              description={copy.work.emptySentHint}
              icon={<Icon name="send" size={24} />}
              actions={
                props.onWrite ? (
                  <Button variant="primary" onClick={props.onWrite}>
                    {copy.work.write}
                  </Button>
                ) : undefined
              }
            />
          }
        />
      </div>
    </div>
  );
}
