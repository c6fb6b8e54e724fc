// Talks as the client core uses them: the page events, the summary hook, search, trips and the screens.
export {
  TALK_EVENT,
  TALK_OPEN_EVENT,
  TALK_TYPING_EVENT,
  isTalkId,
  onTalkJump,
  requestTalkJump,
  takeTalkJump,
  type TalkEventDetail,
  type TalkJump,
  type TalkTypingDetail,
} from "../../core/sync/talk-events";
export { talksApi, type TalkSearchHit } from "../../core/api/talks";
export { useTalksSummary, type TalkRosterEntry, type TalkSummary, type TalksSummary } from "./summary";
export type { TalkTrip, TalkTripStop } from "./trip";
export { Talks, type TalksProps } from "./Talks";
export { TalkTripCard, type TalkTripCardProps } from "./TalkTripCard";
export { ExternalWrapup, type ExternalWrapupProps } from "./ExternalWrapup";
