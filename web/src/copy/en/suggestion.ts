export const suggestion = {
  failed: "The subject was not created. Nothing was lost. Try again.",
};
