export const done = {
  undo: "Done."
};
