import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { ApiError } from "../../../src/core/api";
import { createCompanyActions } from "../../../src/core/actions/company-actions";
import type { CompanyApi } from "../../../src/core/actions/company-api";
import { Store, useStore, type State } from "../../../src/core/state";
import { OwnershipDirectory, PlacementQueueLine, SubjectWorkspace, treeRows } from "../../../src/screens/subjects";
import { area, item, memberState, person } from "../../support/fixtures";
import { fakeListLayout } from "../../support/list-layout";

fakeListLayout(3000, 60);
afterEach(cleanup);

const PEOPLE = [
  person("me", { name: "Ada", isAdmin: true }),
  person("sam", { name: "Sam" }),
  person("col", { name: "Col", membershipKind: "collaborator", subjectAccessIds: [] }),
];
const AREAS = [
  area("travel", { name: "Travel", ownerId: "sam", ownerIds: ["sam"] }),
  area("visas", { name: "Visas", parentId: "travel", ownerId: "sam", ownerIds: ["sam"] }),
  area("billing", { name: "Billing", ownerId: "me", ownerIds: ["me"] }),
];

/** The real company actions over a fake service that records what was sent. */
function withActions(
  state: Partial<State> = {},
  answers: Partial<Record<keyof CompanyApi, (...a: any[]) => unknown>> = {},
) {
  const sent: string[] = [];
  const store = new Store(memberState({ people: PEOPLE, areas: AREAS, items: [], ...state }));
  const api = new Proxy({} as CompanyApi, {
    get:
      (_t, name: string) =>
      async (...args: unknown[]) => {
        sent.push(name);
        const answer = (answers as Record<string, (...a: unknown[]) => unknown>)[name];
        if (answer) return answer(...args);
        if (name === "getMap") return { areas: store.get().areas, people: store.get().people, settings: null };
        if (name === "addArea") return { area: args[1] };
        return {};
      },
  });
  const actions = createCompanyActions({
    store,
    session: () => ({ token: "t", companyId: "c1", personId: "me", expiresAt: "" }),
    api,
    save: async () => {},
    notice: () => {},
    downloadJson: async () => "",
  });
  return { store, actions, sent };
}

describe("the owner editor", () => {
  function editor(state?: Partial<State>, answers?: Parameters<typeof withActions>[1]) {
    const t = withActions(state, answers);
    const view = () => t.store.get();
    const ui = render(
      <OwnershipDirectory
        areas={view().areas}
        people={view().people}
        suggestions={[{ areaId: "billing", personId: "sam" }]}
        meId="me"
        onDone={vi.fn()}
        onSetOwner={(id, ids, expected) => t.actions.setSubjectOwners(id, ids, expected)}
        onSetFallback={(id, p) => t.actions.setSubjectFallback(id, p)}
        onAddArea={(name, owner) => t.actions.addSubjectFromEditor(name, owner)}
        onRename={(id, name, c, cadence) => t.actions.renameSubject(id, name, c, cadence)}
      />,
    );
    return { ...t, ui };
  }

  it.each([
    ["a 61-character name", "x".repeat(61), copy.shell.subjectDraftInvalid],
    ["a case-variant of a sibling", "bILLING", copy.shell.subjectExists],
  ])("refuses %s with its text and sends nothing", async (_case, name, text) => {
    const { sent } = editor();
    const form = screen.getByRole("button", { name: copy.map.addSubject }).closest("form")!;
    fireEvent.change(within(form).getByLabelText(copy.map.subjectName), { target: { value: name } });
    await act(async () => fireEvent.submit(form));
    expect(await screen.findByText(text)).toBeTruthy();
    expect(sent).toEqual([]);
  });

  it("refuses a collaborator owner without access and sends nothing", async () => {
    const { sent } = editor();
    const row = screen.getAllByRole("group", { name: copy.map.owners })[0]!.closest(".owners-row") as HTMLElement;
    expect(within(row).getByText("Billing")).toBeTruthy();
    fireEvent.change(within(row).getByLabelText(copy.map.addOwner), { target: { value: "col" } });
    await act(async () => fireEvent.click(within(row).getByRole("button", { name: copy.map.saveOwners })));
    expect(await within(row).findByText(copy.shell.grantAccessFirst)).toBeTruthy();
    expect(sent).toEqual([]);
  });

  it("offers an earned owner and shows the service's conflict in its own words", async () => {
    const changed = "The owners of this subject changed. Review them and try again.";
    const { sent } = editor({}, { setAreaOwner: () => Promise.reject(new ApiError(changed, 409)) });
    const row = screen.getByText("Billing").closest(".owners-row") as HTMLElement;
    fireEvent.click(within(row).getByRole("button", { name: copy.map.makeOwner("Sam") }));
    await act(async () => fireEvent.click(within(row).getByRole("button", { name: copy.map.saveOwners })));
    expect(await screen.findByText(changed)).toBeTruthy();
    expect(sent).toEqual(["setAreaOwner", "getMap"]);
  });
});

describe("leaving the owner editor with Done", () => {
  // The editor as the Subjects place shows it: drawn again from the store whenever the map changes.
  function editing(answers?: Parameters<typeof withActions>[1]) {
    const t = withActions({}, answers);
    const onDone = vi.fn();
    function Host() {
      const view = useStore(t.store, (v) => v);
      return (
        <OwnershipDirectory
          areas={view.areas}
          people={view.people}
          suggestions={[]}
          meId="me"
          onDone={onDone}
          onSetOwner={(id, ids, expected) => t.actions.setSubjectOwners(id, ids, expected)}
          onSetFallback={(id, p) => t.actions.setSubjectFallback(id, p)}
          onAddArea={(name, owner) => t.actions.addSubjectFromEditor(name, owner)}
          onRename={(id, name, c, cadence) => t.actions.renameSubject(id, name, c, cadence)}
        />
      );
    }
    render(<Host />);
    const row = (name: string) =>
      screen.getByText(name, { selector: ".owners-row__name" }).closest(".owners-row") as HTMLElement;
    const owners = (name: string) =>
      [...row(name).querySelectorAll(".owners-chip")].map((chip) => chip.textContent).join(", ");
    return { ...t, onDone, row, owners };
  }
  const done = () => act(async () => fireEvent.click(screen.getByRole("button", { name: copy.map.done })));

  it("saves an owner change and a rename nobody saved, then closes", async () => {
    const { sent, store, onDone, row } = editing({
      // The service's map, as the refresh after the change brings it.
      setAreaOwner: (_token: string, id: string, ids: string[]) => {
        server = server.map((a) => (a.id === id ? { ...a, ownerId: ids[0]!, ownerIds: ids } : a));
        return {};
      },
      renameArea: (_token: string, id: string, name: string) => ({
        area: { ...server.find((a) => a.id === id)!, name },
      }),
      getMap: () => ({ areas: server, people: PEOPLE, settings: null }),
    });
    let server = store.get().areas;
    fireEvent.change(within(row("Billing")).getByLabelText(copy.map.addOwner), { target: { value: "sam" } });
    fireEvent.change(within(row("Travel")).getByLabelText(copy.map.subjectName), { target: { value: "Trips" } });
    await done();
    expect(onDone).toHaveBeenCalledTimes(1);
    expect(sent.filter((name) => name !== "getMap")).toEqual(["setAreaOwner", "renameArea"]);
    expect(store.get().areas.find((a) => a.id === "billing")?.ownerIds).toEqual(["me", "sam"]);
  });

  it("closes at once when nothing changed", async () => {
    const { sent, onDone } = editing();
    await done();
    expect([onDone.mock.calls.length, sent]).toEqual([1, []]);
  });

  it("stays open with a change that could not be saved still on its row, the service's words beside it", async () => {
    const busy = "The service is busy. Try again in a moment.";
    const { onDone, row, owners } = editing({ setAreaOwner: () => Promise.reject(new ApiError(busy, 503)) });
    fireEvent.change(within(row("Billing")).getByLabelText(copy.map.addOwner), { target: { value: "sam" } });
    await done();
    expect(onDone).not.toHaveBeenCalled();
    expect(within(row("Billing")).getByText(busy)).toBeTruthy();
    expect(owners("Billing")).toContain("Sam");
    expect(screen.getByText(copy.map.doneUnsaved)).toBeTruthy();
    expect(within(row("Billing")).getByRole("button", { name: copy.map.saveOwners })).toBeTruthy();
  });

  it("stays open on a conflict, showing the owners someone else set beside the service's words", async () => {
    const changed = "The owners of this subject changed. Review them and try again.";
    const { store, onDone, row, owners } = editing({
      setAreaOwner: () => {
        // Meanwhile Sam became Billing's only owner; the refresh after the refusal brings it.
        store.set((s) => ({
          areas: s.areas.map((a) => (a.id === "billing" ? { ...a, ownerId: "sam", ownerIds: ["sam"] } : a)),
        }));
        return Promise.reject(new ApiError(changed, 409));
      },
    });
    fireEvent.change(within(row("Billing")).getByLabelText(copy.map.addOwner), { target: { value: "sam" } });
    await done();
    expect(onDone).not.toHaveBeenCalled();
    expect(within(row("Billing")).getByText(changed)).toBeTruthy();
    expect(owners("Billing")).toBe("SSam");
    expect(within(row("Billing")).queryByRole("button", { name: copy.map.saveOwners })).toBeNull();
    expect(screen.getByText(copy.map.doneUnsaved)).toBeTruthy();
  });

  it("keeps an unsaved owner change while a refreshed map renames that subject", async () => {
    const { store, row, owners } = editing();
    fireEvent.change(within(row("Billing")).getByLabelText(copy.map.addOwner), { target: { value: "sam" } });
    act(() => store.set((s) => ({ areas: s.areas.map((a) => (a.id === "billing" ? { ...a, name: "Invoices" } : a)) })));
    expect(owners("Invoices")).toContain("Sam");
    expect(within(row("Invoices")).getByRole("button", { name: copy.map.saveOwners })).toBeTruthy();
  });
});

describe("the Subjects map", () => {
  it("lays the tree out depth first in this person's order, rolling open work up", () => {
    const items = [item("i1", { areaId: "visas", state: "open" }), item("i2", { areaId: "visas", state: "done" })];
    const rows = treeRows(AREAS, items, ["billing", "travel"]);
    expect(rows.map((r) => [r.area.id, r.depth, r.open])).toEqual([
      ["billing", 0, 0],
      ["travel", 0, 1],
      ["visas", 1, 1],
    ]);
    expect(treeRows(AREAS, items, [], "visa").map((r) => r.area.id)).toEqual(["travel", "visas"]);
  });

  it("archives after its preview, and restores from the archived list", async () => {
    const onRemoveSubject = vi.fn(async () => {});
    const onRestoreSubject = vi.fn(async () => {});
    const onPreviewRemoval = vi.fn(async () => ({ open: 2, done: 1, inside: 0, privateOpen: 0 }));
    const areas = [...AREAS, area("old", { name: "Old trips", archivedAt: "2026-01-01T00:00:00.000Z" })];
    render(
      <SubjectWorkspace
        areas={areas}
        people={PEOPLE}
        items={[]}
        meId="me"
        onOpen={vi.fn()}
        onRemoveSubject={onRemoveSubject}
        onPreviewRemoval={onPreviewRemoval}
        onRestoreSubject={onRestoreSubject}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: /^Billing/ }));
    fireEvent.click(screen.getByRole("button", { name: copy.map.archive }));
    const dialog = await screen.findByRole("alertdialog", { name: copy.map.archiveTitle("Billing") });
    expect(await within(dialog).findByText(copy.map.archiveCounts(2, 1))).toBeTruthy();
    fireEvent.change(within(dialog).getByLabelText(copy.map.moveOpenTo), { target: { value: "visas" } });
    await act(async () => fireEvent.click(within(dialog).getByRole("button", { name: copy.map.confirmArchive })));
    expect(onRemoveSubject).toHaveBeenCalledWith("billing", "visas");

    fireEvent.click(screen.getByRole("button", { name: /^Old trips/ }));
    await act(async () => fireEvent.click(screen.getByRole("button", { name: copy.map.restore })));
    expect(onRestoreSubject).toHaveBeenCalledWith("old");
  });

  it("blocks archiving while subjects are inside, and shows what the map may not do offline", async () => {
    render(
      <SubjectWorkspace
        areas={AREAS}
        people={PEOPLE}
        items={[]}
        meId="me"
        offline
        onOpen={vi.fn()}
        onRemoveSubject={vi.fn()}
        onPreviewRemoval={async () => ({ open: 0, done: 0, inside: 1, privateOpen: 0 })}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: /^Travel/ }));
    expect((screen.getByRole("button", { name: copy.map.archive }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText(copy.map.offline)).toBeTruthy();
  });

  it("lists the placements this person may decide and sends the decision", async () => {
    const onDecide = vi.fn(async () => {});
    const placements = [
      {
        id: "pl_1",
        personId: "col",
        kind: "existing" as const,
        areaId: "billing",
        status: "pending" as const,
        approverIds: ["me"],
      },
      {
        id: "pl_2",
        personId: "col",
        kind: "existing" as const,
        areaId: "travel",
        status: "pending" as const,
        approverIds: ["sam"],
      },
    ];
    render(
      <SubjectWorkspace
        areas={AREAS}
        people={PEOPLE}
        items={[]}
        meId="me"
        onOpen={vi.fn()}
        placements={{ list: placements, onDecide }}
      />,
    );
    expect(screen.getByText(copy.map.placementWants("Col", "Billing"))).toBeTruthy();
    expect(screen.queryByText(copy.map.placementWants("Col", "Travel"))).toBeNull();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: copy.map.coOwn })));
    expect(onDecide).toHaveBeenCalledWith(expect.objectContaining({ id: "pl_1" }), "co_own");
  });

  it("the queue line counts pending placements and says nothing without any", () => {
    const onOpenMap = vi.fn();
    const { container, rerender } = render(
      <PlacementQueueLine placements={[]} people={PEOPLE} onOpenMap={onOpenMap} />,
    );
    expect(container.textContent).toBe("");
    rerender(
      <PlacementQueueLine
        placements={[
          { id: "pl_1", personId: "col", status: "pending" },
          { id: "pl_2", personId: "sam", status: "accepted" },
        ]}
        people={PEOPLE}
        onOpenMap={onOpenMap}
      />,
    );
    expect(screen.getByRole("status").textContent).toContain(copy.map.placementLine(1));
    fireEvent.click(screen.getByRole("button", { name: copy.map.openMap }));
    expect(onOpenMap).toHaveBeenCalledOnce();
  });
});
