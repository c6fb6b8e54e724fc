import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import { People, parseEmails } from "../../../src/screens/people";
import { requiredMarks } from "../../support/fields";
import { area, person } from "../../support/fixtures";
import { fakeListLayout } from "../../support/list-layout";

fakeListLayout(3000, 56);
afterEach(cleanup);

const PEOPLE = [
  person("me", { name: "Ada", isAdmin: true }),
  person("bo", { name: "Bo" }),
  person("gone", { name: "Gone", deactivatedAt: "2026-01-01T00:00:00.000Z" }),
];
const AREAS = [area("travel", { name: "Travel" })];

describe("parseEmails", () => {
  it.each([
    ["dan@example.com, Eve@Example.com\ndan@example.com", ["dan@example.com", "eve@example.com"], []],
    ["<dan@example.com>; nope, x@y", ["dan@example.com"], ["nope", "x@y"]],
    ["   ", [], []],
  ])("%j", (text, valid, invalid) => {
    expect(parseEmails(text)).toEqual({ valid, invalid });
  });
});

describe("People", () => {
  function mount(extra: Partial<Parameters<typeof People>[0]> = {}) {
    const props = {
      showInvite: false,
      onCloseInvite: vi.fn(),
      people: PEOPLE,
      areas: AREAS,
      meId: "me",
      onInvite: vi.fn(async (emails: string[]) => emails.length),
      onSetAdmin: vi.fn(async () => {}),
      onSetAccess: vi.fn(async () => {}),
      onDeactivate: vi.fn(async () => {}),
      ...extra,
    };
    return { props, ui: render(<People {...props} />) };
  }

  it("lists active people by name, then removed ones, and filters by name or address", () => {
    mount();
    const names = () =>
      screen.getAllByRole("listitem").map((row) => row.querySelector(".people-row__name")?.textContent);
    expect(names()).toEqual(["Ada · You", "Bo", "Gone"]);
    fireEvent.change(screen.getByRole("searchbox", { name: copy.team.peopleSearch }), { target: { value: "bo@" } });
    expect(names()).toEqual(["Bo"]);
  });

  it("refuses invalid addresses before anything is sent, then invites the valid ones", async () => {
    const { props } = mount({ showInvite: true });
    const dialog = screen.getByRole("dialog", { name: copy.team.inviteTitle });
    // Said before the first try: the addresses are what the invitation needs.
    expect(requiredMarks(dialog)).toEqual([[copy.team.inviteEmails, true, true]]);
    fireEvent.change(within(dialog).getByLabelText(copy.team.inviteEmails), {
      target: { value: "dan@example.com, oops" },
    });
    await act(async () => fireEvent.click(within(dialog).getByRole("button", { name: copy.team.sendInvites })));
    expect(within(dialog).getByText(copy.company.emailsInvalid("oops"))).toBeTruthy();
    expect(props.onInvite).not.toHaveBeenCalled();
    fireEvent.change(within(dialog).getByLabelText(copy.team.inviteEmails), { target: { value: "dan@example.com" } });
    await act(async () => fireEvent.click(within(dialog).getByRole("button", { name: copy.team.sendInvites })));
    expect(props.onInvite).toHaveBeenCalledWith(
      ["dan@example.com"],
      { membershipKind: "member", subjectAccessIds: [] },
      [],
    );
    expect(screen.getByText(copy.team.invitedCount(1))).toBeTruthy();
  });

  it("a collaborator invitation needs a subject to see", async () => {
    const { props } = mount({ showInvite: true });
    const dialog = screen.getByRole("dialog", { name: copy.team.inviteTitle });
    fireEvent.change(within(dialog).getByLabelText(copy.team.inviteEmails), { target: { value: "dan@example.com" } });
    fireEvent.click(within(dialog).getByRole("radio", { name: new RegExp(copy.team.collaborator) }));
    await act(async () => fireEvent.click(within(dialog).getByRole("button", { name: copy.team.sendInvites })));
    expect(within(dialog).getByText(copy.team.chooseSubjects)).toBeTruthy();
    fireEvent.click(within(within(dialog).getByRole("group", { name: copy.team.canSee })).getByLabelText("Travel"));
    await act(async () => fireEvent.click(within(dialog).getByRole("button", { name: copy.team.sendInvites })));
    expect(props.onInvite).toHaveBeenCalledWith(
      ["dan@example.com"],
      { membershipKind: "collaborator", subjectAccessIds: ["travel"] },
      [],
    );
  });

  it("offers no actions to non-administrators, and none on removed people", () => {
    mount({ onSetAdmin: undefined, onSetAccess: undefined, onDeactivate: null });
    expect(screen.queryByRole("button", { name: copy.team.personActions("Bo") })).toBeNull();
    cleanup();
    mount();
    expect(screen.getByRole("button", { name: copy.team.personActions("Bo") })).toBeTruthy();
    expect(screen.queryByRole("button", { name: copy.team.personActions("Gone") })).toBeNull();
  });

  it("shows a refusal from the service in its own words", async () => {
    mount({ onSetAdmin: vi.fn(async () => Promise.reject(new Error("A company keeps at least one admin."))) });
    const trigger = screen.getByRole("button", { name: copy.team.personActions("Ada") });
    fireEvent.pointerDown(trigger, { button: 0, ctrlKey: false });
    fireEvent.keyDown(trigger, { key: "Enter" });
    const item = await screen.findByRole("menuitem", { name: copy.team.unmakeAdmin });
    await act(async () => fireEvent.click(item));
    expect(await screen.findByText("A company keeps at least one admin.")).toBeTruthy();
  });
});
