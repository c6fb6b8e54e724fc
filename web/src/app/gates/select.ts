// Which full screen shows instead of the frame: a pure choice over what the controller knows, evaluated on every
// render. The first gate that applies wins; the effects that go with a gate live in its hooks, never here.
import { areaOwners, parseInstant, type Area, type Person } from "@orvanet/shared";

export type Gate =
  "boot" | "signIn" | "opening" | "grace" | "placement" | "introSkip" | "intro" | "connection" | "frame";

export interface GateInputs {
  hydrated: boolean;
  /** The reachability probe's answer; null until it has answered. */
  connected: boolean | null;
  hasSession: boolean;
  /** The session's person id, when a session exists. */
  sessionPersonId: string | null;
  meId: string;
  companyName: string | null;
  seenFirstRun: boolean;
  introReplay: boolean;
  firstRequest: boolean;
  firstRunGraceOver: boolean;
  placementStepDone: boolean;
  placementStepOpen: boolean;
  connectionIntroDone: boolean;
  cameByLink: boolean;
  /** This person in the people list has a `joinedAt`. */
  meJoined: boolean;
  collaborator: boolean;
  isAdmin: boolean;
  joinedRecently: boolean;
  soleFounder: boolean;
  onMap: boolean;
  placementPending: boolean;
  needsConnection: boolean;
}

/**
 * A signed-in person whose own record is loaded opens on it at once: their saved work is never held behind the
 * reachability probe (the offline line says so if the service turns out not to answer).
 */
export function opensFromDisk(i: Pick<GateInputs, "hydrated" | "hasSession" | "meId" | "sessionPersonId">): boolean {
  return i.hydrated && i.hasSession && i.meId !== "" && i.meId === i.sessionPersonId;
}

export function selectGate(i: GateInputs): Gate {
  if (!i.hydrated || (i.connected === null && !opensFromDisk(i))) return "boot";
  if (!i.hasSession) return "signIn";
  const mine = i.meId === i.sessionPersonId;
  if (!mine || !i.companyName) return "opening";
  if (
    !i.introReplay &&
    !i.seenFirstRun &&
    !i.firstRequest &&
    !i.placementStepOpen &&
    !i.firstRunGraceOver &&
    (!i.hydrated || !mine || !i.meJoined)
  ) {
    return "grace";
  }
  if (!i.introReplay && !i.placementStepDone && mine) {
    const offered =
      !i.collaborator &&
      !i.firstRequest &&
      (!i.seenFirstRun || i.joinedRecently) &&
      !i.soleFounder &&
      !i.onMap &&
      !i.placementPending;
    if (i.placementStepOpen || offered) return "placement";
  }
  if (!i.seenFirstRun && !i.firstRequest && !i.introReplay && i.cameByLink) return "introSkip";
  if (!i.seenFirstRun && !i.firstRequest) return "intro";
  // The new owner's first screen is the queue: the directory step waits for a later start.
  if (!i.connectionIntroDone && !i.firstRequest && i.isAdmin && i.needsConnection) return "connection";
  return "frame";
}

export const JOINED_RECENTLY_MS = 1_209_600_000;

export interface PersonFacts {
  meNow: Person | undefined;
  meJoined: boolean;
  joinedRecently: boolean;
  soleFounder: boolean;
  onMap: boolean;
}

const hasJoined = (person: Person): boolean => typeof person.joinedAt === "string" && person.joinedAt !== "";

/** What the gates derive from the people and subjects about this person. */
export function personFacts(people: readonly Person[], areas: readonly Area[], meId: string, now: number): PersonFacts {
  const meNow = people.find((p) => p.id === meId);
  if (!meNow) return { meNow, meJoined: false, joinedRecently: false, soleFounder: false, onMap: false };
  const joined = hasJoined(meNow) ? parseInstant(meNow.joinedAt!) : null;
  // A join time slightly ahead of this device's clock is still a recent join.
  const joinedRecently = joined !== null && now - joined < JOINED_RECENTLY_MS;
  const soleFounder = meNow.isAdmin && !people.some((p) => p.id !== meId && p.deactivatedAt == null && hasJoined(p));
  const onMap = areas.some((a) => a.archivedAt == null && areaOwners(a).includes(meId));
  return { meNow, meJoined: hasJoined(meNow), joinedRecently, soleFounder, onMap };
}
