export const err = {
  generic: "That didn’t work. Nothing was lost. Try again."
};
