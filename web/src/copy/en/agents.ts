export const agents = {
  title: "Agents",
  none: "No agents work for this company yet.",
  offline: "Agents show here while Orvanet is connected."
};
