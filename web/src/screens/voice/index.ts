// Calls, meeting notes and dictation as the client core uses them.
export { callSession, endCallForAccount, joinCall, stopRinging, subscribeCall } from "../../core/state/call";
export type { ActiveCall, CallState, RecordedCall } from "../../core/state/call";
export { endMeetingForAccount, meetingState, useMeeting } from "../../core/state/meeting";
export type { MeetingPhase, MeetingState } from "../../core/state/meeting";
export { dictationAvailable, setDictationAvailable, useDictationAvailable } from "./dictation";
export { CallHost, type CallHostProps } from "./CallHost";
export { NotetakerPage, type NotetakerPageProps } from "./NotetakerPage";
