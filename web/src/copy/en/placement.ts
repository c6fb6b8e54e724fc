export const placement = {
  failed: "That did not go through. Nothing changed. Try again.",
};
