// Talk search. This build reaches no talk service, so a search finds nothing rather than failing.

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
  }
};
