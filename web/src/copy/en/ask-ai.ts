export const askAi = {
  review: "Back to review",
  title: "Ask AI",
  close: "Close",
  unavailable: "Ask AI is not available for this company yet.",
  reviewPreparation: "Review preparation"
};
