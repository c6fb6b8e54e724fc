export const agents = {
  title: "Agents",
  none: "No agents work for this company yet.",
  offline: "Agents show here while Orvanet is connected.",
  intro: "What agents did on work you can see. Their results are shown as they sent them.",
  listLabel: "Agent runs",
  unnamed: "An agent",
  request: "Request",
  statusReview: "Waiting for review",
  statusRunning: "Working",
  statusDone: "Finished",
  statusFailed: "Did not finish",
  fromLastSync: "Shown from the last time Orvanet was connected.",
};
