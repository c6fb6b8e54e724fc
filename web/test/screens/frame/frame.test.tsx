import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useMemo, useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { createItemActions } from "../../../src/core/actions";
import { sessionClient } from "../../../src/core/api";
import { SLACK_CLAIM_KEY } from "../../../src/core/session/connections";
import { Store, useStore, type State } from "../../../src/core/state";
import { takeTalkJump, talksApi } from "../../../src/screens/talks";
import {
  AttentionCard,
  DesignSidebar,
  Frame,
  initialNav,
  navReducer,
  PLACE_TABLE,
  showPlace,
  talkReach,
  type ControllerActions,
  type DesignSidebarProps,
  type FrameFlags,
  type NavState,
} from "../../../src/screens/frame";
import { area, event, iso, item, memberState, person, T0 } from "../../support/fixtures";
import { fakeListLayout } from "../../support/list-layout";
import { dismissToast, showToast } from "../../../src/ui/frame";
import { DesignSidebar as sidebarDrawn } from "../../../src/screens/frame/Sidebar";
import { DesignTopbar as topbarDrawn } from "../../../src/screens/frame/Topbar";

const CLIENT = sessionClient({
  token: "t".repeat(40),
  companyId: "c1",
  personId: "me",
  expiresAt: "2999-01-01T00:00:00.000Z",
});

// The bars as the frame draws them, counted.
vi.mock("../../../src/screens/frame/Sidebar", async (load) => {
  const real = await load<typeof import("../../../src/screens/frame/Sidebar")>();
  return { ...real, DesignSidebar: vi.fn(real.DesignSidebar) };
});
vi.mock("../../../src/screens/frame/Topbar", async (load) => {
  const real = await load<typeof import("../../../src/screens/frame/Topbar")>();
  return { ...real, DesignTopbar: vi.fn(real.DesignTopbar) };
});

const NOW = iso(T0 + 3_600_000);
const results = () => within(document.querySelector<HTMLElement>(".frame-search__results")!);
const ACCOUNT = "http://localhost:8080:c1:me";

// jsdom has no ResizeObserver (the conversation page watches its composer).
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
} as unknown as typeof ResizeObserver;

fakeListLayout(2000, 80);
afterEach(() => {
  act(() => dismissToast());
  cleanup();
  localStorage.clear();
  vi.restoreAllMocks();
});

interface Hosted {
  store: Store;
  nav(): NavState;
  talkId(): string | null;
  dispatch: ControllerActions["dispatch"];
  notice(text: string): void;
}

/** The frame with the navigation reducer as its controller, over a store of the given record. */
function host(
  state: Partial<State> = {},
  flags: Partial<FrameFlags> = {},
  place: NavState["designNav"] = "queue",
): Hosted {
  const store = new Store(memberState(state));
  store.connected = true;
  const seen: {
    nav: NavState;
    talkId: string | null;
    dispatch: ControllerActions["dispatch"];
    notice: (text: string | null) => void;
  } = {
    nav: initialNav(place),
    talkId: null,
    dispatch: () => {},
    notice: () => {},
  };
  function Host() {
    const [nav, setNav] = useState(() => initialNav(place));
    const [talkId, setTalkId] = useState<string | null>(null);
    const [notice, setNotice] = useState<string | null>(null);
    seen.notice = setNotice;
    seen.nav = nav;
    seen.talkId = talkId;
    const view = useStore(store, (v) => v);
    const actions = useMemo<ControllerActions>(() => {
      const dispatch: ControllerActions["dispatch"] = (e) => setNav((n) => navReducer(n, e));
      seen.dispatch = dispatch;
      const navigate: ControllerActions["navigate"] = (patch) =>
        setNav((n) => {
          // As the controller does: a patch that changes nothing keeps the state.
          const change = typeof patch === "function" ? patch(n) : patch;
          return (Object.keys(change) as (keyof NavState)[]).every((k) => Object.is(n[k], change[k]))
            ? n
            : { ...n, ...change };
        });
      return {
        navigate,
        dispatch,
        showPlace: (p) => dispatch({ type: "choose", place: p, displayed: "queue", account: ACCOUNT }),
        goHome: () => dispatch({ type: "home", displayed: "queue" }),
        openOwnership: () => dispatch({ type: "openOwnership" }),
        showMyPosts: (itemId) => dispatch({ type: "showMyPosts", itemId: itemId ?? null }),
        openAi: (agents) => dispatch({ type: "openAi", agents }),
        openItem: (itemId, focusReply) => dispatch({ type: "openItem", itemId, focusReply, account: ACCOUNT }),
        closeItem: () => dispatch({ type: "closeItem" }),
        openOverlay: (overlay) => setNav((n) => ({ ...n, overlay })),
        closeOverlay: () => setNav((n) => ({ ...n, overlay: "none" })),
        notice: (text) => setNotice(text),
        dismissNotice: () => setNotice(null),
        changeAccount: async () => {},
        dismissLinkNotice: () => {},
        startTalk: (kind, text) =>
          navigate(showPlace(kind === "talk" ? "talks" : "brainstorm", { talkStart: { kind, text } })),
        keepSettingsOpen: () => {},
        installUpdate: async () => {},
        restartApp: async () => {},
        items: createItemActions({
          store,
          session: { companyId: "c1", personId: "me" },
          apiOrigin: "http://localhost:8080",
          now: () => NOW,
          saveRecord: async () => {},
          openItem: (itemId) => navigate({ openItemId: itemId }),
        }),
      };
    }, []);
    const all: FrameFlags = {
      collaborator: false,
      isAdmin: false,
      talkAccess: true,
      talks: true,
      talkReach: talkReach({ talkAccess: true, collaborator: false }, []),
      notetakerOn: false,
      severalCompanies: false,
      toCompany: undefined,
      steadyOffline: false,
      connected: true,
      aiPause: null,
      focusHours: null,
      reviewCount: 0,
      ...flags,
    };
    return (
      <Frame
        store={store}
        state={view}
        session={CLIENT.account}
        client={CLIENT}
        draftAccount={ACCOUNT}
        accountKey="c1:me"
        now={NOW}
        nav={nav}
        flags={all}
        actions={actions}
        talkId={talkId}
        setTalkId={setTalkId}
        externalWrapupId={null}
        setExternalWrapupId={() => {}}
        notice={notice}
        linkNotice={null}
        update={{ status: "idle" }}
        signInError={null}
      />
    );
  }
  render(<Host />);
  return {
    store,
    nav: () => seen.nav,
    talkId: () => seen.talkId,
    dispatch: (e) => act(() => seen.dispatch(e)),
    notice: (text) => act(() => seen.notice(text)),
  };
}

const openMenu = (trigger: HTMLElement) => {
  fireEvent.pointerDown(trigger, { button: 0, ctrlKey: false, pointerType: "mouse" });
  fireEvent.keyDown(trigger, { key: "Enter" });
};

describe("an item in its subject's context", () => {
  it("opens from a queue card's menu, names the item's subject, and says so once the item is gone", async () => {
    const h = host({
      areas: [area("billing", { name: "Billing", ownerId: "me", ownerIds: ["me"] })],
      items: [item("i1", { body: "Invoice for March" })],
    });
    const card = await screen.findByRole("article", { name: "Invoice for March" });
    openMenu(within(card).getByRole("button", { name: copy.work.more("Invoice for March") }));
    fireEvent.click(await screen.findByRole("menuitem", { name: copy.frame.showInContext }));
    const scene = await screen.findByRole("dialog", { name: copy.map.contextTitle });
    expect(h.nav().contextItemId).toBe("i1");
    expect(within(scene).getByText("Billing")).toBeTruthy();
    act(() => h.store.set({ items: [] }));
    expect(within(scene).getByText(copy.shell.requestGone)).toBeTruthy();
    fireEvent.click(within(scene).getAllByRole("button", { name: copy.map.close }).at(-1)!);
    expect(h.nav().contextItemId).toBeNull();
  });
});

describe("an item's history of routing the person did on this device", () => {
  const areas = [
    area("billing", { name: "Billing", aliases: ["invoice"], ownerId: "me", ownerIds: ["me"] }),
    area("travel", { name: "Travel", aliases: ["flight"], ownerId: "pat", ownerIds: ["pat"] }),
  ];
  const people = [person("me"), person("sam"), person("pat")];
  const lines = () => [...document.querySelectorAll(".conv-event span")].map((e) => e.textContent);

  it("names the subject a request just sent was matched to, before the service has answered", async () => {
    const h = host({ items: [], events: [], areas, people });
    fireEvent.click(screen.getByRole("button", { name: copy.frame.write }));
    const box = await screen.findByRole("dialog", { name: copy.box.title });
    fireEvent.change(within(box).getByRole("textbox", { name: copy.box.label }), {
      target: { value: "Please book a flight to Oslo" },
    });
    await act(async () => void fireEvent.click(within(box).getByRole("button", { name: copy.box.send })));
    const sent = h.store.get().items.find((i) => i.body === "Please book a flight to Oslo")!;
    h.dispatch({ type: "openItem", itemId: sent.id, account: ACCOUNT });
    await screen.findByRole("main", { name: copy.conversation.pageLabel });
    expect(lines()).toEqual(["Matched to Travel"]);
  });

  it("names where the person sent their own item on, and that they did", async () => {
    const h = host({ items: [item("i1", { body: "Flight for the offsite" })], areas, people });
    h.dispatch({ type: "openItem", itemId: "i1", account: ACCOUNT });
    h.dispatch({ type: "notMineSheet", itemId: "i1" });
    const sheet = await screen.findByRole("dialog", { name: copy.conversation.suggestTitle });
    fireEvent.click(within(sheet).getByRole("button", { name: "Travel" }));
    expect(h.store.get().items.find((i) => i.id === "i1")).toMatchObject({ areaId: "travel", ownerId: "pat" });
    expect(lines()).toEqual(["You moved this to Travel"]);
  });
});

describe("what a collaborator may open", () => {
  // I collaborate on billing only; the hiring item is in the record but out of my reach.
  const scoped: Partial<State> = {
    people: [person("me", { membershipKind: "collaborator", subjectAccessIds: ["billing"] }), person("sam")],
    areas: [
      area("billing", { ownerId: "sam", ownerIds: ["sam"] }),
      area("hiring", { ownerId: "sam", ownerIds: ["sam"] }),
    ],
    items: [
      item("i_ok", { areaId: "billing", ownerId: "sam", senderId: "sam", body: "Billing question" }),
      item("i_out", { areaId: "hiring", ownerId: "sam", senderId: "sam", body: "Salary review" }),
    ],
    events: [event("m_out", "i_out", { actorId: "sam", body: "@ME see this", data: { mentionedPersonIds: ["me"] } })],
  };
  const guest = {
    collaborator: true,
    talks: false,
    talkReach: talkReach({ talkAccess: true, collaborator: true }, []),
  };

  it("never shows the page or the context of an item outside the access-scoped view, even when asked", async () => {
    const h = host(scoped, guest);
    expect(h.store.visible().items.map((i) => i.id)).toEqual(["i_ok"]);
    h.dispatch({ type: "openItem", itemId: "i_out", account: ACCOUNT });
    expect(screen.queryByText("Salary review")).toBeNull();
    h.dispatch({ type: "context", itemId: "i_out" });
    const scene = await screen.findByRole("dialog", { name: copy.map.contextTitle });
    expect(within(scene).getByText(copy.shell.requestGone)).toBeTruthy();
    expect(within(scene).queryByText("Salary review")).toBeNull();
  });

  it("neither finds it in the search nor lists its mentions", async () => {
    host(scoped, guest);
    fireEvent.change(screen.getByRole("searchbox", { name: copy.frame.search }), { target: { value: "Salary" } });
    expect(results().getByText(copy.frame.noResults("Salary"))).toBeTruthy();
    openMenu(screen.getByRole("button", { name: new RegExp(copy.frame.mentions) }));
    expect(await screen.findByText(copy.frame.noMentions)).toBeTruthy();
  });
});

describe("a Slack workspace waiting to be connected", () => {
  const claim = (team: string) =>
    localStorage.setItem(SLACK_CLAIM_KEY, JSON.stringify({ code: "abc123", team, at: Date.now() }));
  const banner = () => document.querySelector(".frame-claim");

  it.each([
    // who, the place, whether the banner shows
    ["an administrator", { isAdmin: true }, "queue", true],
    ["an administrator", { isAdmin: true }, "subjects", true],
    ["an administrator", { isAdmin: true }, "connections", false],
    ["a member", { isAdmin: false }, "queue", false],
    ["a collaborator", { isAdmin: true, collaborator: true }, "queue", false],
  ] as const)("%s on %s: %s", (_who, flags, place, shown) => {
    claim("Acme HQ");
    host({}, flags, place);
    expect(banner() !== null).toBe(shown);
  });

  it("shows the link's workspace name as text only, and its button only shows Connections", () => {
    claim('<img src=x onerror="alert(1)"> & Co');
    const h = host({}, { isAdmin: true });
    const strong = banner()!.querySelector("strong")!;
    expect(strong.textContent).toBe('“<img src=x onerror="alert(1)"> & Co”');
    expect(banner()!.querySelector("img")).toBeNull();
    expect(banner()!.textContent).toContain(copy.shell.slackClaimStart.trim());
    fireEvent.click(within(banner() as HTMLElement).getByRole("button", { name: copy.shell.openConnections }));
    expect(h.nav().designNav).toBe("connections");
    expect(banner()).toBeNull();
    // The claim is the Connections page's and the service's to confirm: the click consumed nothing.
    expect(localStorage.getItem(SLACK_CLAIM_KEY)).not.toBeNull();
  });
});

describe("the line that says the service cannot be reached", () => {
  it.each([
    ["connected", "queue", false, ""],
    ["steadily offline", "queue", true, copy.shell.offlineWorking],
    ["steadily offline", "people", true, copy.shell.offlineWorking],
  ] as const)("%s, on %s, is a status region that reads as it should", (_label, place, steadyOffline, text) => {
    host({}, { steadyOffline }, place);
    // Mounted while connected too, so that the change to offline is announced.
    const line = document.querySelector(".frame-offline")!;
    expect([line.getAttribute("role"), line.textContent]).toEqual(["status", text]);
  });

  it("heads the search results too, above what they list", () => {
    const h = host({}, { steadyOffline: true });
    h.dispatch({ type: "search", text: "Body" });
    const place = document.querySelector(".frame-place")!;
    expect(place.getAttribute("aria-label")).toBe(copy.frame.searchResults);
    expect(place.firstElementChild?.textContent).toBe(copy.shell.offlineWorking);
  });
});

describe("talks in the top bar's search", () => {
  it("lists the talks service's hits for the text in the field, and a hit shows its talk at its message", async () => {
    const search = vi.spyOn(talksApi, "search").mockImplementation(async (_token, query) => ({
      hits:
        query === "plan"
          ? [
              {
                talkId: "tk_0123456789ABCDEFGHJKMNPQRS",
                seq: 42,
                kind: "brainstorm" as const,
                text: "Plan for the roadmap",
              },
            ]
          : [],
    }));
    const h = host();
    const field = screen.getByRole("searchbox", { name: copy.frame.search });
    fireEvent.change(field, { target: { value: "plan" } });
    const hit = await screen.findByRole("button", { name: /Plan for the roadmap/ });
    expect(search).toHaveBeenLastCalledWith("t".repeat(40), "plan");
    fireEvent.click(hit);
    expect(h.nav()).toMatchObject({ designNav: "brainstorm", designQuery: null, overlay: "none", openItemId: null });
    expect(h.talkId()).toBe("tk_0123456789ABCDEFGHJKMNPQRS");
    expect(takeTalkJump("tk_0123456789ABCDEFGHJKMNPQRS")).toMatchObject({
      talkId: "tk_0123456789ABCDEFGHJKMNPQRS",
      seq: 42,
    });
  });

  it("shows an earlier text's late answer never, and a failed search as no talks", async () => {
    let answerEarlier: (hits: {
      hits: [] | { talkId: string; seq: null; kind: "talk"; text: string }[];
    }) => void = () => {};
    vi.spyOn(talksApi, "search").mockImplementation((_token, query) =>
      query === "pl" ? new Promise((resolve) => (answerEarlier = resolve)) : Promise.reject(new Error("offline")),
    );
    host();
    const field = screen.getByRole("searchbox", { name: copy.frame.search });
    fireEvent.change(field, { target: { value: "pl" } });
    fireEvent.change(field, { target: { value: "plan" } });
    await act(async () => answerEarlier({ hits: [{ talkId: "t_old", seq: null, kind: "talk", text: "Old talk" }] }));
    expect(screen.queryByText("Old talk")).toBeNull();
    expect(results().getByText(copy.frame.noResults("plan"))).toBeTruthy();
  });

  it("never asks the talks service when this person reaches no talks", () => {
    const search = vi.spyOn(talksApi, "search");
    host({}, { talkAccess: false, talks: false, talkReach: talkReach({ talkAccess: false, collaborator: false }, []) });
    fireEvent.change(screen.getByRole("searchbox", { name: copy.frame.search }), { target: { value: "plan" } });
    expect(search).not.toHaveBeenCalled();
  });
});

describe("mentions in the top bar", () => {
  it("lists who named me, opens the item, and counts it read for this account", async () => {
    const h = host({
      items: [item("i1", { body: "Invoice for March" })],
      events: [event("m1", "i1", { actorId: "sam", body: "@ME can you check?", data: { mentionedPersonIds: ["me"] } })],
    });
    const trigger = screen.getByRole("button", { name: new RegExp(copy.frame.mentions) });
    expect(trigger.textContent).toContain(copy.frame.countNew(1));
    openMenu(trigger);
    fireEvent.click(await screen.findByRole("menuitem", { name: /can you check/ }));
    expect(h.nav().openItemId).toBe("i1");
    expect(h.store.get().mentionReadIds).toEqual({ "c1:me": ["m1"] });
    expect(screen.getByRole("button", { name: new RegExp(copy.frame.mentions) }).textContent).not.toContain(
      copy.frame.countNew(1),
    );
  });
});

describe("the bars around an item's page", () => {
  const drawn = () => [vi.mocked(topbarDrawn).mock.calls.length, vi.mocked(sidebarDrawn).mock.calls.length];
  const sidebar = () => within(document.querySelector<HTMLElement>(".frame-sidebar-inline")!);

  it("draw nothing again as an item opens and closes, yet follow the record, the place and the mentions", async () => {
    const h = host({ items: [item("i1", { body: "Invoice for March" })] });
    const queue = () => sidebar().getByRole("button", { name: new RegExp(copy.frame.queue) });
    expect(queue().textContent).toContain("1");
    const before = drawn();
    h.dispatch({ type: "openItem", itemId: "i1", account: ACCOUNT });
    expect(await screen.findByRole("heading", { name: "Invoice for March" })).toBeTruthy();
    h.dispatch({ type: "closeItem" });
    expect(drawn()).toEqual(before);

    act(() => h.store.set((s) => ({ items: [...s.items, item("i2")] })));
    expect(queue().textContent).toContain("2");
    h.dispatch({ type: "choose", place: "archive", displayed: "queue", account: ACCOUNT });
    expect(sidebar().getByRole("button", { name: copy.frame.archive }).getAttribute("aria-current")).toBe("page");
    expect(queue().getAttribute("aria-current")).toBeNull();
    act(() =>
      h.store.set((s) => ({
        events: [event("m1", "i2", { actorId: "sam", body: "@ME look", data: { mentionedPersonIds: ["me"] } })],
      })),
    );
    expect(screen.getByRole("button", { name: new RegExp(copy.frame.mentions) }).textContent).toContain(
      copy.frame.countNew(1),
    );
  });
});

describe("the operations needing attention", () => {
  // My reply on the March invoice and my claim of the laptop, both refused; a failure of another person's.
  const failed: Partial<State> = {
    items: [item("i1", { body: "Invoice for March" }), item("i2", { body: "Laptop for Jonas" })],
    events: [event("r1", "i1", { body: "Paid on Friday" })],
    pending: [
      {
        id: "op_r1",
        itemId: "i1",
        kind: "reply",
        localEventId: "r1",
        at: NOW,
        companyId: "c1",
        personId: "me",
        error: "The service refused this reply.",
      },
      {
        id: "op_c2",
        itemId: "i2",
        kind: "claim",
        at: NOW,
        companyId: "c1",
        personId: "me",
        error: "Someone else is responsible for this.",
      },
      {
        id: "op_x",
        itemId: "i2",
        kind: "claim",
        at: NOW,
        companyId: "c1",
        personId: "sam",
        error: "Not yours to see.",
      },
    ],
  };
  const sections = () => screen.queryAllByRole("region", { name: copy.shell.attentionLabel });
  const entry = (text: string) => within(sections()[0]!).getByText(text).closest("li")!;
  const errors = (h: Hosted) => h.store.get().pending.map((op) => [op.id, op.error ?? null]);

  it.each([
    // where I am, how I get there, what holds the section
    ["my queue", () => {}, ".frame-place"],
    [
      "the item page of the failed reply",
      (h: Hosted) => h.dispatch({ type: "openItem", itemId: "i1", account: ACCOUNT }),
      ".conv-page",
    ],
    [
      "the archive",
      (h: Hosted) => h.dispatch({ type: "choose", place: "archive", displayed: "queue", account: ACCOUNT }),
      ".frame-place",
    ],
    ["the search results", (h: Hosted) => h.dispatch({ type: "search", text: "Laptop" }), ".frame-place"],
    [
      "People",
      (h: Hosted) => h.dispatch({ type: "choose", place: "people", displayed: "queue", account: ACCOUNT }),
      ".frame-place",
    ],
  ] as const)("stand once above %s, and Try again sends that operation again", async (_where, go, holder) => {
    const h = host(failed);
    go(h);
    await waitFor(() => expect(sections()).toHaveLength(1));
    // The frame's, above the workspace rather than inside a place.
    expect([sections()[0]!.closest(holder) !== null, sections()[0]!.closest(".frame-workspace")]).toEqual([true, null]);
    const list = within(sections()[0]!)
      .getAllByRole("listitem")
      .map((li) => li.textContent);
    expect(list).toEqual([
      `Invoice for MarchThe service refused this reply.${copy.shell.tryAgain}${copy.shell.reviewItem}${copy.shell.discardAction}`,
      `Laptop for JonasSomeone else is responsible for this.${copy.shell.tryAgain}${copy.shell.reviewItem}${copy.shell.discardAction}`,
    ]);
    fireEvent.click(within(entry("Laptop for Jonas")).getByRole("button", { name: copy.shell.tryAgain }));
    expect(errors(h)).toEqual([
      ["op_r1", "The service refused this reply."],
      ["op_c2", null],
      ["op_x", "Not yours to see."],
    ]);
    expect(within(sections()[0]!).queryByText("Laptop for Jonas")).toBeNull();
  });

  it("on the failed reply's own page, leave the bars undrawn: Review item keeps the page, Try again clears the error", async () => {
    const drawn = () => [vi.mocked(topbarDrawn).mock.calls.length, vi.mocked(sidebarDrawn).mock.calls.length];
    const h = host({ ...failed, pending: failed.pending!.slice(0, 1) });
    const before = drawn();
    h.dispatch({ type: "openItem", itemId: "i1", account: ACCOUNT });
    const page = await screen.findByRole("main", { name: copy.conversation.pageLabel });
    expect(within(page).getByText(copy.conversation.replyFailed)).toBeTruthy();
    expect(within(page).getAllByRole("region", { name: copy.shell.attentionLabel })).toHaveLength(1);
    fireEvent.click(within(entry("Invoice for March")).getByRole("button", { name: copy.shell.reviewItem }));
    expect(screen.getByRole("main", { name: copy.conversation.pageLabel })).toBe(page);
    expect(h.nav().openItemId).toBe("i1");
    expect(drawn()).toEqual(before);
    fireEvent.click(within(entry("Invoice for March")).getByRole("button", { name: copy.shell.tryAgain }));
    expect(errors(h)).toEqual([["op_r1", null]]);
    expect(sections()).toHaveLength(0);
    expect(within(page).queryByText(copy.conversation.replyFailed)).toBeNull();
  });

  it("open a failed operation's item from another place with Review item", () => {
    const h = host(failed, {}, "subjects");
    fireEvent.click(within(entry("Laptop for Jonas")).getByRole("button", { name: copy.shell.reviewItem }));
    expect(h.nav().openItemId).toBe("i2");
  });

  it.each([
    ["hand-over", "transfer_owner", "owner_transferred"],
    ["due change", "change_due", "due_changed"],
  ] as const)(
    "keep a refused %s, its local event and its Try again when Review item opens the item",
    async (_what, kind, eventKind) => {
      const h = host({
        items: [item("i1", { body: "Invoice for March" })],
        events: [event("e_local", "i1", { kind: eventKind, body: null })],
        pending: [
          {
            id: "op_1",
            itemId: "i1",
            kind,
            localEventId: "e_local",
            at: NOW,
            companyId: "c1",
            personId: "me",
            payload: {},
            error: "This changed since you looked at it.",
          },
        ],
      });
      const before = [h.store.get().pending, h.store.get().events];
      fireEvent.click(within(entry("Invoice for March")).getByRole("button", { name: copy.shell.reviewItem }));
      const page = await screen.findByRole("main", { name: copy.conversation.pageLabel });
      expect(h.nav().openItemId).toBe("i1");
      expect([h.store.get().pending, h.store.get().events]).toEqual(before);
      // Above the conversation, the same entry with its way to send it again.
      const above = within(within(page).getByRole("region", { name: copy.shell.attentionLabel }));
      expect(above.getByText("This changed since you looked at it.")).toBeTruthy();
      fireEvent.click(above.getByRole("button", { name: copy.shell.tryAgain }));
      expect(errors(h)).toEqual([["op_1", null]]);
    },
  );
});

describe("the operations needing attention, as a card", () => {
  it("retries and reviews each failed operation", () => {
    const onRetry = vi.fn();
    const onReview = vi.fn();
    render(
      <AttentionCard
        entries={[
          { opId: "op_1", itemId: "i1", kind: "claim", text: "Fix it", error: "Someone else is responsible for this." },
        ]}
        onRetry={onRetry}
        onReview={onReview}
      />,
    );
    expect(screen.getByRole("heading", { name: copy.shell.attentionLabel })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: copy.shell.tryAgain }));
    fireEvent.click(screen.getByRole("button", { name: copy.shell.reviewItem }));
    expect([onRetry.mock.calls, onReview.mock.calls]).toEqual([[["op_1"]], [["op_1"]]]);
  });
});

describe("giving up an operation needing attention", () => {
  it("asks first, and only on confirming takes the refused reply and its local event off the device", async () => {
    const h = host({
      items: [item("i1", { body: "Invoice for March" })],
      events: [event("r1", "i1", { body: "Paid on Friday" })],
      pending: [
        {
          id: "op_r1",
          itemId: "i1",
          kind: "reply",
          localEventId: "r1",
          at: NOW,
          companyId: "c1",
          personId: "me",
          error: "The service refused this reply.",
          refused: true,
        },
      ],
    });
    const section = await screen.findByRole("region", { name: copy.shell.attentionLabel });
    fireEvent.click(within(section).getByRole("button", { name: copy.shell.discardAction }));
    const dialog = await screen.findByRole("alertdialog", { name: copy.shell.discardActionTitle });
    expect(dialog.textContent).toContain(copy.shell.discardActionBody);
    fireEvent.click(within(dialog).getByRole("button", { name: copy.ui.cancel }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(h.store.get().pending).toHaveLength(1);
    fireEvent.click(within(section).getByRole("button", { name: copy.shell.discardAction }));
    const again = await screen.findByRole("alertdialog", { name: copy.shell.discardActionTitle });
    fireEvent.click(within(again).getByRole("button", { name: copy.shell.discardAction }));
    await waitFor(() => expect(h.store.get().pending).toEqual([]));
    expect(h.store.get().events.some((e) => e.id === "r1")).toBe(false);
    await waitFor(() => expect(screen.queryByRole("region", { name: copy.shell.attentionLabel })).toBeNull());
  });
});

describe("an item's page over a changing record", () => {
  it("shows the item's replies as they arrive, never another item's, and goes when the item leaves", async () => {
    const h = host({
      items: [item("i1", { body: "Invoice for March" }), item("i2")],
      events: [event("r1", "i1", { actorId: "sam", body: "First answer" })],
    });
    h.dispatch({ type: "openItem", itemId: "i1", account: ACCOUNT });
    expect(await screen.findByText("First answer")).toBeTruthy();
    act(() =>
      h.store.set((s) => ({
        events: [
          ...s.events,
          event("r2", "i2", { actorId: "sam", body: "Elsewhere" }),
          event("r3", "i1", { actorId: "sam", body: "Second answer" }),
        ],
      })),
    );
    expect(screen.getByText("Second answer")).toBeTruthy();
    expect(screen.queryByText("Elsewhere")).toBeNull();
    act(() => h.store.set((s) => ({ items: s.items.filter((i) => i.id !== "i1") })));
    expect(screen.queryByRole("heading", { name: "Invoice for March" })).toBeNull();
  });
});

describe("the sidebar's talk places and the recording", () => {
  const props = (change: Partial<DesignSidebarProps>): DesignSidebarProps => ({
    notetaker: true,
    recording: false,
    talksEnabled: true,
    guestTalks: null,
    talkCount: 0,
    brainstormCount: 0,
    reviewCount: 0,
    company: null,
    onHelp: () => {},
    onSettings: () => {},
    accountKey: "c1:me",
    canManagePeople: true,
    canManageConnections: true,
    active: "queue",
    sentCount: 0,
    sentNew: 0,
    queueCount: 0,
    queueNew: 0,
    onNav: () => {},
    ...change,
  });
  const places = () => screen.getAllByRole("button").map((b) => b.textContent);

  it.each([
    // talks for members, a guest's shared kinds, the places shown
    [true, null, [copy.frame.talks, copy.frame.brainstorm]],
    [false, { talks: true, brainstorm: false }, [copy.frame.talks]],
    [false, { talks: false, brainstorm: true }, [copy.frame.brainstorm]],
    [false, null, []],
  ] as const)("talks %s, guest talks %j: %j", (talksEnabled, guestTalks, shown) => {
    render(<DesignSidebar {...props({ talksEnabled, guestTalks })} />);
    expect(places().filter((t) => t === copy.frame.talks || t === copy.frame.brainstorm)).toEqual(shown);
  });

  it("marks Notetaker while a meeting records", () => {
    render(<DesignSidebar {...props({ recording: true })} />);
    expect(screen.getByRole("button", { name: new RegExp(copy.frame.notetaker) }).textContent).toContain(
      copy.frame.recording,
    );
    cleanup();
    render(<DesignSidebar {...props({ recording: false })} />);
    expect(screen.getByRole("button", { name: new RegExp(copy.frame.notetaker) }).textContent).not.toContain(
      copy.frame.recording,
    );
  });
});

describe("the talk pages", () => {
  it.each([
    // who, the place, what it says
    ["a member", {}, "talks", copy.frame.talksEmpty],
    ["a member", {}, "brainstorm", copy.frame.brainstormsEmpty],
    [
      "a guest without shared talks",
      { collaborator: true, talks: false, talkReach: talkReach({ talkAccess: true, collaborator: true }, []) },
      "talks",
      copy.frame.talksUnavailable,
    ],
  ] as const)("%s on %s: %s", (_who, flags, place, text) => {
    host({}, flags, place);
    expect(screen.getByText(text)).toBeTruthy();
  });
});

describe("the frame's landmarks and headings", () => {
  // What a person sees: not under a hidden place or what an item's page covers.
  const seen = (selector: string) =>
    [...document.querySelectorAll<HTMLElement>(selector)].filter((el) => el.closest("[hidden], [inert]") === null);

  it.each([
    ["queue", {}, {}, copy.frame.queue],
    ["sent", { workView: { "c1:me": "posts" as const } }, {}, copy.frame.sent],
    ["subjects", {}, {}, copy.map.mapTitle],
    ["people", {}, {}, copy.people.tab],
    ["archive", {}, {}, copy.frame.archive],
    ["talks", {}, {}, copy.frame.talks],
    ["brainstorm", {}, {}, copy.frame.brainstorm],
    [
      "talks",
      {},
      { collaborator: true, talks: false, talkReach: talkReach({ talkAccess: true, collaborator: true }, []) },
      copy.frame.talks,
    ],
    ["notetaker", {}, { notetakerOn: true }, copy.frame.notetaker],
    ["progress", {}, {}, copy.progress.title],
  ] as const)(
    "%s has one top heading, its own, in one main beside the bar and the places",
    async (place, state, flags, heading) => {
      host(state, flags, place);
      await waitFor(() => expect(seen("h1").map((h) => h.textContent)).toEqual([heading]));
      expect(seen("main")).toHaveLength(1);
      // A header is the page's banner only outside sectioning content.
      expect(seen("header").filter((h) => h.closest("article, aside, main, nav, section") === null)).toHaveLength(1);
      expect(screen.getByRole("navigation", { name: copy.frame.places })).toBeTruthy();
      // The skip link comes first and leads to the main content.
      const skip = screen.getByRole("link", { name: copy.frame.skipToContent });
      expect(document.querySelector(".frame a, .frame button")).toBe(skip);
      expect(skip.getAttribute("href")).toBe(`#${seen("main")[0]!.id}`);
    },
  );

  it("lays an item's page over an inert frame with focus on its title, and gives focus back to the card that opened it", async () => {
    const h = host({ items: [item("i1", { body: "Invoice for March" })] });
    const card = () => within(screen.getByRole("article", { name: "Invoice for March" })).getAllByRole("button")[0]!;
    await waitFor(() => card());
    // Focus on a card inspects its item, a state change of the frame.
    act(() => card().focus());
    h.dispatch({ type: "openItem", itemId: "i1", account: ACCOUNT });
    const page = await screen.findByRole("main", { name: copy.conversation.pageLabel });
    const title = within(page).getByRole("heading", { level: 1, name: "Invoice for March" });
    await waitFor(() => expect(document.activeElement).toBe(title));
    expect(title.tabIndex).toBe(-1);
    const under = () =>
      [".frame-skip", ".frame-topbar", ".frame-body"].map((c) => document.querySelector(c)!.hasAttribute("inert"));
    expect(under()).toEqual([true, true, true]);
    expect(seen("main")).toEqual([page]);
    h.dispatch({ type: "closeItem" });
    await waitFor(() => expect(document.activeElement).toBe(card()));
    expect(under()).toEqual([false, false, false]);
  });
});

describe("the sheets over an item's page", () => {
  it("are the frame's: Snooze and Not mine open for that item, one at a time, and go with the page", async () => {
    const h = host({ items: [item("i1", { body: "Invoice for March" })] });
    h.dispatch({ type: "openItem", itemId: "i1", account: ACCOUNT });
    fireEvent.click(await screen.findByRole("button", { name: copy.conversation.snooze }));
    expect(await screen.findByRole("dialog", { name: copy.conversation.snoozeTitle })).toBeTruthy();
    expect(h.nav()).toMatchObject({ designSnoozing: "i1", notMineItemId: null });
    h.dispatch({ type: "notMineSheet", itemId: "i1" });
    expect(await screen.findByRole("dialog", { name: copy.conversation.suggestTitle })).toBeTruthy();
    expect(screen.queryByRole("dialog", { name: copy.conversation.snoozeTitle })).toBeNull();
    h.dispatch({ type: "closeItem" });
    expect(screen.queryByRole("dialog", { name: copy.conversation.suggestTitle })).toBeNull();
    expect(h.nav()).toMatchObject({ openItemId: null, designSnoozing: null, notMineItemId: null });
  });
});

describe("places kept mounted while another is shown", () => {
  const rendered = (id: string) =>
    vi.spyOn(
      PLACE_TABLE.find((row) => row.id === id)!,
      "render",
    );

  it("are built once the first frame is drawn, unless they are the one on screen", async () => {
    const subjects = rendered("subjects");
    host({ items: [item("i1")] });
    expect(subjects).not.toHaveBeenCalled();
    expect(screen.getByRole("article", { name: "Body of i1" })).toBeTruthy();
    await waitFor(() => expect(subjects).toHaveBeenCalled());
    expect(subjects.mock.calls.at(-1)![0].nav.designNav).toBe("queue");
    cleanup();
    subjects.mockClear();
    host({}, {}, "subjects");
    expect(subjects.mock.calls.at(-1)![0].nav.designNav).toBe("subjects");
  });

  it("sit out moves between other places, yet follow the record and keep their state", async () => {
    const h = host({ items: [item("i1", { body: "Invoice for March" })] });
    const subjects = rendered("subjects");
    const people = rendered("people");
    // Hidden at the start, the subjects place is built after the first frame; from then on it is kept.
    await waitFor(() => expect(subjects).toHaveBeenCalled());
    subjects.mockClear();
    const choose = (place: NavState["designNav"]) =>
      h.dispatch({ type: "choose", place, displayed: h.nav().designNav, account: ACCOUNT });
    fireEvent.change(screen.getByRole("searchbox", { name: copy.work.filter }), { target: { value: "March" } });

    choose("people");
    expect(people).toHaveBeenCalled();
    choose("sent");
    const hidden = people.mock.calls.length;
    choose("queue");
    h.dispatch({ type: "openItem", itemId: "i1", account: ACCOUNT });
    expect(await screen.findByRole("heading", { name: "Invoice for March" })).toBeTruthy();
    h.dispatch({ type: "closeItem" });
    expect([subjects.mock.calls.length, people.mock.calls.length]).toEqual([0, hidden]);

    // A change of the record reaches them hidden; shown again, a place has the navigation of that moment.
    act(() => h.store.set((s) => ({ items: [...s.items, item("i2", { body: "Laptop for Jonas" })] })));
    expect([subjects.mock.calls.length > 0, people.mock.calls.length > hidden]).toEqual([true, true]);
    choose("subjects");
    expect(subjects.mock.calls.at(-1)![0].nav.designNav).toBe("subjects");
    choose("queue");
    expect(screen.getByRole<HTMLInputElement>("searchbox", { name: copy.work.filter }).value).toBe("March");
    expect(screen.getByRole("article", { name: "Invoice for March" })).toBeTruthy();
  });
});

describe("the window's one transient notice", () => {
  it("shows a screen's toast, and a newer notice or toast replaces the one shown", () => {
    const h = host();
    act(() => void showToast({ text: copy.conversation.downloadFailed, tone: "error" }));
    expect(screen.getByText(copy.conversation.downloadFailed).closest("[role=alert]")).not.toBeNull();
    h.notice("This item is already done.");
    expect([
      screen.queryByText(copy.conversation.downloadFailed),
      screen.queryByText("This item is already done.")?.tagName,
    ]).toEqual([null, "BUTTON"]);
    act(() => void showToast({ text: copy.conversation.downloaded, tone: "success" }));
    expect([
      screen.queryByText("This item is already done."),
      screen.getByText(copy.conversation.downloaded).closest("[role=status]"),
    ]).toEqual([null, expect.anything()]);
  });
});
