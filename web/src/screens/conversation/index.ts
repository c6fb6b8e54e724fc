export { ConversationPage } from "./ConversationPage";
export { ItemPage, type ItemPageProps, type ItemSheet } from "./ItemPage";
export { ReplyComposer, type ReplyComposerProps } from "./ReplyComposer";
export {
  ReplyReactions,
  shownReactions,
  toggleReaction,
  REACTION_CHOICES,
  type ReplyReactionsProps,
} from "./ReplyReactions";
export { SnoozeSheet } from "./SnoozeSheet";
export { SuggestSheet } from "./SuggestSheet";
export { CreateSubjectDialog, SubjectDialog } from "./ItemDialogs";
export { downloadItemFile } from "./downloads";
export { choiceInZone, formatTime, giveCandidates, notMineSubjects, zoneHint } from "./model";
export type { ConversationPageProps, SnoozeSheetProps, SuggestSheetProps } from "./types";
