// Talk search. This build reaches no talk service, so a search finds nothing rather than failing.

export interface TalkSearchHit {
  talkId: string;
  seq: number;
  text: string;
}

export const talksApi = {
  async search(_token: string, _query: string): Promise<{ hits: TalkSearchHit[] }> {
    return { hits: [] };
  }
};
