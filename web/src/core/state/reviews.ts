// The team reviews waiting for this member: agents' results on their own open public requests.
import type { AgentRunSummary } from "../records/agents";
import { accountKey, currentPerson, type State } from "./types";

/** An agent's run whose result waits for the requester to review it. */
const WAITING = "review";

export function pendingTeamReviews(state: Pick<State, "agentRuns" | "items" | "meId" | "people">): AgentRunSummary[] {
  const me = currentPerson(state);
  const runs = state.agentRuns;
  if (!me || !runs || runs.account !== accountKey(me.companyId, me.id)) return [];
  const mine = new Set(
    state.items
      .filter((i) => i.senderId === me.id && i.state !== "done" && i.visibility !== "private")
      .map((i) => i.id),
  );
  return runs.runs.filter((run) => mine.has(run.itemId) && run.status === WAITING);
}
