// The operations that need a person: each with its text, the service's words, "Try again", "Review item" and a
// way to give it up, so that no refused action stays on the device for good.
import { useState } from "react";
import { copy } from "../../copy";
import type { AttentionEntry } from "../../core/actions";
import { Button, Icon, Panel } from "../../ui";
import { ConfirmDialog } from "../../ui/frame";
import "./attention.css";

export interface AttentionCardProps {
  entries: readonly AttentionEntry[];
  onRetry: (opId: string) => void;
  onReview: (opId: string) => void;
  onDiscard?: (opId: string) => void;
}

export function AttentionCard({ entries, onRetry, onReview, onDiscard }: AttentionCardProps) {
  const [discarding, setDiscarding] = useState<AttentionEntry | null>(null);
  if (entries.length === 0) return null;
  return (
    <Panel title={copy.shell.attentionLabel} className="attention" level={2}>
      <ul className="attention__list">
        {entries.map((entry) => (
          <li key={entry.opId} className="attention__entry">
            <Icon name="warning" size={16} />
            <div className="attention__text">
              <span className="ui-truncate attention__what">{entry.text}</span>
              <span className="attention__error">{entry.error}</span>
            </div>
            <div className="ui-row">
              <Button size="sm" variant="primary" onClick={() => onRetry(entry.opId)}>
                {copy.shell.tryAgain}
              </Button>
              <Button size="sm" onClick={() => onReview(entry.opId)}>
                {copy.shell.reviewItem}
              </Button>
              {onDiscard ? (
                <Button size="sm" variant="ghost" onClick={() => setDiscarding(entry)}>
                  {copy.shell.discardAction}
                </Button>
              ) : null}
            </div>
          </li>
        ))}
      </ul>
      {onDiscard ? (
        <ConfirmDialog
          open={discarding !== null}
          onOpenChange={(open) => {
            if (!open) setDiscarding(null);
          }}
          title={copy.shell.discardActionTitle}
          description={discarding?.kind === "create" ? copy.shell.discardRequestBody : copy.shell.discardActionBody}
          confirmLabel={copy.shell.discardAction}
          danger
          onConfirm={() => {
            if (discarding) onDiscard(discarding.opId);
          }}
        />
      ) : null}
    </Panel>
  );
}
