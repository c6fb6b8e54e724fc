// Agents and AI apps: the agent runs a pull carries, and the consent an AI app asks for before it may act for a
// person (read the request, then approve or deny it, each by an explicit call of the signed-in person).
import type { Person } from "@orvanet/shared";
import { HttpError, type Context, type Router } from "./http";
import { newId, type AiAppRequestRecord, type ServiceState } from "./model";
import { signedIn, type Services } from "./work";

/** Adds an agent's run on an item (tests seed these; no agent runs inside the stand-in). */
export function seedAgentRun(state: ServiceState, input: Record<string, unknown>): { itemId: string } {
  const itemId = input.itemId;
  if (typeof itemId !== "string" || !state.items.has(itemId))
    throw new HttpError(422, "Give the id of an existing item.");
  const { itemId: _id, ...fields } = input;
  state.agentRuns.push({ itemId, fields });
  state.tick();
  return { itemId };
}

/** An AI app asking to act for someone; `companyId` limits it to that company's people. */
export function seedAiAppRequest(state: ServiceState, input: Record<string, unknown>): { id: string } {
  if (typeof input.appName !== "string" || input.appName.trim() === "")
    throw new HttpError(422, "Give the app's name.");
  const companyId = typeof input.companyId === "string" ? input.companyId : null;
  const id = typeof input.id === "string" ? input.id : newId("air", state.now());
  state.aiAppRequests.set(id, {
    id,
    appName: input.appName,
    companyId,
    status: "pending",
    decidedBy: null,
    decidedAt: null,
  });
  return { id };
}

/** The request as this person may see it: not another company's, not one someone else already answered. */
function requestFor(state: ServiceState, person: Person, id: string): AiAppRequestRecord {
  const request = state.aiAppRequests.get(id);
  const visible =
    request !== undefined &&
    (request.companyId === null || request.companyId === person.companyId) &&
    (request.decidedBy === null ||
      (request.decidedBy.companyId === person.companyId && request.decidedBy.personId === person.id));
  if (!visible) throw new HttpError(404, "This request is missing or no longer available.", "not_found");
  return request;
}

function answer(state: ServiceState, person: Person, request: AiAppRequestRecord) {
  const company = state.companies.get(person.companyId);
  return {
    status: 200,
    body: {
      request: { id: request.id, appName: request.appName, companyName: company?.name ?? "", status: request.status },
    },
  };
}

export function agentRoutes(router: Router, services: Services): void {
  const state = services.state;

  router.on("GET", "/ai-apps/requests/:id", (ctx) => {
    const { person } = signedIn(services, ctx);
    return answer(state, person, requestFor(state, person, ctx.params.id!));
  });

  const decide = (status: "approved" | "denied") => (ctx: Context) => {
    const { person } = signedIn(services, ctx);
    const request = requestFor(state, person, ctx.params.id!);
    if (request.status !== "pending" && request.status !== status) {
      throw new HttpError(409, "This request was already answered.", "already_answered");
    }
    if (request.status === "pending") {
      request.status = status;
      request.decidedBy = { companyId: person.companyId, personId: person.id };
      request.decidedAt = state.nowIso();
    }
    return answer(state, person, request);
  };
  router.on("POST", "/ai-apps/requests/:id/approve", decide("approved"));
  router.on("POST", "/ai-apps/requests/:id/deny", decide("denied"));
}
