// The item page as the frame shows it: the conversation with the controller's item actions, and the snooze and
// "Not mine" sheets that open over it for this item.
import { useMemo, useState } from "react";
import type { ItemActions } from "../../core/actions";
import type { SessionClient } from "../../core/api";
import { eventsOfItem, itemOf, type State, type Store } from "../../core/state";
import { ConversationPage } from "./ConversationPage";
import { notMineSubjects } from "./model";
import { SnoozeSheet } from "./SnoozeSheet";
import { SuggestSheet } from "./SuggestSheet";
import type { ConversationPageProps } from "./types";

export interface ItemPageProps extends Pick<
  ConversationPageProps,
  | "backLabel"
  | "onBack"
  | "onAskAi"
  | "onReviewPreparation"
  | "onOpenConnections"
  | "onAddPeople"
  | "onManageOwners"
  | "onOpenSubject"
  | "onCreateSubject"
  | "onAcceptSuggestion"
  | "initialReplyFocus"
  | "onReplyFocusConsumed"
  | "above"
> {
  store: Store;
  /** The visible state. */
  state: State;
  itemId: string;
  meId: string;
  client: SessionClient;
  now: string;
  actions: ItemActions;
  collaborator: boolean;
  /** The sheet over the page when its holder keeps it (the frame's navigation); the page keeps its own otherwise. */
  sheet?: ItemSheet;
  onSheet?: (sheet: ItemSheet) => void;
}

export type ItemSheet = "snooze" | "notmine" | null;

export function ItemPage({
  store,
  state,
  itemId,
  meId,
  client,
  now,
  actions,
  collaborator,
  sheet: heldSheet,
  onSheet,
  ...rest
}: ItemPageProps) {
  const [ownSheet, setOwnSheet] = useState<ItemSheet>(null);
  const sheet = onSheet ? (heldSheet ?? null) : ownSheet;
  const setSheet = onSheet ?? setOwnSheet;
  // Worked out again only when the record changes, not on every render of the frame.
  const item = useMemo(() => itemOf(store.idIndex(), state.items, itemId), [store, state.items, itemId]);
  const events = useMemo(() => eventsOfItem(store.idIndex(), state.events, itemId), [store, state.events, itemId]);
  if (!item) return null;
  const area = item.areaId ? state.areas.find((a) => a.id === item.areaId) : undefined;
  const timezone = state.settings?.timezone ?? state.timezone;
  const current = () => store.get().items.find((i) => i.id === itemId) ?? item;
  return (
    <>
      <ConversationPage
        store={store}
        token={client.token}
        item={item}
        area={area}
        areas={state.areas}
        events={events}
        people={state.people}
        meId={meId}
        now={now}
        timezone={timezone}
        attachmentsEnabled={state.attachmentCapability?.enabled ?? true}
        maxAttachmentBytes={state.attachmentCapability?.maxBytes}
        {...rest}
        onCreateSubject={collaborator ? undefined : rest.onCreateSubject}
        onAcceptSuggestion={collaborator ? undefined : rest.onAcceptSuggestion}
        onManageOwners={collaborator || !area ? undefined : rest.onManageOwners}
        onOpenSubject={area ? rest.onOpenSubject : undefined}
        onReply={(body, attachmentIds, mentionedPersonIds) =>
          actions.reply(current(), body, attachmentIds, mentionedPersonIds)
        }
        onDone={(outcome) => void actions.markDone(current(), outcome)}
        onWithdraw={() => void actions.withdraw(current())}
        onClaim={() => actions.claimItem(current())}
        onReopen={(reason) => void actions.reopen(current(), reason)}
        onSnooze={() => setSheet("snooze")}
        onWake={() => void actions.wake(current())}
        onGive={(personId) => void actions.give(current(), personId)}
        onNotMine={() => setSheet("notmine")}
        onMove={collaborator ? undefined : (areaId) => actions.moveItemSubject(current(), areaId)}
        onHide={() => void actions.setDesignHidden(itemId, true)}
        onChooseSubject={(areaId) => actions.chooseItemSubject(current(), areaId)}
      />
      {sheet === "snooze" ? (
        <SnoozeSheet
          item={item}
          now={now}
          timezone={timezone}
          onCancel={() => setSheet(null)}
          onSnooze={(until, reason) => {
            setSheet(null);
            actions.snooze(current(), until, reason);
          }}
        />
      ) : null}
      {sheet === "notmine" ? (
        <SuggestSheet
          areas={notMineSubjects(item, state.areas, state.people, meId)}
          tree={state.areas}
          onCancel={() => setSheet(null)}
          onSkip={() => {
            setSheet(null);
            actions.notMine(current(), null);
          }}
          onSuggest={(areaId) => {
            setSheet(null);
            actions.notMine(current(), areaId);
          }}
        />
      ) : null}
    </>
  );
}
