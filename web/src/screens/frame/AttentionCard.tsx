// The operations that need a person: each with its text, the service's words, "Try again" and "Review item".
import { copy } from "../../copy";
import type { AttentionEntry } from "../../core/actions";
import { Button, Icon, Panel } from "../../ui";
import "./attention.css";

export interface AttentionCardProps {
  entries: readonly AttentionEntry[];
  onRetry: (opId: string) => void;
  onReview: (opId: string) => void;
}

export function AttentionCard({ entries, onRetry, onReview }: AttentionCardProps) {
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
            </div>
          </li>
        ))}
      </ul>
    </Panel>
  );
}
