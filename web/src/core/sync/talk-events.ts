// Page events between the live channel and the talk screens, and the talk jump request.
import { TALK_ID_PATTERN } from "../records/ids";

/** A talk changed (ids only); the talk screens fetch it again. */
export const TALK_EVENT = "orvanet:talk";
/** Someone is typing in a talk. */
export const TALK_TYPING_EVENT = "orvanet:talk-typing";
/** A talk opens another talk. */
export const TALK_OPEN_EVENT = "orvanet:talk-open";

export interface TalkEventDetail {
  talkId: string;
  notify: boolean;
}

export interface TalkTypingDetail {
  talkId: string;
  personId: string;
}

/** Whether a value from outside is a talk id of the client id form. */
export function isTalkId(value: unknown): value is string {
  return typeof value === "string" && TALK_ID_PATTERN.test(value);
}

export interface TalkJump {
  talkId: string;
  seq: number;
}

type JumpListener = (jump: TalkJump) => void;

let waitingJump: TalkJump | null = null;
const jumpListeners = new Set<JumpListener>();

/** Asks the talk screen to jump to a message; kept until a screen takes it. */
export function requestTalkJump(talkId: string, seq: number): void {
  if (!isTalkId(talkId) || !Number.isSafeInteger(seq) || seq < 0) return;
  waitingJump = { talkId, seq };
  for (const listener of [...jumpListeners]) listener(waitingJump);
}

/** The waiting jump for this talk, taken once. */
export function takeTalkJump(talkId: string): TalkJump | null {
  if (waitingJump?.talkId !== talkId) return null;
  const jump = waitingJump;
  waitingJump = null;
  return jump;
}

/** Hears every jump request; returns the remover. */
export function onTalkJump(listener: JumpListener): () => void {
  jumpListeners.add(listener);
  return () => void jumpListeners.delete(listener);
}
