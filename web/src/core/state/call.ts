// The call state the boot and the updater read. This build has no call service to join, so no call ever
// becomes active here: joining reports that nothing was joined instead of pretending.

export interface ActiveCall {
  talkId: string;
  title: string;
  kind: string;
}

export interface RecordedCall {
  talkId: string;
}

export interface CallState {
  /** The joined call, or null. */
  active: ActiveCall | null;
  /** A finished recorded call still to be sent, or null. */
  recorded: RecordedCall | null;
  /** An incoming ring, or null. */
  ringing: { talkId: string } | null;
}

let state: CallState = { active: null, recorded: null, ringing: null };
const listeners = new Set<() => void>();

function publish(next: CallState): void {
  state = next;
  for (const listener of [...listeners]) listener();
}

/** The current call state. */
export function callSession(): CallState {
  return state;
}

/** Hears every change of the call state; returns the remover. */
export function subscribeCall(listener: () => void): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

/**
 * Joins a talk's call; nothing when already in it. Resolves whether a call was joined: this build reaches no
 * call service, so never.
 */
export async function joinCall(
  _token: string,
  _talkId: string,
  _title: string,
  _changed: () => void,
  _kind: string,
  _answering: boolean,
): Promise<boolean> {
  return false;
}

/** Stops an incoming ring. */
export function stopRinging(): void {
  if (state.ringing !== null) publish({ ...state, ringing: null });
}

/** Leaves any call and stops ringing (an account change). */
export function endCallForAccount(): void {
  if (state.active !== null || state.ringing !== null) publish({ ...state, active: null, ringing: null });
}
