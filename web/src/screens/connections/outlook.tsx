// The Outlook daily check above the queue. No Outlook service is reachable from this build, so the waiting count
// is 0 (the check never shows) and the card, if it is ever given a count, says plainly what it cannot do.
import { copy, useLanguage } from "../../copy";
import { Button, Notice } from "../../ui";
import "./connections.css";

/** The Outlook daily-check items waiting: 0 without a token or offline, and 0 while no Outlook service exists. */
export function useOutlookReviewCount(_token: string | null, _online: boolean): number {
  return 0;
}

export interface OutlookReviewProps {
  token: string | null;
  online: boolean;
  timezone: string;
  /** Starts a request from a text (the Box opens holding it). */
  onDraft: (text: string) => void;
  onConnections: () => void;
}

export function OutlookReview({ onConnections }: OutlookReviewProps) {
  useLanguage();
  return (
    <Notice
      tone="info"
      live={false}
      className="outlook-review"
      title={copy.connect.outlookTitle}
      actions={
        <Button size="sm" onClick={onConnections}>
          {copy.shell.openConnections}
        </Button>
      }
    >
      {copy.connect.outlookBody}
    </Notice>
  );
}
