import { plural } from "./plural";

// The top of My queue: team reviews waiting for this person and the new owner's setup list.
export const queueTop = {
  reviewsTitle: "Team reviews",
  reviewsCount: (n: number): string =>
    plural(n, {
      one: "# result from agents waiting for your review",
      other: "# results from agents waiting for your review",
    }),
  reviewsList: "Agents' results waiting for your review",
  agentFallback: "An agent",
  reviewBy: (agent: string): string => `${agent} finished its part`,
  review: "Review",
  highlighted: "Prepared for you",
  showAll: (n: number): string => `Show all ${n}`,
  showFewer: "Show fewer",
  setupTitle: (company: string): string => `Set up ${company}`,
  setupProgress: (done: number, all: number): string =>
    plural(done, { one: `# of ${all} done`, other: `# of ${all} done` }),
  setupHide: "Hide the setup list",
  setupDone: "Setup finished. Your company is ready for requests.",
  stepDone: "Done",
  stepSubjects: "Add the subjects you look after",
  stepSubjectsHint: "Requests reach you through the subjects you own.",
  stepSubjectsDone: (n: number): string => plural(n, { one: "You own # subject.", other: "You own # subjects." }),
  stepPeople: "Invite your colleagues",
  stepPeopleHint: "Invite them from People, or share the company's join link.",
  stepPeopleDone: (n: number): string =>
    plural(n, { one: "# colleague is in the company.", other: "# colleagues are in the company." }),
  stepRequest: "Send a first request",
  stepRequestHint: "Write it to the whole company; Orvanet finds the owner.",
  stepRequestDone: (text: string): string => `“${text}” found its subject.`,
  stepConnections: "Connect Slack or Outlook",
  stepConnectionsHint: "Requests that start in other tools can land here too.",
  stepTalks: "Start a talk with your team",
  stepTalksHint: "A talk ends in a wrap-up whose tasks become routed work.",
  openMap: "Open the map",
  seeOnMap: "See it on the map",
  openConnections: "Open Connections",
  openTalks: "Open Talks",
  stepUnavailable: "Not available in this version of Orvanet.",
};
