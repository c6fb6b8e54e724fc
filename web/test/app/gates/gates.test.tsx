// The gates in the mounted controller: what each person sees first, and the effects that go with a gate running
// once, never while rendering.
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Person } from "@orvanet/shared";
import { ADA, harness, mountApp, type Mounted } from "../../support/controller-harness";

vi.setConfig({ testTimeout: 30_000 });

let mounted: Mounted | undefined;
beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  mounted?.unmount();
  mounted = undefined;
  vi.useRealTimers();
  sessionStorage.clear();
});

const DAY = 86_400_000;
const FRAME = ".frame";
const heading = (m: Mounted) => m.container.querySelector("main h1")?.textContent ?? null;

function ada(over: Partial<Person> = {}): Person {
  return {
    id: ADA.personId,
    companyId: ADA.companyId,
    name: "Ada",
    email: "ada@acme.test",
    role: null,
    isAdmin: false,
    deactivatedAt: null,
    joinedAt: new Date(Date.now() - 13 * DAY).toISOString(),
    ...over,
  };
}
const bo: Person = { ...ada(), id: "p_bo", name: "Bo", email: "bo@acme.test", isAdmin: true };

function record(people: Person[], extra: Record<string, unknown> = {}) {
  return { meId: ADA.personId, companyName: "Acme", people, areas: [], items: [], events: [], pending: [], ...extra };
}

async function open(h: ReturnType<typeof harness>): Promise<Mounted> {
  mounted = await mountApp(h);
  await mounted.run(20);
  return mounted;
}

describe("the gates in the controller", () => {
  it("shows a person who joined 13 days ago the placement step; once done it stays done on this device", async () => {
    const h = harness({ record: record([ada(), bo], { seenFirstRun: true }) });
    const m = await open(h);
    expect(heading(m)).toBe("Where do you fit in Acme?");
    const skip = [...m.container.querySelectorAll("button")].find((b) => b.textContent === "Skip for now")!;
    act(() => skip.click());
    await m.run(0);
    expect(m.container.querySelector(FRAME)).not.toBeNull();
    expect(h.local.getItem(`orvanet.placement-step:${h.deps.api.apiBase}:${ADA.companyId}:${ADA.personId}`)).toBe(
      "done",
    );
    await m.remount();
    await m.run(20);
    expect(m.container.querySelector(FRAME)).not.toBeNull();
  });

  it("sends a person who owns a subject straight to the frame", async () => {
    const h = harness({
      record: record([ada(), bo], {
        seenFirstRun: true,
        areas: [
          {
            id: "a_1",
            companyId: ADA.companyId,
            name: "Facilities",
            aliases: [],
            ownerId: ADA.personId,
            fallbackId: null,
            archivedAt: null,
          },
        ],
      }),
    });
    const m = await open(h);
    expect(m.container.querySelector(FRAME)).not.toBeNull();
  });

  it("skips the introduction once for a first visit through a talk link, and saves that", async () => {
    const talk = "tk_0123456789ABCDEFGHJKMNPQRS";
    const h = harness({
      address: `/?talk=${talk}`,
      record: record([ada({ isAdmin: true, joinedAt: "2020-01-01T00:00:00.000Z" })]),
    });
    const m = await open(h);
    await m.run(100);
    expect(m.container.querySelector(FRAME)).not.toBeNull();
    expect(h.store.get().seenFirstRun).toBe(true);
    expect(h.log.filter((e) => e === "save").length).toBeGreaterThanOrEqual(1);
  });

  it("gives the company's new owner the frame, never the introduction, and counts the first request once", async () => {
    const h = harness({ record: record([ada({ isAdmin: true })]) });
    h.session.setItem("orvanet.first-request", ADA.personId);
    const m = await open(h);
    expect(m.container.querySelector(FRAME)).not.toBeNull();
    expect(h.store.get().seenFirstRun).toBe(true);
    expect(h.session.getItem("orvanet.first-request")).toBeNull();
    await m.remount();
    await m.run(20);
    expect(m.container.querySelector(FRAME)).not.toBeNull();
  });

  it("holds a first launch on the busy boot screen until the person's join time arrives or 3 s pass", async () => {
    const h = harness({ record: record([ada({ joinedAt: null })]) });
    const m = await open(h);
    expect(m.container.querySelector("main")).toBeNull();
    expect(m.container.querySelector('[role="status"]')?.textContent).toContain("Opening your saved work");
    await m.run(3000);
    expect(heading(m)).toBe("Where do you fit in Acme?");
  });

  it("shows the opening screen until the company has a name, and signs out from it", async () => {
    const h = harness({ signIns: [ADA], record: null });
    const m = await open(h);
    expect(heading(m)).toBe("Opening your company");
    const out = [...m.container.querySelectorAll("button")].find((b) => b.textContent === "Sign out on this device")!;
    act(() => out.click());
    await m.run(3100);
    expect(h.log.filter((e) => e !== "ready")).toEqual(["save", "saveSession none", "resumeSignIn", "reload"]);
  });
});
