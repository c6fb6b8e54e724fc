// The Ask AI overlay, in its least form: it names itself, says it is not available and offers the way out.
import { copy, useLanguage } from "../../copy";
import type { AskPlace } from "../../core/state/ask-place";
import type { Item } from "@orvanet/shared";
import type { PreparationStore } from "../../core/caches/preparations";

export interface AskPanelProps {
  place: AskPlace | null;
  task?: { item: Item; onReviewPreparation: () => void } | null;
  onClose: () => void;
  store: PreparationStore;
  token: string | null;
  onConnections: () => void;
  onOpen: (itemId: string, signal?: AbortSignal) => void;
  onDraft: (text: string) => void;
  onStartTalk?: (text: string) => void;
}

export function AskPanel({ task, onClose, onConnections }: AskPanelProps) {
  useLanguage();
  return (
    <section role="dialog" aria-modal="true" aria-label={copy.askAi.title}>
      <h2>{copy.askAi.title}</h2>
      <p>{copy.askAi.unavailable}</p>
      {task ? (
        <button type="button" onClick={task.onReviewPreparation}>
          {copy.askAi.reviewPreparation}
        </button>
      ) : null}
      <button type="button" onClick={onConnections}>
        {copy.shell.openConnections}
      </button>
      <button type="button" onClick={onClose}>
        {copy.askAi.close}
      </button>
    </section>
  );
}
