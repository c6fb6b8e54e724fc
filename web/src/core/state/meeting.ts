// The meeting-notes recording state. Nothing records on this build, so the phase stays "idle" unless a
// recorder moves it.
import { useSyncExternalStore } from "react";

export type MeetingPhase = "idle" | "starting" | "recording" | "sending" | "failed";

export interface MeetingState {
  phase: MeetingPhase;
}

let state: MeetingState = { phase: "idle" };
const listeners = new Set<() => void>();

function publish(next: MeetingState): void {
  state = next;
  for (const listener of [...listeners]) listener();
}

/** The current recording state. */
export function meetingState(): MeetingState {
  return state;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

/** The recording's state, rendered again on every change. */
export function useMeeting(): MeetingState {
  return useSyncExternalStore(subscribe, meetingState, meetingState);
}

/** Discards a meeting being recorded (an account change). */
export function endMeetingForAccount(): void {
  if (state.phase !== "idle") publish({ phase: "idle" });
}
