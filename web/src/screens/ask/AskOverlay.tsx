// Ask AI as the frame's overlay: the open item as its task, else the place it was opened from; its draft starts a
// request in the Box, its talk start opens Talks with the text, and an item it opens replaces it.
import { copy } from "../../copy";
import type { ItemActions } from "../../core/actions";
import type { SessionClient } from "../../core/api";
import { pathOf } from "../../core/records/subjects";
import { getAskPlace, type AskPlace } from "../../core/state/ask-place";
import type { State, Store } from "../../core/state";
import { AskPanel } from "./AskPanel";

/** What the overlay needs of the frame's screen props (they fit it). */
export interface AskOverlayProps {
  store: Store;
  state: State;
  client: SessionClient | null;
  draftAccount: string;
  nav: { openItemId: string | null; designNav: string; recordTarget: { subjectId: string } | null };
  flags: { talks: boolean };
  setTalkId(talkId: string | null): void;
  actions: {
    items?: ItemActions;
    openItem(itemId: string): void;
    closeOverlay(): void;
    dispatch(event: { type: "reviewPreparation"; itemId: string; account: string }): void;
    showPlace(place: "talks"): void;
    openAi(agents: boolean): void;
    navigate(patch: { talkStart?: { kind: "talk"; text: string } }): void;
    notice(text: string): void;
    openProgressItem?(itemId: string, signal?: AbortSignal): Promise<boolean>;
  };
}

/** The subject (or task) Ask AI was opened from, named for the person. */
export function askPlaceOf(state: Pick<State, "areas">, nav: AskOverlayProps["nav"]): AskPlace | null {
  const kept = getAskPlace();
  const place =
    kept ??
    (nav.designNav === "subjects" && nav.recordTarget
      ? { kind: "subject" as const, id: nav.recordTarget.subjectId }
      : null);
  if (!place || place.label || place.kind !== "subject") return place;
  const known = state.areas.some((a) => a.id === place.id);
  return known ? { ...place, label: pathOf(state.areas, place.id) } : place;
}

export function AskOverlay({ store, state, client, draftAccount, nav, flags, setTalkId, actions }: AskOverlayProps) {
  const item = nav.openItemId ? state.items.find((i) => i.id === nav.openItemId) : undefined;
  // The item comes fresh from the service (offline or unreadable, the reason shows in the panel); a change
  // meanwhile (a newer pull, another account) is given one more try, as Progress does.
  const open = async (itemId: string, signal?: AbortSignal) => {
    const fetchItem = actions.openProgressItem;
    if (!fetchItem) throw new Error(copy.shell.frameSignedOut);
    let ready = await fetchItem(itemId, signal);
    if (!ready && !signal?.aborted) ready = await fetchItem(itemId, signal);
    if (!ready || signal?.aborted) return;
    actions.closeOverlay();
    actions.openItem(itemId);
  };
  return (
    <AskPanel
      place={item ? null : askPlaceOf(state, nav)}
      task={
        item
          ? {
              item,
              onReviewPreparation: () =>
                actions.dispatch({ type: "reviewPreparation", itemId: item.id, account: draftAccount }),
            }
          : null
      }
      onClose={actions.closeOverlay}
      store={store}
      token={client?.token ?? null}
      // From Ask AI, Connections opens at its agents section.
      onConnections={() => actions.openAi(true)}
      onOpen={open}
      onDraft={(text) => {
        if (actions.items) actions.items.prepareWorkDraft(text);
        else {
          actions.closeOverlay();
          actions.notice(copy.shell.frameSignedOut);
        }
      }}
      {...(flags.talks
        ? {
            onStartTalk: (text: string) => {
              setTalkId(null);
              actions.showPlace("talks");
              actions.navigate({ talkStart: { kind: "talk", text } });
            },
          }
        : {})}
    />
  );
}
