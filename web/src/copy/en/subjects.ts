export const subjects = {
  whichSubject: "Which subject is this about?",
  moveFailed: "The subject could not be moved. Try again.",
  restored: "Restored. It is back on the map.",
  changeNotSaved: "That change could not be saved. Try again.",
  exportSaved: "Records saved in Downloads / Orvanet. Attachment file contents are not included.",
};
