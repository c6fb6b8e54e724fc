import { plural } from "./plural";

export const core = {
  persistIncomplete: "Refusing to overwrite saved work with incomplete data.",
  persistVersion:
    "This saved work needs a different version of Orvanet. It has been preserved; use the matching app version or contact support.",
  persistMigrationUnverified: "Saved account migration could not be verified. Please try again.",
  persistLegacyQuarantined:
    "An older workspace backup has been kept separately because its company connection cannot be verified. It has not been uploaded. Contact support to recover it.",
  secureUnreadable: "Secure saved data is unreadable. Your data has been preserved.",
  secureVersion: "Older saved data needs a compatible Orvanet version. Your data has been preserved.",
  secureTwoCopies:
    "Two different saved copies were found. Both have been preserved; contact support before continuing.",
  secureUnconfirmed: "Secure storage could not confirm the saved copy. Your original data has been preserved.",
  feedbackDismiss: "Dismiss confirmation",
  saving: "Saving…",
  savedHere: "Saved on this device",
  draftWorkspaceClosed: "The draft workspace was closed.",
  draftWorkspaceChanged: "The draft workspace changed.",
  bootSignInFailed: "Sign-in could not be completed.",
  bootStorageFailed: "Secure storage could not be opened.",
  bootTryAgainHint: "Please try again.",
  keyringUnlockToSignIn: "Unlock your keyring (Secret Service) to sign in.",
  keyringUnlockStore: "Unlock your keyring (Secret Service) to open Orvanet. Existing files were preserved.",
  keyringUnavailable: "Your keyring (Secret Service) is not available.",
  keyringNoDefault:
    "Your keyring (Secret Service) has no default collection to keep Orvanet’s key in. Create one in your keyring manager, such as Passwords and Keys, or expose a database in KeePassXC’s Secret Service settings, then try again.",
  bootPreserved: "Your saved work has been preserved.",
  updateWorkChanged: "Your work changed while preparing the update. Try again when you have finished editing.",
  updateInstallFailed: "The update could not be installed. Your work was kept.",
  draftOtherAccount: "This draft belongs to another account.",
  noAccess: "You no longer have access to this item.",
  replyNotSaved: "This reply is not saved on this device. Keep Orvanet open and try again.",
  secureStorageFailed: "Secure sign-in storage could not confirm this change. Try again.",
  secureSessionUnavailable: "Secure sign-in storage is available only in the Orvanet app.",
  signInExpiredCode: "That sign-in has expired. Ask for a new code.",
  uploadFailedShort: "That file did not upload.",
  photoSaveFailed: "Your photo could not be saved. Try again.",
  logoSaveFailed: "The company logo could not be saved. Try again.",
  actionNotSaved: "This action is not saved on this device. Keep Orvanet open and try again.",
  actionIncomplete: "This saved action is incomplete. Please check the item and try again.",
  itemChanged: "This item changed. Please check it before trying again.",
  signInExpiredWork: "Your sign-in expired. Your unsent work is saved on this device.",
  notifyTitle: "Orvanet",
  notifyTitleUrgent: "Orvanet · Urgent update",
  notifyWaiting: (count: number): string =>
    plural(count, {
      one: "# update is waiting. Open Orvanet to read.",
      other: "# updates are waiting. Open Orvanet to read.",
    }),
  notifyArrived: (count: number): string => plural(count, { one: "# thing arrived", other: "# things arrived" }),
  notifyCompleted: (count: number): string =>
    plural(count, { one: "# thing you sent was completed", other: "# things you sent were completed" }),
  notifyReplies: (count: number): string => plural(count, { one: "# new reply", other: "# new replies" }),
  notifyMentions: (count: number): string => plural(count, { one: "# mention", other: "# mentions" }),
  notifyHanded: (count: number): string =>
    plural(count, { one: "# thing you sent changed hands", other: "# things you sent changed hands" }),
  attachmentTooLarge: "This file is too large to keep on this device until it is sent. Nothing was attached.",
  recordFull:
    "Your saved work has reached this device's size limit, so your latest changes could not be saved. What was saved before is unchanged; keep Orvanet open and remove attachments that are not sent yet to make room.",
  updateNotHandedOver:
    "The update was not installed. Try again, or update Orvanet with your package manager. Your work was kept.",
};
