// Calls, meeting notes and dictation as the client core uses them.
export { callSession, endCallForAccount, joinCall, stopRinging, subscribeCall } from "./call";
export type { ActiveCall, CallState, RecordedCall } from "./call";
export { endMeetingForAccount, meetingState, useMeeting } from "./meeting";
export type { MeetingPhase, MeetingState } from "./meeting";
export { dictationAvailable, setDictationAvailable, useDictationAvailable } from "./dictation";
export { CallHost, type CallHostProps } from "./CallHost";
export { NotetakerPage, type NotetakerPageProps } from "./NotetakerPage";
