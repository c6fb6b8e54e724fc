// The message journey and the talk trip: their state, steps, timers and what the map is handed.
export * from "./journey";
export * from "./view";
export type { JourneyActions } from "./actions";
export { JourneyStore } from "./store";
