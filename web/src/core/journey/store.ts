// The journey state held outside React, so the send path, the timers and the screens share one copy.
import { journeyStep, noJourney, type JourneyEffect, type JourneyEvent, type JourneyState } from "./journey";

export class JourneyStore {
  private state: JourneyState = noJourney;
  private readonly listeners = new Set<() => void>();

  get = (): JourneyState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  /** Applies one event and returns what the controller must do besides. */
  dispatch(event: JourneyEvent): JourneyEffect[] {
    const step = journeyStep(this.state, event);
    if (step.state !== this.state) {
      this.state = step.state;
      for (const listener of [...this.listeners]) listener();
    }
    return step.effects;
  }
}
