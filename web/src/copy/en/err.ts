export const err = {
  generic: "That didn’t work. Nothing was lost. Try again.",
  unreachable: "Orvanet can’t reach the service. Check your connection, then try again.",
};
