// Which talks a person reaches. One rule for the sidebar, the talk pages, the call layer and the talk search:
// a member with talk access reaches both kinds; a collaborator is a guest and reaches only the kinds of talks
// shared with them. Starting a new talk stays with members (`talks`), since a guest cannot open one.

export type TalkKind = "talk" | "brainstorm";

export interface TalkReach {
  talk: boolean;
  brainstorm: boolean;
}

export const NO_TALKS: TalkReach = { talk: false, brainstorm: false };

export function talkReach(
  access: { talkAccess: boolean; collaborator: boolean },
  list: readonly { kind: TalkKind }[],
): TalkReach {
  if (!access.talkAccess) return NO_TALKS;
  if (!access.collaborator) return { talk: true, brainstorm: true };
  return { talk: list.some((t) => t.kind === "talk"), brainstorm: list.some((t) => t.kind === "brainstorm") };
}

/** Talks are available at all: the call layer and the talk search run. */
export const talksAvailable = (reach: TalkReach): boolean => reach.talk || reach.brainstorm;

/** The kind a talk page shows. */
export const kindOfPlace = (place: string): TalkKind | null =>
  place === "talks" ? "talk" : place === "brainstorm" ? "brainstorm" : null;
