import { describe, expect, it } from "vitest";
import type { Area, Person } from "@orvanet/shared";
import { JOINED_RECENTLY_MS, personFacts, selectGate, type Gate, type GateInputs } from "../../../src/app/gates/select";

// A person past every gate: signed in, opened, introduced, settled.
const settled: GateInputs = {
  hydrated: true,
  connected: true,
  hasSession: true,
  sessionPersonId: "p1",
  meId: "p1",
  companyName: "Acme",
  seenFirstRun: true,
  introReplay: false,
  firstRequest: false,
  firstRunGraceOver: true,
  placementStepDone: false,
  placementStepOpen: false,
  connectionIntroDone: false,
  cameByLink: false,
  meJoined: true,
  collaborator: false,
  isAdmin: false,
  joinedRecently: false,
  soleFounder: false,
  onMap: false,
  placementPending: false,
  needsConnection: false,
};
// A newcomer: joined recently, never introduced.
const newcomer: GateInputs = { ...settled, seenFirstRun: false, joinedRecently: true, firstRunGraceOver: false };

const cases: Array<[string, Partial<GateInputs>, Gate, GateInputs?]> = [
  ["the store still loading", { hydrated: false }, "boot"],
  ["the probe not answered: this person's own record opens at once", { connected: null }, "frame"],
  ["the probe not answered, signed out", { connected: null, hasSession: false, sessionPersonId: null }, "boot"],
  ["the probe not answered, no record of this person yet", { connected: null, meId: "" }, "boot"],
  ["the probe not answered, another person's record", { connected: null, meId: "p2" }, "boot"],
  ["the probe said offline: the app renders from the store", { connected: false }, "frame"],
  ["no session", { hasSession: false, sessionPersonId: null }, "signIn"],
  ["no session, even before the first snapshot", { hasSession: false, companyName: null }, "signIn"],
  ["the record belongs to nobody yet", { meId: "(no person)" }, "opening"],
  ["another person's record", { meId: "p2" }, "opening"],
  ["no company name yet", { companyName: null }, "opening"],
  ["an empty company name", { companyName: "" }, "opening"],
  ["a first launch before the person's join time arrived", { meJoined: false }, "grace", newcomer],
  [
    "a first launch after the 3 s grace",
    { meJoined: false, firstRunGraceOver: true, joinedRecently: false },
    "placement",
    newcomer,
  ],
  ["no grace for a replay", { meJoined: false, introReplay: true }, "intro", newcomer],
  ["no grace for the new owner's first request", { meJoined: false, firstRequest: true }, "frame", newcomer],
  ["a newcomer says where they fit first", {}, "placement", newcomer],
  ["joined 13 days ago and introduced", { joinedRecently: true }, "placement"],
  ["joined long ago and introduced", {}, "frame"],
  ["the step finished on this device", { joinedRecently: true, placementStepDone: true }, "frame"],
  ["a subject owner", { joinedRecently: true, onMap: true }, "frame"],
  ["the sole founder", { joinedRecently: true, soleFounder: true, isAdmin: true }, "frame"],
  ["a collaborator", { joinedRecently: true, collaborator: true }, "frame"],
  ["a placement still pending", { joinedRecently: true, placementPending: true }, "frame"],
  ["an open step stays although they now own a subject", { placementStepOpen: true, onMap: true }, "placement"],
  ["an open step gives way to a replay", { placementStepOpen: true, introReplay: true, seenFirstRun: false }, "intro"],
  ["the company's creator", { firstRequest: true }, "frame", newcomer],
  ["a first visit through a talk link", { cameByLink: true, onMap: true }, "introSkip", newcomer],
  ["a replay through a link still shows the introduction", { cameByLink: true, introReplay: true }, "intro", newcomer],
  ["a never-introduced owner", { onMap: true }, "intro", newcomer],
  ["an administrator whose account is marked", { isAdmin: true, needsConnection: true }, "connection"],
  ["marked but finished in this page", { isAdmin: true, needsConnection: true, connectionIntroDone: true }, "frame"],
  ["marked but no administrator", { needsConnection: true }, "frame"],
  [
    "marked, held back on the new owner's first request",
    { isAdmin: true, needsConnection: true, firstRequest: true },
    "frame",
  ],
];

describe("selectGate", () => {
  it.each(cases)("%s", (_name, change, gate, base = settled) => {
    expect(selectGate({ ...base, ...change })).toBe(gate);
  });
});

const now = Date.parse("2026-12-15T12:00:00.000Z");
const iso = (ms: number) => new Date(ms).toISOString();
const person = (id: string, over: Partial<Person> = {}): Person => ({
  id,
  companyId: "c1",
  name: id,
  email: `${id}@example.com`,
  role: null,
  isAdmin: false,
  deactivatedAt: null,
  joinedAt: iso(now - 100 * 86_400_000),
  ...over,
});
const area = (id: string, over: Partial<Area> = {}): Area => ({
  id,
  companyId: "c1",
  name: id,
  aliases: [],
  ownerId: null,
  fallbackId: null,
  archivedAt: null,
  ...over,
});

describe("personFacts", () => {
  it("counts a join less than 14 days ago as recent", () => {
    const at = (ms: number) => personFacts([person("p1", { joinedAt: iso(ms) })], [], "p1", now).joinedRecently;
    expect(at(now - 13 * 86_400_000)).toBe(true);
    expect(at(now - JOINED_RECENTLY_MS + 1)).toBe(true);
    expect(at(now - JOINED_RECENTLY_MS)).toBe(false);
    expect(at(now + 60_000)).toBe(true);
  });

  it("finds the sole founder: an administrator whom no other active person has joined", () => {
    const founder = person("p1", { isAdmin: true });
    const facts = (others: Person[]) => personFacts([founder, ...others], [], "p1", now).soleFounder;
    expect(facts([])).toBe(true);
    expect(facts([person("p2", { joinedAt: null })])).toBe(true);
    expect(facts([person("p2", { deactivatedAt: iso(now) })])).toBe(true);
    expect(facts([person("p2")])).toBe(false);
    expect(personFacts([person("p1")], [], "p1", now).soleFounder).toBe(false);
  });

  it("puts a person on the map through the owner list, else the primary owner, of a live subject", () => {
    const onMap = (areas: Area[]) => personFacts([person("p1")], areas, "p1", now).onMap;
    expect(onMap([area("a", { ownerId: "p1" })])).toBe(true);
    expect(onMap([area("a", { ownerId: "p1", ownerIds: ["p2"] })])).toBe(false);
    expect(onMap([area("a", { ownerId: "p2", ownerIds: ["p2", "p1"] })])).toBe(true);
    expect(onMap([area("a", { ownerId: "p1", archivedAt: iso(now) })])).toBe(false);
  });

  it("knows nothing about a person who is not in the list", () => {
    expect(personFacts([person("p2")], [], "p1", now)).toMatchObject({ meNow: undefined, meJoined: false });
  });
});
