// My queue and the sent list, one at a time, as this account last chose.
import type { Item } from "@orvanet/shared";
import { useCallback, useMemo, useRef, type ReactNode } from "react";
import { copy } from "../../copy";
import type { Reroute } from "../../core/actions";
import { save as saveRecord } from "../../core/persist";
import { accountKey, useStore, type Store } from "../../core/state";
import { Tabs } from "../../ui/frame";
import { Queue, type QueueActions } from "./Queue";
import { SentList, type SentTarget } from "./SentList";
import "./queue.css";

export interface WorkViewsProps {
  store: Store;
  now: string;
  /** Shown and taking keys. */
  active: boolean;
  workspaceView?: "queue" | "subjects";
  target?: SentTarget | null;
  onScrollChange?: (scrolled: boolean) => void;
  queueTop?: ReactNode;
  /** Lines above the queue's work while no filter is active. */
  aboveWork?: ReactNode;
  token?: string;
  setupChecklist?: ReactNode;
  onOpen: (itemId: string, focusReply?: boolean) => void;
  onOpenContext?: (item: Item) => void;
  onInspectItem?: (itemId: string | null) => void;
  onViewRecord?: (item: Item) => void;
  /** Creates a subject for the person's own held request and chooses it; absent for collaborators. */
  onCreateSubject?: (item: Item, subjectId: string, name: string, ownerIds: string[]) => Promise<void>;
  onChooseSubject?: (item: Item, areaId: string) => Promise<void>;
  onClaim: (item: Item) => void;
  reroute: (item: Item, excluding: string | null) => Reroute | null;
  /** Done, "Not mine" and wake from the queue (the item actions). */
  actions: QueueActions;
  onWrite?: () => void;
  /** Saves the whole record; the persistence layer's save by default. */
  save?: () => Promise<void>;
  initialRect?: { width: number; height: number };
}

export function WorkViews(props: WorkViewsProps) {
  const { store } = props;
  const me = useStore(store, (view) => view.people.find((p) => p.id === view.meId));
  const key = me ? accountKey(me.companyId, me.id) : "";
  const stored = useStore(store, (view) => view.workView?.[key]);
  const showing = stored === "posts" ? "posts" : "queue";
  // One function each for the life of the views, whatever the caller passes, so the queue's cards keep their memo.
  const latest = useRef(props);
  latest.current = props;
  const save = useCallback(() => {
    const given = latest.current.save;
    return given ? given() : saveRecord(store.get(), store.get().cursor);
  }, [store]);
  const onOpen = useCallback((itemId: string, focusReply?: boolean) => latest.current.onOpen(itemId, focusReply), []);
  const onOpenContext = useCallback((item: Item) => latest.current.onOpenContext?.(item), []);
  const onClaim = useCallback((item: Item) => latest.current.onClaim(item), []);
  const reroute = useCallback((item: Item, excluding: string | null) => latest.current.reroute(item, excluding), []);
  const onViewRecord = useCallback((item: Item) => latest.current.onViewRecord?.(item), []);
  const onInspectItem = useCallback((itemId: string | null) => latest.current.onInspectItem?.(itemId), []);
  const onScrollChange = useCallback((scrolled: boolean) => latest.current.onScrollChange?.(scrolled), []);
  const onChooseSubject = useCallback(
    (item: Item, areaId: string) => latest.current.onChooseSubject?.(item, areaId) ?? Promise.resolve(),
    [],
  );
  const onCreateSubject = useCallback(
    (item: Item, subjectId: string, name: string, ownerIds: string[]) =>
      latest.current.onCreateSubject?.(item, subjectId, name, ownerIds) ?? Promise.resolve(),
    [],
  );
  const creates = props.onCreateSubject !== undefined;
  const subjects = useMemo(
    () =>
      props.onChooseSubject
        ? { onChoose: onChooseSubject, ...(creates ? { onCreate: onCreateSubject } : {}) }
        : undefined,
    [props.onChooseSubject !== undefined, creates], // eslint-disable-line react-hooks/exhaustive-deps
  );

  const choose = (value: string) => {
    const next = value === "posts" ? "posts" : "queue";
    if (!key || next === showing) return;
    store.set((s) => ({ workView: { ...(s.workView ?? {}), [key]: next } }));
    save().catch(() => {});
  };

  return (
    <section
      className="work-views"
      aria-label={copy.work.views}
      hidden={!props.active && props.workspaceView === "subjects"}
    >
      {/* The tabs name the two lists on screen; the heading says which one this place is. */}
      <h1 className="ui-visually-hidden">{showing === "posts" ? copy.frame.sent : copy.frame.queue}</h1>
      <Tabs
        label={copy.work.views}
        value={showing}
        onValueChange={choose}
        className="work-views__tabs"
        tabs={[
          {
            value: "queue",
            label: copy.work.queueTab,
            content: (
              <Queue
                store={store}
                now={props.now}
                active={props.active && showing === "queue"}
                actions={props.actions}
                save={save}
                queueTop={props.queueTop}
                aboveWork={props.aboveWork}
                setupChecklist={props.setupChecklist}
                onOpen={onOpen}
                onOpenContext={props.onOpenContext ? onOpenContext : undefined}
                onClaim={onClaim}
                reroute={reroute}
                onScrollChange={props.onScrollChange ? onScrollChange : undefined}
                onViewRecord={props.onViewRecord ? onViewRecord : undefined}
                onInspectItem={props.onInspectItem ? onInspectItem : undefined}
                subjects={subjects}
                {...(props.initialRect ? { initialRect: props.initialRect } : {})}
              />
            ),
          },
          {
            value: "posts",
            label: copy.work.sentTab,
            content: (
              <SentList
                store={store}
                now={props.now}
                target={props.target ?? null}
                onOpen={props.onOpen}
                onWrite={props.onWrite}
                onScrollChange={props.onScrollChange ? onScrollChange : undefined}
                {...(props.initialRect ? { initialRect: props.initialRect } : {})}
              />
            ),
          },
        ]}
      />
    </section>
  );
}
