// The team reviews at the top of My queue: agents' results on this person's own open requests, waiting for them
// to look. What an agent wrote is shown as plain text; opening a review opens the request.
import { useMemo, useState, type ReactNode } from "react";
import { copy } from "../../copy";
import type { AgentRunSummary } from "../../core/records/agents";
import { pendingTeamReviews, useStore, type Store } from "../../core/state";
import { Badge, Button, Icon, Panel, cx } from "../../ui";

export interface TeamReviewPageProps {
  compact: boolean;
  /** Shown (no item page over it). */
  visible: boolean;
  /** The preparation to highlight for this account. */
  preparationItemId: string | null;
  store: Store;
  token: string | null;
  onOpen: (itemId: string) => void;
  /** The Outlook daily check, when it has anything. */
  mailboxContent?: ReactNode;
}

const COMPACT_ROWS = 3;
const text = (value: unknown, max: number): string | null => {
  if (typeof value !== "string") return null;
  const line = value.replace(/\s+/g, " ").trim();
  if (line === "") return null;
  return line.length > max ? `${line.slice(0, max)}…` : line;
};

export function TeamReviewPage(props: TeamReviewPageProps) {
  const runs = useStore(props.store, (view) => view.agentRuns);
  const items = useStore(props.store, (view) => view.items);
  const meId = useStore(props.store, (view) => view.meId);
  const people = useStore(props.store, (view) => view.people);
  const reviews = useMemo(
    () => pendingTeamReviews({ agentRuns: runs, items, meId, people }),
    [runs, items, meId, people],
  );
  const [expanded, setExpanded] = useState(false);
  if (!props.visible || (reviews.length === 0 && !props.mailboxContent)) return null;
  const byId = new Map(items.map((i) => [i.id, i]));
  // The highlighted one first, then as the service listed them.
  const ordered = props.preparationItemId
    ? [...reviews].sort(
        (a, b) => Number(b.itemId === props.preparationItemId) - Number(a.itemId === props.preparationItemId),
      )
    : reviews;
  const shown = props.compact && !expanded ? ordered.slice(0, COMPACT_ROWS) : ordered;

  const row = (run: AgentRunSummary) => {
    const item = byId.get(run.itemId);
    const agent = text(run.agentName, 60) ?? copy.queueTop.agentFallback;
    const summary = text(run.summary, 160);
    const highlighted = run.itemId === props.preparationItemId;
    return (
      <li key={run.itemId} className={cx("queue-review", highlighted && "queue-review--highlighted")}>
        <span className="queue-review__text">
          <span className="queue-review__title">{text(item?.body, 120) ?? ""}</span>
          <span className="queue-review__meta">
            {copy.queueTop.reviewBy(agent)}
            {highlighted ? <Badge tone="accent">{copy.queueTop.highlighted}</Badge> : null}
          </span>
          {summary ? <span className="queue-review__summary">{summary}</span> : null}
        </span>
        <Button size="sm" variant={highlighted ? "primary" : "secondary"} onClick={() => props.onOpen(run.itemId)}>
          {copy.queueTop.review}
        </Button>
      </li>
    );
  };

  return (
    <Panel
      title={copy.queueTop.reviewsTitle}
      description={reviews.length > 0 ? copy.queueTop.reviewsCount(reviews.length) : undefined}
      className="queue-reviews"
      flush
    >
      {reviews.length > 0 ? (
        <ul className="queue-reviews__list" aria-label={copy.queueTop.reviewsList}>
          {shown.map(row)}
        </ul>
      ) : null}
      {props.compact && reviews.length > COMPACT_ROWS ? (
        <div className="queue-reviews__more">
          <Button
            size="sm"
            variant="ghost"
            aria-expanded={expanded}
            iconAfter={<Icon name={expanded ? "chevronUp" : "chevronDown"} size={12} />}
            onClick={() => setExpanded(!expanded)}
          >
            {expanded ? copy.queueTop.showFewer : copy.queueTop.showAll(reviews.length)}
          </Button>
        </div>
      ) : null}
      {props.mailboxContent ?? null}
    </Panel>
  );
}
