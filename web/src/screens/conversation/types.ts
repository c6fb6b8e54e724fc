// What the controller hands the item page and the sheets that open over it.
import type { Area, Item, ItemEvent, Person } from "@orvanet/shared";
import type { ReactNode } from "react";
import type { Store } from "../../core/state";

export interface ConversationPageProps {
  store: Store;
  token: string;
  item: Item;
  /** Its subject, when the person may see it. */
  area?: Area;
  areas: readonly Area[];
  events: readonly ItemEvent[];
  people: readonly Person[];
  meId: string;
  /** The controller's clock, an ISO text. */
  now: string;
  timezone: string;
  initialReplyFocus?: boolean;
  onReplyFocusConsumed?: () => void;
  backLabel: string;
  /** Between the header and the conversation: the frame's operations needing attention. */
  above?: ReactNode;
  onBack: () => void;
  onAskAi?: () => void;
  onReviewPreparation?: () => void;
  onOpenConnections?: () => void;
  /** Returns whether the reply was applied. */
  onReply: (body: string, attachmentIds: string[], mentionedPersonIds: string[]) => boolean;
  onDone: (outcome: string | null) => void;
  onWithdraw: () => void;
  onClaim: () => void;
  onReopen: (reason: string) => void;
  /** Opens the snooze sheet. */
  onSnooze: () => void;
  onWake: () => void;
  onGive: (personId: string) => void;
  /** Opens the "Not mine" sheet. */
  onNotMine: () => void;
  /** Members only. */
  onMove?: (areaId: string) => void;
  onHide: () => void;
  onChooseSubject: (areaId: string) => void | Promise<void>;
  /** Absent for collaborators. */
  onCreateSubject?: (subjectId: string, name: string, ownerIds: string[]) => void | Promise<unknown>;
  /** Absent for collaborators. */
  onAcceptSuggestion?: (ownerIds: string[]) => void | Promise<unknown>;
  onAddPeople?: () => void;
  /** Absent for collaborators or without a subject. */
  onManageOwners?: () => void;
  /** Absent without a subject. */
  onOpenSubject?: () => void;
  /** Whether files may be sent with a reply, and how large each may be. */
  attachmentsEnabled?: boolean;
  maxAttachmentBytes?: number;
}

export interface SuggestSheetProps {
  /** The subjects it may offer. */
  areas: readonly Area[];
  /** Every subject, for paths. */
  tree: readonly Area[];
  onSuggest: (areaId: string) => void;
  onSkip: () => void;
  onCancel: () => void;
}

export interface SnoozeSheetProps {
  item: Item;
  now: string;
  timezone: string;
  /** An ISO instant and the reason. */
  onSnooze: (until: string, reason: string) => void;
  onCancel: () => void;
}
