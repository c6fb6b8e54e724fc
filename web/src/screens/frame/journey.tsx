// The journey and the trip in the frame: what the Subjects map and its docked card are handed, the routing
// stage over everything.
import { useSyncExternalStore, type ReactNode } from "react";
import { copy } from "../../copy";
import { failureText } from "../../core/api";
import { noJourney, tripMapInput, type JourneyActions, type JourneyState } from "../../core/journey";
import { suggestedOwnerIds, suggestionOffer } from "../../core/records/subject-choices";
import { ComposerReceipt } from "../box";
import { RoutingStage, SubjectsPlace, receiptSubjectActions, type MapJourney } from "../subjects";
import { TalkTripCard } from "../talks";
import { ProgressTrends } from "../progress";
import type { ScreenProps } from "./types";

const quiet = () => () => {};
const none = () => noJourney;

function useJourney(actions: JourneyActions | undefined): JourneyState {
  return useSyncExternalStore(actions?.subscribe ?? quiet, actions?.get ?? none);
}

/** The map's journey input and its docked card, or nothing while neither a journey nor a trip runs. */
function journeyOnMap(
  p: ScreenProps,
  state: JourneyState,
  j: JourneyActions,
): { journey: MapJourney | null; card: ReactNode } {
  const { state: view } = p;
  const visible = new Set(view.areas.filter((a) => a.archivedAt == null).map((a) => a.id));
  const run = state.talkTrip;
  if (run) {
    const input = tripMapInput(run, view.items, visible);
    const stop = input.stop;
    return {
      journey: { ...input, onLanded: stop !== undefined ? () => j.tripLanded(run.token, stop) : undefined },
      card: (
        <TalkTripCard
          trip={run.trip}
          index={run.index}
          landed={run.landed}
          items={view.items}
          areas={view.areas}
          people={view.people}
          onBack={j.talkTripBack}
          onClose={j.closeTalkTrip}
          onSkip={j.skipTalkTrip}
        />
      ),
    };
  }
  const journey = state.journey;
  const items = p.actions.items;
  if (!journey || !items) return { journey: null, card: null };
  const item = view.items.find((i) => i.id === journey.itemId);
  const offered = item ? items.journeyChoices(item.id) : null;
  const member = !p.flags.collaborator && p.actions.company !== undefined;
  const offer = item && member ? suggestionOffer(item, view.areas, view.people, view.meId) : null;
  const picking = state.journeyPicking === journey.token;
  const company = p.actions.company;
  const map: MapJourney = {
    itemId: journey.itemId,
    token: journey.token,
    searching: offered?.searching ?? false,
    ...(offered?.choices && item
      ? {
          choices: {
            ...offered.choices,
            // A refused choice says why; the map stays as it was.
            onChoose: (areaId: string) =>
              void items
                .chooseItemSubject(item, areaId)
                .catch((error: unknown) => p.actions.notice(failureText(error))),
          },
        }
      : {}),
    ...(offer && company && item
      ? {
          suggest: {
            name: offer.suggestion.name,
            picking,
            onPickAnother: () => j.pickAnother(journey.token),
            onAccept: (ownerIds: string[]) => {
              const current = p.store.get().items.find((i) => i.id === item.id);
              if (!current) return Promise.reject(new Error(copy.suggestion.failed));
              // The owners chosen, else those the suggestion names: one that names none starts with none.
              return company.acceptSuggestedSubject(
                current,
                ownerIds.length > 0 ? ownerIds : suggestedOwnerIds(current),
              );
            },
          },
        }
      : {}),
  };
  const card = (
    <ComposerReceipt
      store={p.store}
      itemId={journey.itemId}
      connected
      docked
      toCompany={p.flags.toCompany}
      onChoose={(target, areaId) => items.chooseItemSubject(target, areaId)}
      {...(company && member ? receiptSubjectActions(company, (text) => p.actions.notice(text)) : {})}
      onClaim={items.claimItem}
      suggestionOnMap={offer !== null}
      picking={picking}
      onPickAnother={() => j.pickAnother(journey.token)}
      onClose={j.closeJourney}
      onBack={j.journeyBack}
      onShowReceipt={j.showReceipt}
    />
  );
  return { journey: map, card };
}

/** The Subjects place with the journey or the trip on its map. */
export function JourneySubjects(props: ScreenProps) {
  const j = props.actions.journey;
  const state = useJourney(j);
  const { journey, card } = j ? journeyOnMap(props, state, j) : { journey: null, card: null };
  // With talks available the overview carries the Progress trends.
  const trends = props.flags.talks ? (
    <ProgressTrends state={props.state} now={props.now} timezone={props.state.timezone} />
  ) : undefined;
  return <SubjectsPlace {...props} journey={journey} journeyCard={card} overviewTrends={trends} />;
}

/** The full-window routing stage while a wrap-up's tasks are prepared and handed over. */
export function JourneyStage(props: ScreenProps) {
  const j = props.actions.journey;
  const state = useJourney(j);
  const routing = state.routing;
  if (!j || !routing) return null;
  return (
    <RoutingStage
      key={`${routing.trip.talkId ?? routing.trip.externalWrapupId ?? ""}:${routing.trip.stops.length}`}
      trip={routing.trip}
      phase={routing.phase}
      items={props.state.items}
      areas={props.state.areas}
      people={props.state.people}
      onReady={j.routingReady}
      onDone={j.routingDone}
      onSkip={j.skipTalkTrip}
      reducedMotion={j.reducedMotion()}
    />
  );
}
