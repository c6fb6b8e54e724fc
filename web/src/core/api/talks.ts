// Talks and the talk search. This build reaches no talk service, so a search finds nothing rather than failing.
import { TALKS_ENABLED } from "../../build-config";

/** Whether this build holds a client of the talk service. It holds none: no talk, brainstorm or call can start. */
const TALK_SERVICE_CLIENT = false;

/**
 * Whether talks are available: a talk can actually start from here. The one answer every part asks (the Box's
 * talk buttons, the setup list's talk step, the sidebar's talk places, the talk search, the call layer, the
 * Progress trends on the Subjects overview): talks are built in and a talk service can be reached.
 */
export const canStartTalks = (): boolean => TALKS_ENABLED && TALK_SERVICE_CLIENT;

export interface TalkSearchHit {
  talkId: string;
  /** The message to jump to, or null for the talk itself. */
  seq: number | null;
  kind: "talk" | "brainstorm";
  /** A line of the talk or message that matched, shown as text. */
  text: string;
}

export const talksApi = {
  async search(_token: string, _query: string): Promise<{ hits: TalkSearchHit[] }> {
    return { hits: [] };
  },
};
