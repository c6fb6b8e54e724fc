import { plural } from "./plural";

// The message journey, the routing stage, the trip card and the talk screens' own texts.
export const journey = {
  routeLabel: "Route of this request",
  tripRouteLabel: "Route of this task",
  fromYou: "You",
  fromWrapup: "Wrap-up",
  noSubjectYet: "No subject yet",
  arrivedIn: (subject: string): string => `Arrived in ${subject}`,
  travellingTo: (subject: string): string => `On its way to ${subject}`,
  waitingIn: (subject: string): string => `Waiting for its person in ${subject}`,
  finale: "Work landed in these subjects",
  stageTitle: "Routing the wrap-up’s tasks",
  stagePreparing: "Finding where each task belongs…",
  stageReady: "Every task has a place. Watch them travel.",
  stageTasks: (n: number): string => plural(n, { one: "# task", other: "# tasks" }),
  stageSkip: "Skip",
  tripTitle: "Tasks from the wrap-up",
  tripProgress: (landed: number, total: number): string =>
    plural(landed, { one: `# of ${total} landed`, other: `# of ${total} landed` }),
  tripLanded: "Landed",
  tripTravelling: "Travelling",
  tripNext: "Next",
  tripAsk: "Waits for its person",
  tripBack: "Back to the talk",
  tripBackWrapup: "Back to the review",
  tripSkip: "Skip to the end",
  tripClose: "Close",
  tripOpen: (text: string): string => `Open “${text}”`,
  talksTitle: "Talks",
  brainstormTitle: "Brainstorms",
  talksList: "Talks",
  talksEmpty: "No talks yet",
  talksEmptyBody: "This workspace does not offer talks yet. Requests, the queue and the Subjects map work as usual.",
  brainstormEmpty: "No brainstorms yet",
  pickTalk: "Choose a talk to see it here.",
  talkUnavailable: "This talk cannot be loaded here yet.",
  startUnavailable: (kind: "talk" | "brainstorm"): string =>
    kind === "talk"
      ? "A talk cannot be started from this workspace yet. Your text is kept below."
      : "A brainstorm cannot be started from this workspace yet. Your text is kept below.",
  startText: "Your text",
  wrapupTitle: "Wrap-up",
  wrapupTasks: (n: number): string => plural(n, { one: "# task became a request", other: "# tasks became requests" }),
  watchTravel: "Watch them find their subjects",
  unread: (n: number): string => plural(n, { one: "# unread", other: "# unread" }),
};
