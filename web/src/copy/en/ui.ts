// The design system's own words (close buttons, field marks, progress).
export const ui = {
  close: "Close",
  dismiss: "Dismiss",
  optional: "Optional",
  working: "Working…",
  loading: "Loading…"
};
