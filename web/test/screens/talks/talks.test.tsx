import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  ExternalWrapup,
  TALK_EVENT,
  TalkTripCard,
  Talks,
  onTalkJump,
  requestTalkJump,
  takeTalkJump,
  type TalkTrip,
  type TalkTripCardProps,
  type TalksProps,
} from "../../../src/screens/talks";
import {
  callSession,
  joinCall,
  meetingState,
  setDictationAvailable,
  dictationAvailable,
} from "../../../src/screens/voice";
import { fakeListLayout } from "../../support/list-layout";

const TALK = "tk_0123456789ABCDEFGHJKMNPQRS";
afterEach(cleanup);

fakeListLayout(400, 40);

describe("talk pieces", () => {
  it.each([
    ["a talk id and a sequence number", TALK, 4, true],
    ["an id that is not a talk id", "tk_short", 4, false],
    ["a negative sequence", TALK, -1, false],
    ["a fractional sequence", TALK, 1.5, false],
  ])("a jump request with %s is %s", (_name, talkId, seq, accepted) => {
    const heard = vi.fn();
    const off = onTalkJump(heard);
    requestTalkJump(talkId, seq);
    off();
    expect(heard).toHaveBeenCalledTimes(accepted ? 1 : 0);
    expect(takeTalkJump(talkId)).toEqual(accepted ? { talkId, seq } : null);
    expect(takeTalkJump(talkId)).toBeNull();
  });

  it("joining a call claims none on a build without a call service", async () => {
    expect(await joinCall("tok", TALK, "Standup", () => {}, "talk", false)).toBe(false);
    expect(callSession()).toMatchObject({ active: null, recorded: null });
    expect(meetingState().phase).toBe("idle");
  });

  it("dictation availability follows the service's flag", () => {
    setDictationAvailable(true);
    expect(dictationAvailable()).toBe(true);
    setDictationAvailable(false);
    expect(dictationAvailable()).toBe(false);
  });

  it("the talk screen lists its kind, selects, and asks for a fresh list when a talk changes", () => {
    const onSelect = vi.fn();
    const onRefreshList = vi.fn();
    const list: TalksProps["list"] = [
      { id: TALK, kind: "talk", title: "Launch", unread: 0, muted: false, mentionsMe: false, asksForMe: false },
      { id: "tk_B", kind: "brainstorm", title: "Ideas", unread: 0, muted: false, mentionsMe: false, asksForMe: false },
    ];
    const noop = () => {};
    render(
      <Talks
        startWith={null}
        onStarted={noop}
        guest={false}
        kind="talk"
        token="t"
        meId="me"
        companyName="Acme"
        people={[]}
        areas={[]}
        list={list}
        onTasksTravel={noop}
        onRefreshList={onRefreshList}
        notificationStyle={null}
        onNotificationStyle={noop}
        selected={null}
        onSelect={onSelect}
        onOpenExternal={noop}
        onOpenItem={noop}
      />,
    );
    expect(screen.queryByText("Ideas")).toBeNull();
    fireEvent.click(screen.getByText("Launch"));
    expect(onSelect).toHaveBeenCalledWith(TALK);
    act(() => void window.dispatchEvent(new CustomEvent(TALK_EVENT, { detail: { talkId: TALK, notify: false } })));
    expect(onRefreshList).toHaveBeenCalledTimes(1);
  });

  const AREAS = [
    { id: "a1", companyId: "c", name: "Finance", parentId: null, ownerId: "p1", archivedAt: null },
  ] as unknown as TalkTripCardProps["areas"];
  const PEOPLE = [
    { id: "p1", companyId: "c", name: "Bea", deactivatedAt: null },
  ] as unknown as TalkTripCardProps["people"];
  const trip: TalkTrip = {
    talkId: TALK,
    finished: false,
    stops: [
      { itemId: "i1", areaId: "a1", text: "Pay invoice" },
      { text: "Ask Bea about the room", areaId: "a1" },
      { text: "Find a caterer" },
    ],
  };

  it.each([
    ["the first stop travelling", 0, 0, ["Travelling", "Next", "Next"], "0 of 3 landed", false],
    ["two landed, the third on its way", 2, 2, ["Landed", "Landed", "Travelling"], "2 of 3 landed", false],
    ["every stop landed", 2, 3, ["Landed", "Landed", "Landed"], "3 of 3 landed", true],
  ])("the trip card with %s", (_name, index, landed, badges, progress, done) => {
    const onBack = vi.fn();
    const onSkip = vi.fn();
    const onClose = vi.fn();
    render(
      <TalkTripCard
        trip={trip}
        index={index}
        landed={landed}
        items={[]}
        areas={AREAS}
        people={PEOPLE}
        onBack={onBack}
        onSkip={onSkip}
        onClose={onClose}
      />,
    );
    const rows = screen.getAllByRole("listitem");
    expect(rows.map((row) => row.querySelector(".ui-badge")?.textContent)).toEqual(badges);
    expect(rows.map((row) => row.getAttribute("aria-current"))).toEqual(
      [0, 1, 2].map((i) => (i === index && !done ? "step" : null)),
    );
    // A stop's item and subject are optional: an ask waits in its subject, a task without one says so.
    expect(rows[1]!.textContent).toContain("Finance · Bea · Waits for its person");
    expect(rows[2]!.textContent).toContain("No subject yet");
    expect(screen.getAllByText(progress).length).toBeGreaterThan(0);
    expect((screen.getByRole("button", { name: "Skip to the end" }) as HTMLButtonElement).disabled).toBe(done);
    fireEvent.keyDown(document, { key: "Escape" });
    fireEvent.click(screen.getByRole("button", { name: "Back to the talk" }));
    fireEvent.click(screen.getAllByRole("button", { name: "Close" })[0]!);
    // Escape skips only while tasks still travel.
    expect([onSkip.mock.calls.length, onBack.mock.calls.length, onClose.mock.calls.length]).toEqual([
      done ? 0 : 1,
      1,
      1,
    ]);
  });

  it("the trip card of an outside wrap-up goes back to its review", () => {
    render(
      <TalkTripCard
        trip={{ externalWrapupId: "w1", finished: true, stops: trip.stops }}
        index={0}
        landed={0}
        items={[]}
        areas={[]}
        people={[]}
        onBack={vi.fn()}
        onSkip={vi.fn()}
        onClose={vi.fn()}
      />,
    );
    expect(screen.getByRole("button", { name: "Back to the review" })).toBeTruthy();
  });

  const talkProps = (patch: Partial<TalksProps>): TalksProps => {
    const noop = () => {};
    return {
      startWith: null,
      onStarted: noop,
      guest: false,
      kind: "talk",
      token: "t",
      meId: "me",
      companyName: "Acme",
      people: [],
      areas: [],
      list: [],
      onTasksTravel: noop,
      onRefreshList: noop,
      notificationStyle: null,
      onNotificationStyle: noop,
      selected: null,
      onSelect: noop,
      onOpenExternal: noop,
      onOpenItem: noop,
      ...patch,
    };
  };

  it.each([
    ["a talk start for this page is taken once and its text kept", "talk", 1, true],
    ["a brainstorm start is left for the brainstorm page", "brainstorm", 0, false],
  ] as const)("%s", (_name, kind, started, shown) => {
    const onStarted = vi.fn();
    const startWith = { kind, text: "Plan the offsite" };
    const { rerender } = render(<Talks {...talkProps({ startWith, onStarted })} />);
    rerender(<Talks {...talkProps({ startWith, onStarted })} />);
    expect(onStarted).toHaveBeenCalledTimes(started);
    expect(screen.queryByDisplayValue("Plan the offsite") !== null).toBe(shown);
    expect(screen.getByText("No talks yet")).toBeTruthy();
  });

  it("a talk's wrap-up sends its tasks travelling", () => {
    const onTasksTravel = vi.fn();
    const list: TalksProps["list"] = [
      { id: TALK, kind: "talk", title: "Launch", unread: 2, muted: false, mentionsMe: false, asksForMe: false },
    ];
    render(<Talks {...talkProps({ list, selected: TALK, wrapup: trip, onTasksTravel })} />);
    expect(screen.getByText("3 tasks became requests")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Watch them find their subjects" }));
    expect(onTasksTravel).toHaveBeenCalledWith(trip);
  });

  it("an outside wrap-up can always be closed", () => {
    const onClose = vi.fn();
    const noop = () => {};
    render(
      <ExternalWrapup
        token="t"
        meId="me"
        companyName={null}
        people={[]}
        areas={[]}
        wrapupId="w1"
        onClose={onClose}
        onTasksTravel={noop}
        onOpenItem={noop}
      />,
    );
    fireEvent.click(screen.getByText("Close"));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
