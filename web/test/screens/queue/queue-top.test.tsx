import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { sessionClient } from "../../../src/core/api";
import { Store, type State } from "../../../src/core/state";
import { Queue } from "../../../src/screens/queue";
import { CHECKLIST_KEY, hideChecklist, showsChecklist } from "../../../src/screens/queue/checklist";
import { aiPauseLine, checklistFacts, type AiPause } from "../../../src/screens/queue/queue-top";
import { AboveWork, QueueReviews, type QueueTopProps } from "../../../src/screens/queue/QueueTop";
import { area, item, iso, memberState, person, T0 } from "../../support/fixtures";

const ACCOUNT = "http://localhost:8080:c1:me";

beforeEach(() => localStorage.clear());
afterEach(cleanup);

function props(flags: Partial<QueueTopProps["flags"]> = {}, state: Partial<State> = {}): QueueTopProps {
  const store = new Store(memberState(state));
  return {
    store,
    state: store.visible(),
    session: { companyId: "c1", personId: "me" },
    client: sessionClient({ token: "tok", companyId: "c1", personId: "me", expiresAt: "" }),
    draftAccount: ACCOUNT,
    nav: { openItemId: null },
    flags: { isAdmin: false, collaborator: false, aiPause: null, talks: true, ...flags },
    onOpen: vi.fn(),
    onPlace: vi.fn(),
  };
}

describe("the AI-pause line", () => {
  const cases: [
    string,
    { isAdmin: boolean; collaborator: boolean; aiPause: AiPause; aiMatching?: boolean },
    string | null,
  ][] = [
    [
      "an admin, paused for the day",
      { isAdmin: true, collaborator: false, aiPause: "day" },
      copy.set.aiMatchingPausedToday,
    ],
    [
      "an admin, paused for the month",
      { isAdmin: true, collaborator: false, aiPause: "month" },
      copy.set.aiMatchingPaused,
    ],
    [
      "an admin, paused by the platform",
      { isAdmin: true, collaborator: false, aiPause: "platform" },
      copy.set.aiMatchingPaused,
    ],
    [
      "an admin whose company switched AI matching off",
      { isAdmin: true, collaborator: false, aiPause: "day", aiMatching: false },
      null,
    ],
    ["an admin, nothing paused", { isAdmin: true, collaborator: false, aiPause: null }, null],
    ["a member", { isAdmin: false, collaborator: false, aiPause: "month" }, null],
    ["a collaborator marked admin", { isAdmin: true, collaborator: true, aiPause: "day" }, null],
  ];
  it.each(cases)("%s", (_who, input, line) => {
    const settings = input.aiMatching === undefined ? null : { aiMatching: input.aiMatching };
    expect(aiPauseLine({ ...input, settings })).toBe(line);
    // The same rule above the work, and nothing at all when it gives none.
    const { container } = render(
      <AboveWork
        {...props(
          { ...input },
          {
            settings: settings
              ? ({ id: "c1", name: "Acme", timezone: "UTC", batchWindows: [], ...settings } as State["settings"])
              : undefined,
          },
        )}
      />,
    );
    if (line) expect(screen.getByText(line)).toBeTruthy();
    else expect(container.textContent).not.toContain("AI matching");
    cleanup();
  });

  it("stands above the work only while no filter is active", () => {
    const store = new Store(memberState({ items: [item("i1", { body: "Order chairs" })] }));
    render(
      <Queue
        store={store}
        now={iso(T0)}
        active
        actions={{ markDone: () => true, notMine: () => {} }}
        save={async () => {}}
        aboveWork={<p>{copy.set.aiMatchingPausedToday}</p>}
        onOpen={() => {}}
        onClaim={() => {}}
        reroute={() => null}
      />,
    );
    expect(screen.queryByText(copy.set.aiMatchingPausedToday)).toBeTruthy();
    fireEvent.change(screen.getByRole("searchbox", { name: copy.work.filter }), { target: { value: "chairs" } });
    expect(screen.queryByText(copy.set.aiMatchingPausedToday)).toBeNull();
  });
});

describe("the setup list", () => {
  const setupTitle = copy.queueTop.setupTitle("Acme");
  const shown = () => screen.queryByRole("heading", { name: setupTitle }) !== null;

  it("shows for an administrator who is a member, while it is not hidden, and never for others", () => {
    const cases: [string, Partial<QueueTopProps["flags"]>, boolean][] = [
      ["admin", { isAdmin: true }, true],
      ["member", { isAdmin: false }, false],
      ["collaborator", { isAdmin: true, collaborator: true }, false],
    ];
    for (const [who, flags, expected] of cases) {
      render(<AboveWork {...props(flags)} />);
      expect({ who, shown: shown() }).toEqual({ who, shown: expected });
      cleanup();
    }
    hideChecklist(ACCOUNT);
    render(<AboveWork {...props({ isAdmin: true })} />);
    expect(shown()).toBe(false);
    // Another account of the device still has its own.
    expect(showsChecklist("http://localhost:8080:c1:other")).toBe(true);
  });

  it("leaves when hidden, and for good once every step is done", () => {
    render(<AboveWork {...props({ isAdmin: true })} />);
    fireEvent.click(screen.getByRole("button", { name: copy.queueTop.setupHide }));
    expect(shown()).toBe(false);
    expect(JSON.parse(localStorage.getItem(CHECKLIST_KEY)!)[ACCOUNT].hidden).toBe(true);
    cleanup();
    localStorage.clear();

    // Subjects owned, a colleague, a first request with a subject. Connections cannot be made in this version:
    // that step says so and is left out of the count; with talks, Talks is what is left, opened from the list.
    const state: Partial<State> = {
      people: [person("me", { isAdmin: true }), person("sam")],
      areas: [area("billing", { name: "Billing", ownerId: "me", ownerIds: ["me"] })],
      items: [item("i1", { senderId: "me", areaId: "billing", type: "request", state: "open" })],
    };
    const p = props({ isAdmin: true }, state);
    render(<AboveWork {...p} />);
    expect(screen.getByText(copy.queueTop.setupProgress(3, 4))).toBeTruthy();
    expect(screen.queryByRole("button", { name: copy.queueTop.openConnections })).toBeNull();
    expect(screen.getByText(copy.queueTop.stepUnavailable)).toBeTruthy();
    expect(shown()).toBe(true);
    act(() => void fireEvent.click(screen.getByRole("button", { name: copy.queueTop.openTalks })));
    expect(p.onPlace).toHaveBeenCalledWith("talks");
    expect(shown()).toBe(false);
    expect(showsChecklist(ACCOUNT)).toBe(false);
    cleanup();
    localStorage.clear();

    // Without talks, every step this version can do is done at once: the list finishes.
    render(<AboveWork {...props({ isAdmin: true, talks: false }, state)} />);
    expect(shown()).toBe(false);
    expect(showsChecklist(ACCOUNT)).toBe(false);
  });

  it("counts owned leaf subjects without the catch-all, and picks the newest open public request with a subject", () => {
    const areas = [
      area("parent", { ownerIds: ["me"] }),
      area("child", { parentId: "parent", ownerIds: ["me"] }),
      area("catch", { catchAll: true, ownerIds: ["me"] }),
      area("other", { ownerIds: ["sam"] }),
      area("old", { ownerIds: ["me"], archivedAt: iso(T0) }),
    ];
    const items = [
      item("newest-fyi", { senderId: "me", areaId: "child", type: "fyi", createdAt: iso(T0 + 5000) }),
      item("private", { senderId: "me", areaId: "child", visibility: "private", createdAt: iso(T0 + 4000) }),
      item("done", { senderId: "me", areaId: "child", state: "done", createdAt: iso(T0 + 3000) }),
      item("held", { senderId: "me", areaId: null, state: "needs_routing", createdAt: iso(T0 + 2000) }),
      item("pick", { senderId: "me", areaId: "other", createdAt: iso(T0 + 1000) }),
      item("older", { senderId: "me", areaId: "child", createdAt: iso(T0) }),
      item("theirs", { senderId: "sam", areaId: "child", createdAt: iso(T0 + 9000) }),
    ];
    const facts = checklistFacts(
      "me",
      areas,
      [person("me"), person("sam"), person("gone", { deactivatedAt: iso(T0) })],
      items,
    );
    expect({ owned: facts.ownedSubjects, colleagues: facts.colleagues, handoff: facts.handoffItem?.id }).toEqual({
      owned: 1,
      colleagues: 1,
      handoff: "pick",
    });
  });
});

describe("the team reviews", () => {
  const runs = (n: number) => ({
    account: "c1:me",
    runs: Array.from({ length: n }, (_, i) => ({
      itemId: `i${i}`,
      agentName: `Agent ${i}`,
      status: "review",
      summary: i === 0 ? "<b>Restarted</b> the router" : undefined,
    })),
  });
  const reviewState = (n: number): Partial<State> => ({
    items: Array.from({ length: n }, (_, i) => item(`i${i}`, { senderId: "me", body: `Request ${i}` })),
    agentRuns: runs(n),
  });

  it("lists the agents' results on this person's requests as plain text, three at first, and opens a review's request", () => {
    const p = props({}, reviewState(5));
    const { container } = render(<QueueReviews {...p} />);
    const list = screen.getByRole("list", { name: copy.queueTop.reviewsList });
    expect(within(list).getAllByRole("listitem")).toHaveLength(3);
    expect(screen.getByText("<b>Restarted</b> the router")).toBeTruthy();
    expect(container.querySelector("b")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: copy.queueTop.showAll(5) }));
    expect(within(list).getAllByRole("listitem")).toHaveLength(5);
    fireEvent.click(
      within(within(list).getAllByRole("listitem")[1]!).getByRole("button", { name: copy.queueTop.review }),
    );
    expect(p.onOpen).toHaveBeenCalledWith("i1");
  });

  it("puts the preparation asked for first and marks it", () => {
    render(<QueueReviews {...props({}, reviewState(5))} preparationItemId="i4" />);
    const first = within(screen.getByRole("list", { name: copy.queueTop.reviewsList })).getAllByRole("listitem")[0]!;
    expect(first.textContent).toContain("Request 4");
    expect(first.textContent).toContain(copy.queueTop.highlighted);
  });

  it("shows nothing while an item page lies over the queue, without a session, or with no review waiting", () => {
    const cases: [string, QueueTopProps][] = [
      ["item open", { ...props({}, reviewState(2)), nav: { openItemId: "i0" } }],
      ["no session", { ...props({}, reviewState(2)), session: null }],
      ["nothing waiting", props({}, reviewState(0))],
    ];
    for (const [what, p] of cases) {
      const { container } = render(<QueueReviews {...p} />);
      expect({ what, text: container.textContent }).toEqual({ what, text: "" });
      cleanup();
    }
  });
});
