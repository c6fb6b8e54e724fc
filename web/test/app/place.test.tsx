import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { harness, mountApp, type Harness, type Mounted } from "../support/controller-harness";
import { item, person } from "../support/fixtures";

let mounted: Mounted | undefined;
beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  mounted?.unmount();
  mounted = undefined;
  vi.useRealTimers();
});

function signedIn(saved?: Record<string, unknown>): Harness {
  const h = harness({
    record: {
      meId: "p_ada",
      companyName: "Acme",
      seenFirstRun: true,
      people: [person("p_ada", { companyId: "c_acme" })],
      areas: [],
      items: [item("i_one", { companyId: "c_acme", senderId: "p_ada", ownerId: "p_ada", areaId: null })],
      events: [],
      pending: [],
    },
  });
  if (saved) h.session.setItem("orvanet.place.v1", JSON.stringify(saved));
  return h;
}

async function opened(h: Harness): Promise<Mounted> {
  mounted = await mountApp(h);
  await mounted.run(20);
  return mounted;
}

const frame = (m: Mounted) => m.container.querySelector<HTMLElement>(".frame")!;
const place = (m: Mounted) => m.container.querySelector("[data-place]")?.getAttribute("data-place");
const saved = (h: Harness) => JSON.parse(h.session.getItem("orvanet.place.v1") ?? "null");

describe("the saved place of this tab", () => {
  it.each([
    // what the tab saved, the place and item shown after the reload
    [{ person: "p_ada", company: "c_acme", nav: "people", talk: null, item: null }, "people", ""],
    [{ person: "p_ada", company: "c_acme", nav: "subjects", talk: null, item: "i_one" }, "subjects", "i_one"],
    [{ person: "p_ada", company: "c_beta", nav: "people", talk: null, item: "i_one" }, "queue", ""],
    [{ person: "p_bea", company: "c_acme", nav: "people", talk: null, item: null }, "queue", ""],
    [{ person: "p_ada", nav: "people", talk: null, item: null }, "queue", ""],
  ])("%j comes back as %s", async (value, shown, openItem) => {
    const m = await opened(signedIn(value));
    expect(place(m)).toBe(shown);
    expect(frame(m).getAttribute("data-item")).toBe(openItem);
    if (shown === "people") expect(m.container.querySelector(".frame-people")?.hasAttribute("hidden")).toBe(false);
  });

  it("writes the place, the open item and the account as they change, and stores the work view of Sent", async () => {
    const h = signedIn();
    const m = await opened(h);
    expect(saved(h)).toEqual({ person: "p_ada", company: "c_acme", nav: "queue", talk: null, item: null });
    const sent = [...m.container.querySelectorAll("nav button")].find((b) =>
      b.textContent?.startsWith("Sent"),
    ) as HTMLButtonElement;
    await act(async () => sent.click());
    await m.run(5);
    expect(saved(h).nav).toBe("sent");
    expect(h.store.get().workView?.["c_acme:p_ada"]).toBe("posts");
    const queue = [...m.container.querySelectorAll("nav button")].find((b) =>
      b.textContent?.startsWith("My queue"),
    ) as HTMLButtonElement;
    await act(async () => queue.click());
    await m.run(5);
    expect(h.store.get().workView?.["c_acme:p_ada"]).toBe("queue");
  });
});
