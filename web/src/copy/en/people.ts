export const people = {
  tab: "People",
  activeNow: "Active now",
  away: "Away",
};
