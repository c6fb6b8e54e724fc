export const accounts = {
  signInCanceledCode: "Sign-in was canceled. Ask for a new code to try again.",
  signInCanceled: "Sign-in was canceled.",
  signInLinkInvalid: "This sign-in link is incomplete or damaged. Ask for a new one.",
  signInOtherAccount: "Another account is open on this device. Sign out of it first to use this sign-in link.",
  desktopLinkMismatch:
    "This sign-in link belongs to another sign-in. Use the link in the newest email, or ask for a new one.",
  chooseCompany: "Which company do you want to open?",
  cancel: "Cancel",
  entryTitle: "Where do you want to go?",
  entryOpen: (name: string): string => `Open ${name}`,
  entryJoin: (name: string): string => `Join ${name}`,
  entryNone: "No company uses this address yet. Ask a colleague to invite you.",
  desktopHandoffTitle: "Continue in the Orvanet app",
  desktopHandoffBody: "Your sign-in finishes in the Orvanet app on this computer.",
  desktopHandoffOpen: "Open Orvanet",
  desktopHandoffInvalid: "This sign-in link is incomplete. Ask for a new sign-in email in the Orvanet app.",
};
