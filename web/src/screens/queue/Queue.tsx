// My queue: the person's work, most pressing first or in their own order, with the undo bar.
import type { Item } from "@orvanet/shared";
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { copy } from "../../copy";
import type { Reroute } from "../../core/actions";
import { accountKey, itemsWithUnreadReplies, useStore, type Store } from "../../core/state";
import { Button, EmptyState, Icon, IconButton, Notice, TextField, VirtualList, type VirtualListHandle } from "../../ui";
import { SegmentedControl } from "../../ui/frame";
import { arrangeQueue, movedSection, sectionIndex } from "./arrange";
import { densityOf } from "./density";
import { orderBlocked, storeOrder, type Save } from "./personal";
import { QueueCard, type QueueSubjectChoice } from "./QueueCard";
import "./queue.css";

/** The undo record is cleared this long after it expires, so the bar never offers a dead button. */
export const UNDO_CLEAR_DELAY_MS = 50;

export interface QueueActions {
  markDone: (item: Item, outcome: string | null) => boolean;
  notMine: (item: Item, areaId: string | null) => void;
  wake?: (item: Item, undoable?: boolean) => boolean;
}

export interface QueueProps {
  store: Store;
  now: string;
  active: boolean;
  actions: QueueActions;
  save: Save;
  queueTop?: ReactNode;
  /** Lines above the work itself, shown while no filter is active. */
  aboveWork?: ReactNode;
  setupChecklist?: ReactNode;
  onOpen: (itemId: string, focusReply?: boolean) => void;
  onOpenContext?: (item: Item) => void;
  onClaim: (item: Item) => void;
  reroute: (item: Item, excluding: string | null) => Reroute | null;
  onScrollChange?: (scrolled: boolean) => void;
  onViewRecord?: (item: Item) => void;
  onInspectItem?: (itemId: string | null) => void;
  /** Choosing and creating the subject of the person's own held requests. */
  subjects?: { onChoose: QueueSubjectChoice["onChoose"]; onCreate?: QueueSubjectChoice["onCreate"] };
  /** jsdom has no layout: tests give the list a size. */
  initialRect?: { width: number; height: number };
}

function typing(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  if (!el || typeof el.closest !== "function") return false;
  return el.closest("input, textarea, select, [contenteditable='true']") !== null;
}

export function Queue(props: QueueProps) {
  const { store, now } = props;
  const view = useStore(store, (v) => v);
  // Offline, an empty list says only that nothing has arrived, not that nothing waits.
  const offline = view.connectionStatus === "offline";
  const me = view.people.find((p) => p.id === view.meId);
  const companyId = me?.companyId ?? "";
  const density = densityOf(view.queueView, accountKey(companyId, view.meId), "queue");
  const [filter, setFilter] = useState("");
  const [notice, setNotice] = useState<string | null>(null);
  const [showSnoozed, setShowSnoozed] = useState(false);
  const list = useRef<VirtualListHandle>(null);
  const region = useRef<HTMLDivElement>(null);

  const arranged = useMemo(
    () => arrangeQueue(view, companyId, now),
    [
      view.items,
      view.pending,
      view.personalPins,
      view.personalOrder,
      view.hiddenItemIds,
      view.queueSort,
      view.meId,
      view.timezone,
      companyId,
      now,
    ],
  ); // eslint-disable-line react-hooks/exhaustive-deps
  const names = useMemo(() => new Map(view.people.map((p) => [p.id, p.name])), [view.people]);
  const areaNames = useMemo(() => new Map(view.areas.map((a) => [a.id, a.name])), [view.areas]);
  // Through the store's index: the queue's own items' events, not every event of the record.
  const unread = useMemo(
    () =>
      itemsWithUnreadReplies(
        view,
        arranged.items.map((i) => i.id),
        store.idIndex(),
      ),
    [view.events, view.conversationSeen, arranged.items, store], // eslint-disable-line react-hooks/exhaustive-deps
  );

  const needle = filter.trim().toLocaleLowerCase();
  const filtered = needle !== "";
  const shown = useMemo(() => {
    if (!filtered) return arranged.items;
    return arranged.items.filter((item) => {
      const text = `${item.body} ${names.get(item.senderId) ?? ""} ${item.areaId ? (areaNames.get(item.areaId) ?? "") : ""}`;
      return text.toLocaleLowerCase().includes(needle);
    });
  }, [arranged.items, filtered, needle, names, areaNames]);

  // The undo bar: cleared shortly after its window closes.
  const undo = view.undo;
  useEffect(() => {
    if (!undo) return;
    const clear = () => {
      if (store.get().undo === undo) store.set({ undo: null });
    };
    const wait = undo.expiresAt - Date.now();
    if (wait <= 0) {
      clear();
      return;
    }
    const timer = setTimeout(clear, wait + UNDO_CLEAR_DELAY_MS);
    return () => clearTimeout(timer);
  }, [undo, store]);

  useEffect(() => {
    if (!props.active) return;
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey && event.key.toLowerCase() === "z") {
        if (typing(event.target) || !store.get().undo) return;
        event.preventDefault();
        store.undo();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [props.active, store]);

  const say = useCallback((text: string) => setNotice(text), []);
  const onInspectItem = props.onInspectItem;
  const inspect = useCallback((itemId: string) => onInspectItem?.(itemId), [onInspectItem]);
  const choose = props.subjects?.onChoose;
  const create = props.subjects?.onCreate;
  const live = useMemo(() => view.areas.filter((a) => a.archivedAt == null), [view.areas]);
  const subjectChoice = useMemo<QueueSubjectChoice | undefined>(
    () =>
      choose
        ? {
            areas: live,
            tree: view.areas,
            people: view.people,
            onChoose: choose,
            ...(create ? { onCreate: create } : {}),
          }
        : undefined,
    [choose, create, live, view.areas, view.people],
  );

  // Moves read the arrangement of the moment, so one function serves every card across changes of the record.
  const current = useRef({ arranged, filtered, save: props.save });
  current.current = { arranged, filtered, save: props.save };
  const move = useCallback(
    (item: Item, where: "up" | "down" | "top") => {
      const { arranged, filtered, save } = current.current;
      const blocked = orderBlocked(store, filtered);
      if (blocked) {
        setNotice(blocked);
        return;
      }
      const at = sectionIndex(arranged.items, arranged.prefs.pins, item.id);
      const to = where === "top" ? 0 : where === "up" ? at - 1 : at + 1;
      const section = movedSection(arranged.items, arranged.prefs.pins, item.id, to);
      if (!section) return;
      void storeOrder(store, item.id, section, save).then((failure) => {
        if (failure) setNotice(failure);
      });
    },
    [store],
  );

  const done = useCallback(
    (item: Item) => {
      // A decision needs its outcome, which only the item page asks for.
      if (item.type === "decision") props.onOpen(item.id);
      else props.actions.markDone(item, null);
    },
    [props.actions, props.onOpen], // eslint-disable-line react-hooks/exhaustive-deps
  );

  const wake = useCallback((item: Item) => void props.actions.wake?.(item, true), [props.actions]);
  const ownerNameOf = useCallback((id: string) => names.get(id) ?? copy.shell.someone, [names]);

  const renderItem = (item: Item) => (
    <QueueCard
      item={item}
      store={store}
      meId={view.meId}
      now={now}
      timezone={view.timezone}
      senderName={names.get(item.senderId) ?? copy.shell.someone}
      areaName={item.areaId ? (areaNames.get(item.areaId) ?? null) : null}
      pinned={arranged.prefs.pins.has(item.id)}
      unread={unread.has(item.id)}
      manual={arranged.sort === "manual"}
      save={props.save}
      onOpen={props.onOpen}
      onClaim={props.onClaim}
      onDone={done}
      onNotMine={props.actions.notMine}
      onWake={props.actions.wake ? wake : undefined}
      onContext={props.onOpenContext}
      reroute={props.reroute}
      onMove={move}
      onNotice={say}
      ownerNameOf={ownerNameOf}
      density={density}
      onViewRecord={props.onViewRecord}
      onInspect={inspect}
      subjects={subjectChoice}
    />
  );

  const onListKey = (event: React.KeyboardEvent) => {
    if (!event.altKey || (event.key !== "ArrowUp" && event.key !== "ArrowDown")) return;
    const card = (event.target as HTMLElement).closest?.("[data-item-id]");
    const id = card?.getAttribute("data-item-id");
    const item = id ? arranged.items.find((i) => i.id === id) : undefined;
    if (!item) return;
    event.preventDefault();
    move(item, event.key === "ArrowUp" ? "up" : "down");
  };

  const empty = !filtered && arranged.items.length === 0;

  return (
    <div className="queue" ref={region}>
      {props.queueTop}
      <div className="queue-toolbar">
        <TextField
          label={copy.work.filter}
          labelHidden
          size="sm"
          type="search"
          placeholder={copy.work.filterPlaceholder}
          value={filter}
          fieldClassName="queue-toolbar__filter"
          leading={<Icon name="search" size={14} />}
          trailing={
            filtered ? (
              <IconButton
                size="sm"
                icon={<Icon name="close" size={12} />}
                label={copy.work.clearFilter}
                onClick={() => setFilter("")}
              />
            ) : undefined
          }
          onChange={(event) => setFilter(event.target.value)}
        />
        <span className="queue-toolbar__count ui-muted" aria-live="polite">
          {copy.work.queueCount(shown.length)}
        </span>
        <SegmentedControl
          label={copy.work.sortLabel}
          size="sm"
          options={[
            { value: "priority", label: copy.work.sortPriority },
            { value: "manual", label: copy.work.sortManual },
          ]}
          value={arranged.sort}
          onValueChange={(value) => {
            const key = arranged.prefs.account;
            store.set((s) => ({
              queueSort: { ...(s.queueSort ?? {}), [key]: value === "manual" ? "manual" : "priority" },
            }));
            props.save().catch(() => setNotice(copy.items.orderNotSaved));
          }}
        />
      </div>
      {notice ? (
        <Notice tone="warning" onDismiss={() => setNotice(null)}>
          {notice}
        </Notice>
      ) : null}
      {!filtered && props.aboveWork ? <div className="queue-above">{props.aboveWork}</div> : null}
      {empty && props.setupChecklist ? (
        props.setupChecklist
      ) : (
        <div className="queue-list" data-density={density} onKeyDown={onListKey}>
          <VirtualList
            // Rows change height with the density: measured afresh.
            key={density}
            ref={list}
            label={copy.work.list}
            items={shown}
            getKey={(item) => item.id}
            // A card in a wide window: the first pass then draws the rows the list will keep.
            estimateSize={density === "list" ? 61 : 45}
            renderItem={(item) => (
              <div data-item-id={item.id} className="queue-list__row">
                {renderItem(item)}
              </div>
            )}
            onScrollChange={props.onScrollChange}
            {...(props.initialRect ? { initialRect: props.initialRect } : {})}
            empty={
              filtered ? (
                <EmptyState title={copy.work.noMatch} compact icon={<Icon name="filter" size={24} />} />
              ) : (
                <EmptyState
                  title={offline ? copy.work.emptyQueueOffline : copy.work.emptyQueue}
                  description={offline ? copy.work.emptyQueueOfflineHint : copy.work.emptyQueueHint}
                  icon={<Icon name="inbox" size={24} />}
                />
              )
            }
          />
        </div>
      )}
      {arranged.snoozed.length > 0 ? (
        <div className="queue-snoozed">
          <Button
            size="sm"
            variant="ghost"
            aria-expanded={showSnoozed}
            iconAfter={<Icon name={showSnoozed ? "chevronUp" : "chevronDown"} size={12} />}
            onClick={() => setShowSnoozed(!showSnoozed)}
          >
            {copy.work.snoozedHeading(arranged.snoozed.length)}
          </Button>
          {showSnoozed ? (
            <ul className="queue-snoozed__list">
              {arranged.snoozed.map((item) => (
                <li key={item.id}>{renderItem(item)}</li>
              ))}
            </ul>
          ) : null}
        </div>
      ) : null}
      {undo ? (
        <div className="queue-undo" role="status">
          <span>{undo.label}</span>
          <Button size="sm" variant="primary" onClick={() => store.undo()}>
            {copy.work.undo}
          </Button>
          <span className="queue-undo__hint ui-muted">{copy.work.undoHint}</span>
        </div>
      ) : null}
    </div>
  );
}
