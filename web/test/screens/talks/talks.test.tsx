import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ExternalWrapup, TALK_EVENT, TalkTripCard, Talks, onTalkJump, requestTalkJump, takeTalkJump, type TalkTrip, type TalksProps } from "../../../src/screens/talks";
import { callSession, joinCall, meetingState, setDictationAvailable, dictationAvailable } from "../../../src/screens/voice";

const TALK = "tk_0123456789ABCDEFGHJKMNPQRS";
afterEach(cleanup);

describe("talk pieces", () => {
  it.each([
    ["a talk id and a sequence number", TALK, 4, true],
    ["an id that is not a talk id", "tk_short", 4, false],
    ["a negative sequence", TALK, -1, false],
    ["a fractional sequence", TALK, 1.5, false]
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
      { id: "tk_B", kind: "brainstorm", title: "Ideas", unread: 0, muted: false, mentionsMe: false, asksForMe: false }
    ];
    const noop = () => {};
    render(
      <Talks
        startWith={null} onStarted={noop} guest={false} kind="talk" token="t" meId="me" companyName="Acme"
        people={[]} areas={[]} list={list} onTasksTravel={noop} onRefreshList={onRefreshList}
        notificationStyle={null} onNotificationStyle={noop} selected={null} onSelect={onSelect}
        onOpenExternal={noop} onOpenItem={noop}
      />
    );
    expect(screen.queryByText("Ideas")).toBeNull();
    fireEvent.click(screen.getByText("Launch"));
    expect(onSelect).toHaveBeenCalledWith(TALK);
    act(() => void window.dispatchEvent(new CustomEvent(TALK_EVENT, { detail: { talkId: TALK, notify: false } })));
    expect(onRefreshList).toHaveBeenCalledTimes(1);
  });

  it("the trip card lists the stops and offers back, skip and close", () => {
    const trip: TalkTrip = { talkId: TALK, finished: false, stops: [
      { itemId: "i1", areaId: "a1", text: "Pay invoice" },
      { itemId: "i2", areaId: "a1", text: "Book room" }
    ] };
    const onBack = vi.fn();
    const onSkip = vi.fn();
    const onClose = vi.fn();
    render(<TalkTripCard trip={trip} index={0} landed={false} items={[]} areas={[]} people={[]} onBack={onBack} onSkip={onSkip} onClose={onClose} />);
    expect(screen.getByText("Pay invoice").closest("li")!.getAttribute("aria-current")).toBe("step");
    expect((screen.getByText("Back") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByText("Skip"));
    fireEvent.click(screen.getByText("Close"));
    expect([onSkip.mock.calls.length, onClose.mock.calls.length, onBack.mock.calls.length]).toEqual([1, 1, 0]);
  });

  it("an outside wrap-up can always be closed", () => {
    const onClose = vi.fn();
    const noop = () => {};
    render(<ExternalWrapup token="t" meId="me" companyName={null} people={[]} areas={[]} wrapupId="w1" onClose={onClose} onTasksTravel={noop} onOpenItem={noop} />);
    fireEvent.click(screen.getByText("Close"));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
