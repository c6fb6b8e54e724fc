// The design system's own words (close buttons, field marks, progress).
export const ui = {
  close: "Close",
  dismiss: "Dismiss",
  optional: "Optional",
  working: "Working…",
  loading: "Loading…",
  cancel: "Cancel",
  failed: "That did not work. Please try again.",
  clear: "Clear",
  required: "Required",
};
