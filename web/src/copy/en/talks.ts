export const talks = {
  back: "Back",
  skip: "Skip",
  close: "Close",
};
