// Texts of the company actions: subjects, people, settings and downloads.
export const company = {
  mapNotRefreshed: "Saved. The company map could not be refreshed yet; it catches up with the next sync.",
  createdAsRecorded: (name: string): string => `Created as “${name}”, the name of your first attempt.`,
  adminsOnlyRemove: "Only company admins can remove people.",
  settingsNotLoaded: "The company settings are still loading. Try again in a moment.",
  downloadFailed: "The file could not be saved in Downloads / Orvanet. Check the folder and try again.",
  emailsInvalid: (list: string): string => `Check these addresses: ${list}`,
  emailsNone: "Enter at least one e-mail address.",
};
