// My queue as the frame's first place: the work views under the queue's top.
import { useCallback } from "react";
import type { Item } from "@orvanet/shared";
import { copy } from "../../copy";
import type { ItemActions } from "../../core/actions";
import type { SessionClient } from "../../core/api";
import type { CompanyActions } from "../../core/actions/company-actions";
import type { State, Store } from "../../core/state";
import { OutlookReview, useOutlookReviewCount } from "../connections";
import { AboveWork, QueueReviews, type QueueTopProps } from "./QueueTop";
import type { AiPause } from "./queue-top";
import { WorkViews } from "./WorkViews";
import { createAndChoose } from "../subjects";

/** What the frame hands a place or overlay, as far as this screen uses it (the frame's screen props fit it). */
export interface WorkScreenProps {
  store: Store;
  state: State;
  session: { companyId: string; personId: string } | null;
  client: SessionClient | null;
  draftAccount: string;
  now: string;
  nav: WorkNav;
  flags: {
    toCompany: string | undefined;
    isAdmin: boolean;
    collaborator: boolean;
    aiPause: AiPause;
    talks: boolean;
    firstRequest?: boolean;
    firstExamples?: readonly string[];
  };
  actions: {
    items?: ItemActions;
    openItem(itemId: string, focusReply?: boolean): void;
    openOverlay(overlay: "box"): void;
    closeOverlay(): void;
    showPlace(place: "sent" | "subjects" | "connections" | "talks"): void;
    /** A talk or brainstorm started with a text, on its page. */
    startTalk?(kind: "talk" | "brainstorm", text: string): void;
    /** The frame's navigation: the item in its subject's context, on the map or in its record; the scroll. */
    dispatch?(event: WorkNavEvent): void;
    /** Subjects for held requests (absent without a session or for collaborators). */
    company?: Pick<CompanyActions, "createSubjectForItem">;
  };
}

/** The frame's navigation events the work views send. */
export type WorkNavEvent =
  | { type: "context"; itemId: string }
  | { type: "inspect"; itemId: string | null }
  | { type: "viewRecord"; itemId: string; subjectId: string | null }
  | { type: "scrolled"; scrolled: boolean };

export interface WorkNav {
  openItemId: string | null;
  overlay: string;
  workspaceView: "queue" | "subjects";
  postsTarget?: { itemId: string | null; token: number } | null;
  designNav?: string;
  designQuery?: string | null;
  /** The preparation to show in the review list, for the account it was asked for. */
  preparationTarget?: { account: string; itemId: string } | null;
}

/** My queue and the sent list take keys only while they are on screen with nothing over them. */
export function workActive(nav: WorkNav): boolean {
  const place = nav.designNav ?? "queue";
  return (
    nav.openItemId === null &&
    nav.overlay === "none" &&
    (place === "queue" || place === "sent") &&
    (nav.designQuery ?? null) === null &&
    nav.workspaceView === "queue"
  );
}

export function QueuePlace(props: WorkScreenProps) {
  const items = props.actions.items;
  // ---- queue top: the Outlook daily check ----
  const online = props.state.connectionStatus === "online";
  const token = props.client?.token ?? null;
  const outlook = useOutlookReviewCount(token, online);
  // Stable for as long as the actions are, so the queue's cards skip renders their item does not need.
  const { actions } = props;
  const onOpen = useCallback((itemId: string, focusReply?: boolean) => actions.openItem(itemId, focusReply), [actions]);
  const onOpenContext = useCallback(
    (item: { id: string }) => actions.dispatch?.({ type: "context", itemId: item.id }),
    [actions],
  );
  // The record of an item: its subject on the map when this person sees it, else the item itself.
  const areas = props.state.areas;
  const onViewRecord = useCallback(
    (item: Item) => {
      const subjectId = item.areaId !== null && areas.some((a) => a.id === item.areaId) ? item.areaId : null;
      actions.dispatch?.({ type: "viewRecord", itemId: item.id, subjectId });
    },
    [actions, areas],
  );
  const onInspectItem = useCallback(
    (itemId: string | null) => actions.dispatch?.({ type: "inspect", itemId }),
    [actions],
  );
  const onScrollChange = useCallback(
    (scrolled: boolean) => actions.dispatch?.({ type: "scrolled", scrolled }),
    [actions],
  );
  const company = props.actions.company;
  if (!items) return <p className="ui-muted">{copy.shell.frameSignedOut}</p>;
  const open = props.nav.openItemId !== null;
  const outlookTop =
    outlook > 0 && !open ? (
      <OutlookReview
        token={token}
        online={online}
        timezone={props.state.timezone}
        onDraft={(text) => items.prepareWorkDraft(text)}
        onConnections={() => props.actions.showPlace("connections")}
      />
    ) : null;
  const top: QueueTopProps = {
    store: props.store,
    state: props.state,
    session: props.session,
    client: props.client,
    draftAccount: props.draftAccount,
    nav: props.nav,
    flags: props.flags,
    onOpen: (itemId) => props.actions.openItem(itemId),
    onPlace: (place) => props.actions.showPlace(place),
    mailboxContent: outlookTop,
    preparationItemId:
      props.nav.preparationTarget?.account === props.draftAccount ? props.nav.preparationTarget.itemId : null,
  };
  return (
    <div className="queue-place">
      <WorkViews
        key={props.draftAccount}
        store={props.store}
        now={props.now}
        active={workActive(props.nav)}
        workspaceView={props.nav.workspaceView}
        target={
          props.nav.postsTarget
            ? {
                token: props.nav.postsTarget.token,
                ...(props.nav.postsTarget.itemId ? { itemId: props.nav.postsTarget.itemId } : {}),
              }
            : null
        }
        token={token ?? undefined}
        queueTop={<QueueReviews {...top} />}
        aboveWork={<AboveWork {...top} />}
        actions={items}
        onOpen={onOpen}
        onOpenContext={actions.dispatch ? onOpenContext : undefined}
        onClaim={items.claimItem}
        reroute={items.reroute}
        onChooseSubject={(item, areaId) => items.chooseItemSubject(item, areaId)}
        {...(company && !props.flags.collaborator
          ? {
              onCreateSubject: (item: Item, subjectId: string, name: string, ownerIds: string[]) =>
                createAndChoose(props.store, company, items, item, subjectId, name, ownerIds),
            }
          : {})}
        {...(actions.dispatch ? { onViewRecord, onInspectItem, onScrollChange } : {})}
        onWrite={() => props.actions.openOverlay("box")}
      />
    </div>
  );
}
