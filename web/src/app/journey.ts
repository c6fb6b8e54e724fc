// The message journey and the talk trip on the map: their timers run from the controller.
import type { Controller } from "./controller";

/** 3. The journey's and the trip's timers (journey, trip and navigation). */
export function useJourneyTimers(_c: Controller): void {}
