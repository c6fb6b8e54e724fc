// The service's calls bound to one session. The controller makes one per session and hands it down, so that a
// screen asks the service through it and never carries the bearer itself; the few screens whose own props take
// the token (they pass it to the service's calls) are given it from here.
import { profileImage, type Picture } from "./direct";
import { aiAppRequest, answerAiAppRequest } from "./endpoints";
import { talksApi, type TalkSearchHit } from "./talks";
import type { Session } from "./types";

/** Whose session it is. */
export interface SessionAccount {
  readonly companyId: string;
  readonly personId: string;
}

export interface SessionClient {
  readonly account: SessionAccount;
  /** The bearer, only for the props of the screens that take the token. */
  readonly token: string;
  /** The talk search: the talks and messages that match. */
  searchTalks(query: string): Promise<TalkSearchHit[]>;
  /** A person's profile picture, refused when larger than `maxBytes`. */
  profileImage(personId: string, maxBytes: number): Promise<Picture>;
  /** An AI app's request to act for this person, as the service holds it (unchecked). */
  aiAppRequest(id: string): Promise<unknown>;
  /** The person's answer to an AI app's request; the service answers the request as it now is. */
  answerAiAppRequest(id: string, allow: boolean): Promise<{ request?: { status?: unknown } } | null>;
}

export function sessionClient(session: Session): SessionClient {
  const { token } = session;
  return Object.freeze({
    account: Object.freeze({ companyId: session.companyId, personId: session.personId }),
    token,
    searchTalks: (query: string) => talksApi.search(token, query).then((answer) => answer.hits),
    profileImage: (personId: string, maxBytes: number) => profileImage(token, personId, maxBytes),
    aiAppRequest: (id: string) => aiAppRequest(token, id),
    answerAiAppRequest: (id: string, allow: boolean) => answerAiAppRequest(token, id, allow),
  });
}
