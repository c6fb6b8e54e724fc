import { describe, expect, it } from "vitest";
import {
  displayedPlace,
  initialNav,
  navReducer,
  storedWorkView,
  type NavEvent,
  type NavState,
} from "../../../src/screens/frame/navigation";
import { workActive } from "../../../src/screens/queue";

const ACCOUNT = "https://api.test:c_1:p_1";
// A busy state: a search, an open item, an overlay, the company setup and the invitation open.
const busy = (change: Partial<NavState> = {}): NavState => ({
  ...initialNav("talks"),
  overlay: "settings",
  designQuery: "budget",
  searchPerson: "p_2",
  openItemId: "i_1",
  companySetupOpen: true,
  peopleInviteOpen: true,
  aiAgents: true,
  ...change,
});

describe("choosing a place in the sidebar", () => {
  it.each([
    // place, overlay after, workspace half after, company setup after, agents after
    ["queue", "settings", "queue", true, true],
    ["sent", "settings", "queue", true, true],
    ["subjects", "settings", "subjects", true, true],
    ["talks", "settings", "subjects", true, true],
    ["archive", "settings", "subjects", true, true],
    ["connections", "none", "subjects", false, true],
    ["people", "none", "subjects", false, true],
    ["review", "none", "subjects", true, true],
    ["ai", "none", "subjects", true, false],
  ] as const)("%s", (place, overlay, half, setup, agents) => {
    const before = busy({ workspaceView: "subjects" });
    const after = navReducer(before, { type: "choose", place, displayed: "talks", account: ACCOUNT });
    expect(after).toMatchObject({
      designNav: place,
      overlay,
      workspaceView: half,
      companySetupOpen: setup,
      aiAgents: agents,
      designQuery: null,
      searchPerson: null,
      openItemId: null,
      searchReset: before.searchReset + 1,
    });
    expect(after.scrollReset).toBe(place === "talks" ? before.scrollReset : before.scrollReset + 1);
  });

  it("mounts People for this account on its people tab with the invitation closed", () => {
    const after = navReducer(busy(), { type: "choose", place: "people", displayed: "queue", account: ACCOUNT });
    expect(after).toMatchObject({ peoplePageAccount: ACCOUNT, peopleInviteOpen: false, peopleTab: "people" });
  });

  it.each([
    [{ type: "choose", place: "queue", displayed: "sent", account: ACCOUNT }, "queue"],
    [{ type: "choose", place: "sent", displayed: "queue", account: ACCOUNT }, "posts"],
    [{ type: "choose", place: "subjects", displayed: "queue", account: ACCOUNT }, null],
    [{ type: "home", displayed: "sent" }, "queue"],
    [{ type: "showMyPosts", itemId: "i_1" }, "posts"],
    [{ type: "search", text: "x" }, null],
  ] as [NavEvent, string | null][])("stores the work view of %j", (event, view) => {
    expect(storedWorkView(event)).toBe(view);
  });
});

describe("the displayed place", () => {
  it.each([
    ["queue", undefined, "queue"],
    ["queue", "posts", "sent"],
    ["sent", "queue", "queue"],
    ["sent", "posts", "sent"],
    ["sent", "nonsense", "queue"],
    ["people", "posts", "people"],
    ["subjects", "posts", "subjects"],
  ] as const)("place %s with work view %s shows %s", (place, view, shown) => {
    expect(displayedPlace({ designNav: place }, view)).toBe(shown);
  });
});

describe("the top bar", () => {
  it("home closes everything, shows My queue and scrolls only when another place was shown", () => {
    const after = navReducer(busy(), { type: "home", displayed: "talks" });
    expect(after).toMatchObject({
      overlay: "none",
      designNav: "queue",
      workspaceView: "queue",
      designQuery: null,
      searchPerson: null,
      openItemId: null,
    });
    expect(after.scrollReset).toBe(1);
    expect(navReducer(initialNav(), { type: "home", displayed: "queue" }).scrollReset).toBe(0);
  });

  it.each([
    // place, text, query after, half after
    ["queue", "plan", "plan", "subjects"],
    ["queue", "", null, "queue"],
    ["sent", "", null, "queue"],
    ["talks", "", null, "subjects"],
    ["subjects", "", null, "subjects"],
  ] as const)("on %s the search text %j", (place, text, query, half) => {
    const after = navReducer(busy({ designNav: place, workspaceView: "queue" }), { type: "search", text });
    expect(after).toMatchObject({ designQuery: query, workspaceView: half, searchPerson: null, openItemId: null });
  });

  it("a subject entry shows the subject and ends the search; each choice is a new target", () => {
    const once = navReducer(busy(), { type: "searchEntry", entry: { kind: "subject", id: "a_1" }, query: "fin" });
    expect(once).toMatchObject({
      designNav: "subjects",
      workspaceView: "subjects",
      designQuery: null,
      openItemId: null,
      searchPerson: null,
    });
    expect(once.recordTarget).toMatchObject({ subjectId: "a_1", itemId: null });
    const twice = navReducer(once, { type: "searchEntry", entry: { kind: "subject", id: "a_1" }, query: "fin" });
    expect(twice.recordTarget!.token).not.toBe(once.recordTarget!.token);
  });

  it.each([
    ["person", "p_9", "p_9", "i_1"],
    ["post", "i_7", null, "i_7"],
    ["other", "x", null, "i_1"],
  ] as const)("a %s entry keeps the query as the search", (kind, id, person, item) => {
    const after = navReducer(busy(), { type: "searchEntry", entry: { kind, id }, query: "fin" });
    expect(after).toMatchObject({
      designQuery: "fin",
      searchPerson: person,
      openItemId: item,
      workspaceView: "subjects",
      designNav: "talks",
    });
  });
});

describe("old places and the helpers", () => {
  it.each([
    ["review", false, "queue", "none"],
    ["review", true, "queue", "none"],
    ["ai", true, "connections", "none"],
    ["ai", false, "queue", "ask"],
    ["people", false, "people", "none"],
  ] as const)("%s (agents asked: %s) becomes %s with overlay %s", (place, agents, shown, overlay) => {
    const after = navReducer({ ...initialNav(place), aiAgents: agents }, { type: "oldPlace" });
    expect(after).toMatchObject({ designNav: shown, overlay });
  });

  it("showMyPosts closes everything, shows the sent list and asks it anew to reveal the item", () => {
    const once = navReducer(busy(), { type: "showMyPosts", itemId: "i_3" });
    expect(once).toMatchObject({
      overlay: "none",
      designNav: "sent",
      workspaceView: "queue",
      designQuery: null,
      openItemId: null,
    });
    expect(once.postsTarget).toMatchObject({ itemId: "i_3" });
    const twice = navReducer(once, { type: "showMyPosts", itemId: "i_3" });
    expect(twice.postsTarget!.token).not.toBe(once.postsTarget!.token);
  });

  it("openOwnership shows the subjects half in owner editing", () => {
    expect(navReducer(initialNav(), { type: "openOwnership" })).toMatchObject({
      workspaceView: "subjects",
      subjectsEditing: true,
      designNav: "queue",
    });
  });

  it("openAi opens the overlay, or Connections at the agents with nothing over it", () => {
    expect(navReducer(busy(), { type: "openAi", agents: false })).toMatchObject({
      overlay: "ask",
      designNav: "talks",
      openItemId: "i_1",
    });
    expect(navReducer(busy(), { type: "openAi", agents: true })).toMatchObject({
      overlay: "none",
      designNav: "connections",
      aiAgents: true,
      designQuery: null,
      openItemId: null,
      searchPerson: null,
      scrollReset: 1,
    });
  });

  it.each([
    ["queue", "queue", null],
    ["sent", "queue", null],
    ["talks", "subjects", null],
    ["people", "subjects", ACCOUNT],
  ] as const)("the restored place %s shows the %s half", (place, half, account) => {
    const after = navReducer({ ...initialNav(place), workspaceView: "queue" }, { type: "restored", account: ACCOUNT });
    expect(after).toMatchObject({ workspaceView: half, peoplePageAccount: account });
  });
});

describe("the item page and what opens over it", () => {
  it.each([
    // event, what it changes
    [
      { type: "openItem", itemId: "i_5", account: ACCOUNT },
      { openItemId: "i_5", replyNavigation: null, contextItemId: null },
    ],
    [
      { type: "openItem", itemId: "i_5", focusReply: true, account: ACCOUNT },
      { openItemId: "i_5", replyNavigation: { itemId: "i_5", account: ACCOUNT } },
    ],
    [{ type: "closeItem" }, { openItemId: null, designSnoozing: null, notMineItemId: null, replyNavigation: null }],
    [
      { type: "snoozeSheet", itemId: "i_1" },
      { designSnoozing: "i_1", notMineItemId: null },
    ],
    [
      { type: "notMineSheet", itemId: "i_1" },
      { notMineItemId: "i_1", designSnoozing: null },
    ],
    [
      { type: "context", itemId: "i_2" },
      { contextItemId: "i_2", openItemId: "i_1" },
    ],
    [{ type: "context", itemId: null }, { contextItemId: null }],
    [
      { type: "inspect", itemId: "i_2" },
      { inspectedItemId: "i_2", openItemId: "i_1" },
    ],
    [
      { type: "scrolled", scrolled: true },
      { scrolled: true, openItemId: "i_1" },
    ],
  ] as [NavEvent, Partial<NavState>][])("%j", (event, change) => {
    const before = busy({
      designSnoozing: "i_1",
      notMineItemId: null,
      contextItemId: "i_9",
      replyNavigation: { itemId: "i_1", account: ACCOUNT },
    });
    expect(navReducer(before, event)).toMatchObject(change);
  });

  it("opening another item closes the sheets and the context of the one before", () => {
    const after = navReducer(busy({ designSnoozing: "i_1", contextItemId: "i_1" }), {
      type: "openItem",
      itemId: "i_2",
      account: ACCOUNT,
    });
    expect(after).toMatchObject({ openItemId: "i_2", designSnoozing: null, notMineItemId: null, contextItemId: null });
  });

  it("an item's record opens the item without a visible subject, else shows it in its subject", () => {
    expect(
      navReducer(busy({ openItemId: null }), { type: "viewRecord", itemId: "i_4", subjectId: null }),
    ).toMatchObject({ openItemId: "i_4", designNav: "talks" });
    const onMap = navReducer(busy(), { type: "viewRecord", itemId: "i_4", subjectId: "a_2" });
    expect(onMap).toMatchObject({
      openItemId: null,
      designNav: "subjects",
      workspaceView: "subjects",
      designQuery: null,
    });
    expect(onMap.recordTarget).toMatchObject({ subjectId: "a_2", itemId: "i_4" });
  });

  it.each([
    // event, place after, what else
    [
      { type: "reviewPreparation", itemId: "i_1", account: ACCOUNT },
      "review",
      { overlay: "none", workspaceView: "queue", preparationTarget: { account: ACCOUNT, itemId: "i_1" } },
    ],
    [
      { type: "addPeople", account: ACCOUNT },
      "people",
      { overlay: "none", peoplePageAccount: ACCOUNT, peopleInviteOpen: true, companySetupOpen: false },
    ],
    [{ type: "manageOwners" }, "subjects", { workspaceView: "subjects", subjectsEditing: true }],
    [
      { type: "openSubject", itemId: "i_1", subjectId: "a_3" },
      "subjects",
      { workspaceView: "subjects", subjectsEditing: false, recordTarget: { subjectId: "a_3", itemId: "i_1" } },
    ],
    [{ type: "connections" }, "connections", { overlay: "none", companySetupOpen: false }],
  ] as [NavEvent, string, Partial<NavState>][])("the item page's %j leaves it for %s", (event, place, change) => {
    const before = busy({ designSnoozing: "i_1", subjectsEditing: true });
    const after = navReducer(before, event);
    expect(after).toMatchObject({
      designNav: place,
      openItemId: null,
      designSnoozing: null,
      designQuery: null,
      searchReset: before.searchReset + 1,
      ...change,
    });
  });

  it("a reviewed preparation lands on My queue once the old place is read", () => {
    const reviewed = navReducer(busy(), { type: "reviewPreparation", itemId: "i_1", account: ACCOUNT });
    expect(navReducer(reviewed, { type: "oldPlace" })).toMatchObject({
      designNav: "queue",
      workspaceView: "queue",
      preparationTarget: { itemId: "i_1" },
    });
  });
});

describe("a talk found by the search", () => {
  it.each([
    ["talk", "talks"],
    ["brainstorm", "brainstorm"],
  ] as const)("a %s shows %s with no overlay, search or item", (kind, place) => {
    const before = busy({ designNav: "queue" });
    expect(navReducer(before, { type: "talkHit", kind })).toMatchObject({
      designNav: place,
      workspaceView: "subjects",
      overlay: "none",
      designQuery: null,
      searchPerson: null,
      openItemId: null,
      searchReset: before.searchReset + 1,
    });
  });
});

describe("when My queue and the sent list take keys", () => {
  it.each([
    // place, search, open item, overlay, half, active
    ["queue", null, null, "none", "queue", true],
    ["sent", null, null, "none", "queue", true],
    ["people", null, null, "none", "queue", false],
    ["subjects", null, null, "none", "subjects", false],
    ["queue", "plan", null, "none", "subjects", false],
    ["queue", null, "i_1", "none", "queue", false],
    ["queue", null, null, "box", "queue", false],
  ] as const)("on %s, search %s, item %s, overlay %s, %s half: %s", (place, query, item, overlay, half, active) => {
    expect(
      workActive({ ...initialNav(place), designQuery: query, openItemId: item, overlay, workspaceView: half }),
    ).toBe(active);
  });
});
