export const askAi = {
  review: "Back to review",
  title: "Ask AI",
  close: "Close",
  unavailable: "Ask AI is not available for this company yet.",
  reviewPreparation: "Review preparation",
  promptLabel: "What do you need?",
  promptPlaceholder: "Describe what you need in a few words",
  instead: "You can still turn your text into a request: Orvanet sends it to the right person.",
  aboutSubject: (name: string): string => `About ${name}`,
  aboutItem: (title: string): string => `About “${title}”`,
  startRequest: "Start a request",
  startTalk: "Start a talk",
  readyTitle: "Ready for review",
  untitled: "Untitled request"
};
