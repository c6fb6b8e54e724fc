// The agents section of the Connections page: the runs agents made on work this person can see, kept from the
// last pull. Every field an agent sent is shown as plain text.
import { useSyncExternalStore } from "react";
import type { AgentRunSummary } from "../../core/records/agents";
import { copy, getLanguage, useLanguage } from "../../copy";
import { Badge, EmptyState, Icon, Panel, VirtualList, type BadgeTone } from "../../ui";
import { plainName, plainText } from "./plain-text";
import "./connections.css";

/** What the section reads of the state store (the page's Store fits it). */
export interface AgentsStore {
  get(): {
    connectionStatus?: "connecting" | "online" | "offline";
    agentRuns?: { account: string; runs: readonly AgentRunSummary[] };
    items?: readonly { id: string; body: string }[];
  };
  subscribe(listener: () => void): () => void;
}

export interface ConnectionsAgentsProps {
  store: AgentsStore;
  token: string | null;
}

/** The anchor that asking for the agents scrolls into view. */
export const AGENTS_ANCHOR = "ai-agents";

const NAME_MAX = 80;
const TITLE_MAX = 120;
const SUMMARY_MAX = 600;
/** Above this many runs the list scrolls on its own. */
const PLAIN_ROWS = 30;

const STATUS: Record<string, [() => string, BadgeTone]> = {
  review: [() => copy.agents.statusReview, "warning"],
  running: [() => copy.agents.statusRunning, "info"],
  done: [() => copy.agents.statusDone, "success"],
  failed: [() => copy.agents.statusFailed, "danger"],
};

export interface AgentRunView {
  key: string;
  agent: string;
  status: { label: string; tone: BadgeTone } | null;
  item: string;
  summary: string | null;
  at: string | null;
}

function when(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const ms = Date.parse(value);
  if (!Number.isFinite(ms)) return null;
  try {
    return new Intl.DateTimeFormat(getLanguage(), { dateStyle: "medium", timeStyle: "short" }).format(ms);
  } catch {
    return null;
  }
}

/** One run as the section shows it: known statuses in the person's language, anything else as the agent wrote it. */
export function runView(run: AgentRunSummary, index: number, titles: ReadonlyMap<string, string>): AgentRunView {
  const known = typeof run.status === "string" ? STATUS[run.status] : undefined;
  const statusText = known ? known[0]() : plainName(run.status, NAME_MAX);
  const title = plainName((titles.get(run.itemId) ?? "").split("\n")[0], TITLE_MAX);
  return {
    key: typeof run.id === "string" ? `${run.id}` : `${run.itemId}:${index}`,
    agent: plainName(run.agentName, NAME_MAX) ?? copy.agents.unnamed,
    status: statusText ? { label: statusText, tone: known ? known[1] : "neutral" } : null,
    item: title ?? copy.agents.request,
    summary: plainText(run.summary, SUMMARY_MAX),
    at: when(run.finishedAt ?? run.updatedAt ?? run.at ?? run.createdAt),
  };
}

function RunRow({ run }: { run: AgentRunView }) {
  return (
    <article className="connections-run" aria-label={`${run.agent}: ${run.item}`}>
      <div className="connections-run__head">
        <span className="connections-run__agent ui-truncate">{run.agent}</span>
        {run.status ? <Badge tone={run.status.tone}>{run.status.label}</Badge> : null}
        {run.at ? <span className="connections-run__at">{run.at}</span> : null}
      </div>
      <p className="connections-run__item ui-truncate">{run.item}</p>
      {run.summary ? <p className="connections-run__summary">{run.summary}</p> : null}
    </article>
  );
}

const NONE: readonly AgentRunSummary[] = Object.freeze([]);
const NO_ITEMS: readonly { id: string; body: string }[] = Object.freeze([]);

export function ConnectionsAgents({ store }: ConnectionsAgentsProps) {
  useLanguage();
  const status = useSyncExternalStore(store.subscribe, () => store.get().connectionStatus);
  const runs = useSyncExternalStore(store.subscribe, () => store.get().agentRuns?.runs ?? NONE);
  const items = useSyncExternalStore(store.subscribe, () => store.get().items ?? NO_ITEMS);
  const online = status === "online";
  const titles = new Map(items.map((i) => [i.id, i.body]));
  const views = runs.map((run, index) => runView(run, index, titles));

  let body;
  if (views.length === 0) {
    body = (
      <EmptyState
        compact
        level={3}
        icon={<Icon name="person" size={20} />}
        title={online ? copy.agents.none : copy.agents.offline}
      />
    );
  } else if (views.length <= PLAIN_ROWS) {
    body = (
      <ul className="connections-runs" aria-label={copy.agents.listLabel}>
        {views.map((run) => (
          <li key={run.key}>
            <RunRow run={run} />
          </li>
        ))}
      </ul>
    );
  } else {
    body = (
      <div className="connections-runs connections-runs--long">
        <VirtualList
          label={copy.agents.listLabel}
          items={views}
          getKey={(run) => run.key}
          estimateSize={92}
          renderItem={(run) => <RunRow run={run} />}
        />
      </div>
    );
  }
  return (
    <div id={AGENTS_ANCHOR} className="connections-agents" tabIndex={-1}>
      <Panel title={copy.agents.title} description={copy.agents.intro} flush={views.length > 0}>
        {!online && views.length > 0 ? <p className="connections-agents__note">{copy.agents.fromLastSync}</p> : null}
        {body}
      </Panel>
    </div>
  );
}
