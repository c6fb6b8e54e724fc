// What the screens may do with the journey and the trip; the controller builds it.
import type { JourneyState, TalkTrip } from "./journey";

export interface JourneyActions {
  /** The state now, and a subscription to its changes (for useSyncExternalStore). */
  get(): JourneyState;
  subscribe(listener: () => void): () => void;
  /** The window asks for reduced motion. */
  reducedMotion(): boolean;
  journeyBack(): void;
  /** The journey card's close. */
  closeJourney(): void;
  /** The journey card's "show in sent": ends the journey and reveals the item in the sent list. */
  showReceipt(): void;
  /** The person turned the suggested subject down for now and picks another on the map. */
  pickAnother(token: number): void;
  startTalkTrip(trip: TalkTrip): void;
  showTalkTrip(trip: TalkTrip): void;
  tripLanded(token: number, index: number): void;
  skipTalkTrip(): void;
  talkTripBack(): void;
  closeTalkTrip(): void;
  /** The routing stage's list is ready to hand over. */
  routingReady(): void;
  /** The routing stage has handed over and gone. */
  routingDone(): void;
}
