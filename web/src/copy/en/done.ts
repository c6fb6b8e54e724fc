export const done = {
  undo: "Done.",
  // What an undo bar says after "Not mine" and an early wake.
  sentBack: "Sent back unassigned.",
  sentTo: (name: string): string => `Sent to ${name}.`,
  woken: "Back in your queue.",
};
