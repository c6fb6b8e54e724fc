// Which encrypted store a page reads and writes: one per account and API origin, one for the signed-out page.
import { isRecord } from "@orvanet/shared";
import type { Session } from "../api/types";

/** The older shared record: read only as the source of a take-over, never opened as a workspace. */
export const LEGACY_NAMESPACE = "orvanet-local-store-v1";
export const WORKSPACE_PREFIX = "orvanet-workspace-v1:";
/** Set when a legacy record had to be held apart because its company could not be verified. */
export const LEGACY_QUARANTINE_KEY = "orvanet.legacy-quarantined";

export interface WorkspaceScope {
  /** The API origin. */
  base: string;
  /** The browser storage key (unused on the desktop). */
  key: string;
  /** The namespace handed to the shell's store commands. */
  namespace: string;
  session: Session | null;
  /** Only the serverless workspace of a loopback origin; never on the desktop. */
  local: boolean;
}

const LOOPBACK_HOSTS = new Set(["localhost", "127.0.0.1", "[::1]"]);

function isLoopbackOrigin(origin: string): boolean {
  try {
    return LOOPBACK_HOSTS.has(new URL(origin).hostname);
  } catch {
    return false;
  }
}

export function workspaceScope(base: string, session: Session | null, connectedOnly = false): WorkspaceScope {
  const local = !session && !connectedOnly && isLoopbackOrigin(base);
  const suffix = JSON.stringify(session ? [base, session.companyId, session.personId] : [base, "signin"]);
  return {
    base,
    key: local ? "orvanet.store" : `orvanet.store:${suffix}`,
    namespace: local ? LEGACY_NAMESPACE : WORKSPACE_PREFIX + suffix,
    session,
    local,
  };
}

/** The parts of a candidate record the trust test reads; anything may be missing or of the wrong type. */
export interface MigrationCandidate {
  apiOrigin?: unknown;
  meId?: unknown;
  people?: unknown;
}

/** Whether a record found under the legacy namespace belongs to this scope's account. */
export function mayMigrateWorkspace(candidate: MigrationCandidate, scope: WorkspaceScope): boolean {
  if (scope.local) return true;
  const session = scope.session;
  if (!session) return false;
  if (typeof candidate.apiOrigin !== "string" || candidate.apiOrigin !== scope.base) return false;
  if (candidate.meId !== session.personId) return false;
  if (!Array.isArray(candidate.people)) return false;
  return candidate.people.some(
    (person: unknown) => isRecord(person) && person.id === session.personId && person.companyId === session.companyId,
  );
}
