// Seeding companies for tests, and the demo company that `make run` signs into.
import type { Area, AreaCadence, Person } from "@orvanet/shared";
import { newId, type ServiceState } from "./model";
import { addPerson } from "./company";

export interface SeedPerson {
  id?: string;
  name: string;
  email: string;
  isAdmin?: boolean;
  membershipKind?: "member" | "collaborator";
  /** Subject names (or ids) a collaborator may read. */
  access?: string[];
  joined?: boolean;
}

export interface SeedArea {
  id?: string;
  name: string;
  aliases?: string[];
  /** Owners by e-mail address (or person id). */
  owners: string[];
  fallback?: string;
  /** The parent subject's name (or id). */
  parent?: string;
  catchAll?: boolean;
  cadence?: AreaCadence;
}

export interface SeedInput {
  company?: { id?: string; name?: string; timezone?: string; batchWindows?: string[] };
  people: SeedPerson[];
  areas?: SeedArea[];
}

export interface Seeded {
  companyId: string;
  people: { id: string; name: string; email: string; token: string }[];
  areas: { id: string; name: string }[];
}

export function seedCompany(state: ServiceState, input: SeedInput): Seeded {
  const companyId = input.company?.id ?? newId("c", state.now());
  if (state.companies.has(companyId)) throw new Error(`Company ${companyId} exists already.`);
  state.companies.set(companyId, {
    id: companyId,
    name: input.company?.name ?? "Test company",
    timezone: input.company?.timezone ?? "Europe/Stockholm",
    batchWindows: input.company?.batchWindows ?? ["09:00", "13:00"],
    industry: null,
    logoVersion: null,
    logo: null,
    inviteLink: null,
    createdAt: state.nowIso(),
  });
  const people: Person[] = input.people.map((p) =>
    addPerson(
      state,
      companyId,
      { name: p.name, email: p.email, isAdmin: p.isAdmin, membershipKind: p.membershipKind, joined: p.joined },
      p.id,
    ),
  );
  const personRef = (ref: string): string => {
    const found = people.find((p) => p.id === ref || p.email === ref.toLowerCase());
    if (!found) throw new Error(`No seeded person ${ref}.`);
    return found.id;
  };
  const areas: Area[] = [];
  for (const a of input.areas ?? []) {
    const ownerIds = a.owners.map(personRef);
    const parent = a.parent ? areas.find((x) => x.id === a.parent || x.name === a.parent) : undefined;
    if (a.parent && !parent) throw new Error(`No seeded subject ${a.parent}.`);
    const area: Area = {
      id: a.id ?? newId("a", state.now()),
      companyId,
      name: a.name,
      aliases: a.aliases ?? [],
      ownerId: ownerIds[0] ?? null,
      ownerIds,
      fallbackId: a.fallback ? personRef(a.fallback) : null,
      parentId: parent?.id ?? null,
      archivedAt: null,
      ...(a.catchAll ? { catchAll: true } : {}),
      ...(a.cadence ? { cadence: a.cadence } : {}),
    };
    areas.push(area);
    state.areas.push(area);
  }
  input.people.forEach((p, i) => {
    if (!p.access) return;
    const ids = p.access.map((ref) => {
      const area = areas.find((a) => a.id === ref || a.name === ref);
      if (!area) throw new Error(`No seeded subject ${ref}.`);
      return area.id;
    });
    people[i]!.subjectAccessIds = ids;
  });
  state.mapChanged(companyId);
  state.settingsChanged(companyId);
  return {
    companyId,
    people: people.map((p) => ({
      id: p.id,
      name: p.name,
      email: p.email,
      token: state.mintSession(companyId, p.id).token,
    })),
    areas: areas.map((a) => ({ id: a.id, name: a.name })),
  };
}

export const DEMO_EMAIL = "demo@orvanet.test";

export function seedDemo(state: ServiceState): Seeded {
  return seedCompany(state, {
    company: { name: "Orvanet Demo", timezone: "Europe/Stockholm" },
    people: [
      { name: "Alex Demo", email: DEMO_EMAIL, isAdmin: true },
      { name: "Sam Rivera", email: "sam@orvanet.test" },
      { name: "Kim Lee", email: "kim@orvanet.test" },
    ],
    areas: [
      { name: "Finance", aliases: ["invoices", "billing", "expenses"], owners: ["sam@orvanet.test"] },
      { name: "IT support", aliases: ["laptop", "password", "wifi", "printer"], owners: ["kim@orvanet.test"] },
      { name: "Office", aliases: ["keys", "desk", "kitchen"], owners: [DEMO_EMAIL, "kim@orvanet.test"] },
      { name: "General", owners: [DEMO_EMAIL], catchAll: true },
    ],
  });
}

export interface SeedSplit {
  companyId: string;
  /** The subject's name or id. */
  area: string;
  /** Owners by e-mail address or person id; items by id. */
  children: { name: string; owners?: string[]; itemIds?: string[] }[];
  source?: "ai" | "basic" | "brand";
  like?: string | null;
}

/** A suggested division of a subject, as the service's matching would propose it. */
export function seedSplit(state: ServiceState, input: SeedSplit): { areaId: string } {
  const area = state.companyAreas(input.companyId).find((a) => a.id === input.area || a.name === input.area);
  if (!area) throw new Error(`No subject ${input.area}.`);
  const people = state.companyPeople(input.companyId);
  const personRef = (ref: string) => {
    const found = people.find((p) => p.id === ref || p.email === ref.toLowerCase());
    if (!found) throw new Error(`No person ${ref}.`);
    return found.id;
  };
  state.splits = state.splits.filter((x) => !(x.companyId === input.companyId && x.areaId === area.id));
  state.splits.push({
    companyId: input.companyId,
    areaId: area.id,
    children: input.children.map((c) => ({
      name: c.name,
      itemIds: c.itemIds ?? [],
      ownerIds: (c.owners ?? []).map(personRef),
    })),
    source: input.source ?? "basic",
    like: input.like ?? null,
    accepted: [],
  });
  state.tick();
  return { areaId: area.id };
}
