// English texts: the built-in table and the fallback for every other language.

const plural = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

export const en = {
  core: {
    persistIncomplete: "Refusing to overwrite saved work with incomplete data.",
    persistVersion:
      "This saved work needs a different version of Orvanet. It has been preserved; use the matching app version or contact support.",
    persistMigrationUnverified: "Saved account migration could not be verified. Please try again.",
    persistLegacyQuarantined:
      "An older workspace backup has been kept separately because its company connection cannot be verified. It has not been uploaded. Contact support to recover it.",
    secureUnreadable: "Secure saved data is unreadable. Your data has been preserved.",
    secureVersion: "Older saved data needs a compatible Orvanet version. Your data has been preserved.",
    secureTwoCopies: "Two different saved copies were found. Both have been preserved; contact support before continuing.",
    secureUnconfirmed: "Secure storage could not confirm the saved copy. Your original data has been preserved.",
    feedbackDismiss: "Dismiss confirmation",
    draftWorkspaceClosed: "The draft workspace was closed.",
    draftWorkspaceChanged: "The draft workspace changed.",
    bootSignInFailed: "Sign-in could not be completed.",
    bootStorageFailed: "Secure storage could not be opened.",
    bootTryAgainHint: "Please try again.",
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
      `${plural(count, "update is", "updates are")} waiting. Open Orvanet to read.`,
    notifyArrived: (count: number): string => plural(count, "thing arrived", "things arrived"),
    notifyCompleted: (count: number): string =>
      plural(count, "thing you sent was completed", "things you sent were completed"),
    notifyReplies: (count: number): string => plural(count, "new reply", "new replies"),
    notifyMentions: (count: number): string => plural(count, "mention", "mentions"),
    notifyHanded: (count: number): string => `${plural(count, "thing", "things")} you sent changed hands`
  },
  shell: {
    savedUnreadable: "Saved work could not be read. It has been preserved.",
    recovered: "Saved work was recovered from the encrypted backup. Review your most recent changes.",
    saveFailed: "This device could not save your changes. Keep Orvanet open while it tries again.",
    updateReady: "An update is ready. Installing may close Orvanet. ",
    installUpdate: "Install update",
    preparingUpdate: "Preparing the update…",
    installingUpdate: "Installing update. Please keep Orvanet open.",
    updateInstalled: "Update installed. ",
    restartNow: "Restart Orvanet now",
    productName: "Orvanet",
    openingSavedWork: "Opening your saved work…",
    openingStaffConsole: "Opening staff console…",
    tryAgain: "Try again",
    backToSignIn: "Back to sign-in",
    dismiss: "Dismiss",
    companyNotOpened: "That company could not be opened.",
    settingsNotRefreshed: "Company settings could not be refreshed. Changes need a connection.",
    emailLinksUnavailable: "Opening email links is unavailable. Enter the six-digit code instead.",
    expiredSignInStuck:
      "Your expired sign-in could not be removed from secure storage. Unlock your system keychain and restart Orvanet to try again. Your work is preserved.",
    linkChecking: "Connecting to check access to the linked post…",
    linkUnavailable:
      "This post is unavailable for this account. It may have been removed or your access may have changed.",
    reviewLinkUnavailable: "This review link is unavailable for this account. Sign in to its company to open it.",
    subjectsMembersOnly: "Subjects are managed by company members.",
    subjectGoneChoose: "This subject is no longer available. Choose another subject.",
    owns: (owner: string, subject: string): string => `${owner} owns ${subject}.`,
    someone: "someone",
    draftGone: "This draft is no longer available. Close this window and check Waiting before trying again.",
    trySavingAgain: "Try saving again",
    notMine: "Not mine",
    senderOnlyChoose: "Only the sender can choose a subject for this unrouted item.",
    subjectGone: "This subject is no longer available.",
    moveRequested: (subject: string): string => `Move to ${subject} requested. Waiting for confirmation.`,
    hiddenOnDevice: "Hidden on this device. Restore it from Archive → Hidden.",
    conversationRestored: "Conversation restored.",
    hidePrefFailed: "This visibility preference could not be saved. Try again.",
    attentionLabel: "Actions needing attention",
    attentionFile: "File",
    reviewItem: "Review item",
    showIntroAgain: "Show the introduction again",
    requestNewSignIn: "Request a new sign-in email in this application.",
    openingCompany: "Opening your company",
    connectToOpen: "Connect to open this company for the first time. Your saved work stays on this device.",
    loadingCompany: "Loading your company and its subjects…",
    tryConnectionAgain: "Try connection again",
    signOutDevice: "Sign out on this device",
    signOutFailed: "Sign-out could not be saved. Try again.",
    accountChanged: "Account changed",
    privacyCleanup: "Privacy cleanup must finish before switching workspaces. Please try again shortly.",
    companySignedOut: "That company is no longer signed in on this device.",
    slackClaimStart: "Finish connecting ",
    slackClaimEnd: " from Slack — one click away.",
    openConnections: "Open Connections",
    peopleIntro: "Manage people, agents and their access.",
    setUpCompany: "Set up company",
    addPeople: "Add people",
    backTo: (place: string): string => `Back to ${place}`,
    backToSearch: "Back to search",
    yourCompany: "Your company",
    thisCompany: "This company",
    anotherCompany: "Another company",
    requestGone: "This request is no longer available.",
    notificationFailed: "A notification could not be shown. Your work is still in Orvanet.",
    membersOnly: "Only company members can manage the company.",
    subjectDraftInvalid: "Use a subject name of up to 60 characters and between 1 and 100 owners.",
    chooseActiveOwners: "Choose active owners from this company.",
    subjectExists: "A subject with this name already exists in this group.",
    subjectNameTooLong: "Use a subject name of up to 60 characters.",
    subjectNameUsed: "That subject name is already used within this group.",
    subjectArchived: "Subject archived. Its conversations stay readable under Archived.",
    grantAccessFirst: "Grant collaborators access to this subject before assigning ownership.",
    grantAccessFallback: "Grant this collaborator subject access before assigning a fallback.",
    authorOnlyCreate: "Only the author can create a subject for this unrouted item.",
    subjectChanged: "This subject’s details changed. Choose it from the subject list to review the current owners.",
    adminsOnlyAccess: "Only company admins can change access.",
    adminsOnlyAdmin: "Only company admins can change who is an admin.",
    frameSignedIn: "Your workspace is open.",
    frameSignedOut: "You are not signed in."
  },
  companies: {
    full: (limit: number): string => `This device already holds ${limit} companies. Sign out of one first.`,
    vaultFull: "Secure storage on this device cannot hold another company. Sign out of one first.",
    backTo: (name?: string | null): string => (name ? `Back to ${name}` : "Back to your company"),
    needsYou: (name: string): string => `Something needs you in ${name}.`,
    notify: (company: string, title: string): string => `${company}: ${title}`
  },
  err: {
    generic: "That didn’t work. Nothing was lost. Try again."
  },
  talks: {
    back: "Back",
    skip: "Skip",
    close: "Close"
  },
  done: {
    undo: "Done."
  },
  askAi: {
    review: "Back to review",
    title: "Ask AI",
    close: "Close",
    unavailable: "Ask AI is not available for this company yet.",
    reviewPreparation: "Review preparation"
  },
  agents: {
    title: "Agents",
    none: "No agents work for this company yet.",
    offline: "Agents show here while Orvanet is connected."
  },
  items: {
    askAi: "Back to Ask AI",
    pinNotSaved: "This change is not saved yet. Try saving again.",
    orderTooLong: "Manual ordering supports up to 500 saved items. This move was not applied.",
    orderNotSaved: "Your order is not saved yet.",
    replyNotSent: "This reply could not be sent. Your text and files are still here.",
    editUnsentReply: "Edit unsent reply"
  },
  people: {
    tab: "People",
    activeNow: "Active now",
    away: "Away"
  },
  accounts: {
    signInCanceledCode: "Sign-in was canceled. Ask for a new code to try again.",
    signInCanceled: "Sign-in was canceled.",
    signInLinkInvalid: "This sign-in link is incomplete or damaged. Ask for a new one.",
    signInOtherAccount: "Another account is open on this device. Sign out of it first to use this sign-in link.",
    desktopLinkMismatch: "This sign-in link belongs to another sign-in. Use the link in the newest email, or ask for a new one.",
    chooseCompany: "Which company do you want to open?",
    cancel: "Cancel",
    entryTitle: "Where do you want to go?",
    entryOpen: (name: string): string => `Open ${name}`,
    entryJoin: (name: string): string => `Join ${name}`,
    entryNone: "No company uses this address yet. Ask a colleague to invite you.",
    desktopHandoffTitle: "Continue in the Orvanet app",
    desktopHandoffBody: "Your sign-in finishes in the Orvanet app on this computer.",
    desktopHandoffOpen: "Open Orvanet",
    desktopHandoffInvalid: "This sign-in link is incomplete. Ask for a new sign-in email in the Orvanet app."
  },
  placement: {
    failed: "That did not go through. Nothing changed. Try again."
  },
  set: {
    aiMatchingPaused:
      "AI matching has reached this month’s limit. Requests are matched the basic way until next month; nothing is lost.",
    aiMatchingPausedToday:
      "AI matching is paused until tomorrow: today’s limit is reached. Requests are matched the basic way meanwhile; nothing is lost."
  },
  setup: {
    emailCardTitle: "Invite by email"
  },
  subjects: {
    whichSubject: "Which subject is this about?",
    moveFailed: "The subject could not be moved. Try again.",
    restored: "Restored. It is back on the map.",
    changeNotSaved: "That change could not be saved. Try again.",
    exportSaved: "Records saved in Downloads / Orvanet. Attachment file contents are not included."
  },
  suggestion: {
    failed: "The subject was not created. Nothing was lost. Try again."
  },
  connect: {
    slackDefaultTeam: "your Slack workspace",
    loading: "Loading the request…",
    missing: "This request is missing or no longer available.",
    signInFirst: "Sign in to Orvanet to answer this request.",
    signIn: "Sign in",
    asks: (app: string, company: string): string => `${app} asks to act for you in ${company}.`,
    explain: "It can read your work and send requests as you. You can disconnect it later in Connections.",
    allow: (app: string): string => `Allow ${app}`,
    deny: "Deny",
    allowed: (app: string): string => `${app} is connected. You can close this page.`,
    denied: "The request was declined. You can close this page."
  },
  staff: {
    title: "Staff console",
    signInFirst: "Sign in with your staff account to open the staff console.",
    signIn: "Sign in",
    unavailable: "The staff console is not available in this version of Orvanet."
  }
};

export type Copy = typeof en;

/** A translated table: any group or key may be missing and then reads in English. */
export type CopyTable = { [G in keyof Copy]?: { [K in keyof Copy[G]]?: Copy[G][K] } };
