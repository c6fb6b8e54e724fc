import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { JourneyPanel, RoutingStage, type MapJourney } from "../../../src/screens/subjects";
import { area, item, person } from "../../support/fixtures";

const AREAS = [
  area("a_ops", { name: "Operations" }),
  area("a_fin", { name: "Finance", parentId: "a_ops", ownerId: "p1" }),
];
const ITEMS = [
  item("i1", { areaId: "a_fin", body: "Pay the invoice" }),
  item("i2", { areaId: null, body: "Held request" }),
];

function reducedMotion(on: boolean) {
  window.matchMedia = ((query: string) => ({
    matches: on && query.includes("reduce"),
    addEventListener() {},
    removeEventListener() {},
  })) as unknown as typeof window.matchMedia;
}

afterEach(() => {
  cleanup();
  delete (window as { matchMedia?: unknown }).matchMedia;
});

describe("the route on the map", () => {
  it.each<[string, Partial<MapJourney>, boolean, string[], string]>([
    [
      "travels through the subject's parents to it",
      { itemId: "i1" },
      false,
      ["You", "Operations", "Finance"],
      "On its way to Finance",
    ],
    [
      "lands at once under reduced motion",
      { itemId: "i1" },
      true,
      ["You", "Operations", "Finance"],
      "Arrived in Finance",
    ],
    ["waits while the request has no subject", { itemId: "i2" }, false, ["You", "No subject yet"], "No subject yet"],
    [
      "frames a wrap-up's ask waiting in its subject",
      { itemId: null, chip: "Ask Bea", areaId: "a_fin", waiting: true, framing: "route" },
      false,
      ["Wrap-up", "Operations", "Finance"],
      "Waiting for its person in Finance",
    ],
  ])("%s", (_name, patch, reduced, stations, status) => {
    reducedMotion(reduced);
    const onLanded = vi.fn();
    const { container } = render(
      <JourneyPanel journey={{ itemId: null, token: 1, onLanded, ...patch }} areas={AREAS} items={ITEMS} />,
    );
    expect(screen.getAllByRole("listitem").map((li) => li.textContent)).toEqual(stations);
    expect(container.querySelector(".journey-route__status")!.textContent).toBe(status);
    expect(onLanded).toHaveBeenCalledTimes(reduced ? 1 : 0);
  });

  it("tells the map's landing once per travel, and again for a new token", () => {
    const onLanded = vi.fn();
    const { container, rerender } = render(
      <JourneyPanel journey={{ itemId: "i1", token: 1, onLanded }} areas={AREAS} items={ITEMS} />,
    );
    const chip = () => container.querySelector(".journey-route__chip")!;
    fireEvent.animationEnd(chip());
    fireEvent.animationEnd(chip());
    expect(onLanded).toHaveBeenCalledTimes(1);
    expect(screen.getByText("Arrived in Finance")).toBeTruthy();
    rerender(<JourneyPanel journey={{ itemId: "i1", token: 2, onLanded }} areas={AREAS} items={ITEMS} />);
    expect(screen.getByText("On its way to Finance")).toBeTruthy();
    fireEvent.animationEnd(chip());
    expect(onLanded).toHaveBeenCalledTimes(2);
  });

  it("shows the finale of every subject that received work", () => {
    render(
      <JourneyPanel
        journey={{ itemId: null, token: 100_001, finale: ["a_fin", "a_ops"] }}
        areas={AREAS}
        items={ITEMS}
      />,
    );
    expect(screen.getByText("Work landed in these subjects")).toBeTruthy();
    expect(screen.getByText("Operations › Finance")).toBeTruthy();
  });
});

describe("the routing stage", () => {
  // jsdom has no CSS.escape, which the dialog's presence reads when an animation inside it ends.
  if (typeof globalThis.CSS === "undefined") (globalThis as { CSS?: unknown }).CSS = { escape: (s: string) => s };
  beforeEach(() => void vi.useFakeTimers());
  afterEach(() => void vi.useRealTimers());
  const trip = {
    talkId: "tk_1",
    finished: true,
    stops: [
      { itemId: "i1", text: "Pay the invoice" },
      { text: "Ask Bea", areaId: "a_fin" },
    ],
  };
  const stage = (patch: Partial<Parameters<typeof RoutingStage>[0]> = {}) => {
    const props = {
      trip,
      phase: "preparing" as const,
      items: ITEMS,
      areas: AREAS,
      people: [person("p1", { name: "Bea" })],
      onReady: vi.fn(),
      onDone: vi.fn(),
      onSkip: vi.fn(),
      ...patch,
    };
    return { props, view: render(<RoutingStage {...props} />) };
  };

  it("lists each task with where it goes and hands over once every created item is here", () => {
    const { props } = stage();
    expect(screen.getByText("Pay the invoice").closest("li")!.textContent).toContain("Operations › Finance · Bea");
    expect(screen.getByText("Ask Bea").closest("li")!.textContent).toContain("Waits for its person");
    act(() => void vi.advanceTimersByTime(1600));
    expect(props.onReady).toHaveBeenCalledTimes(1);
  });

  it("waits while a created item has not reached this device", () => {
    const { props } = stage({ items: [] });
    act(() => void vi.advanceTimersByTime(60_000));
    expect(props.onReady).not.toHaveBeenCalled();
  });

  it.each([
    ["Skip", (dialog: HTMLElement) => fireEvent.click(screen.getByRole("button", { name: "Skip" })) && dialog],
    ["Escape", (dialog: HTMLElement) => fireEvent.keyDown(dialog, { key: "Escape" })],
  ])("%s closes it while it prepares", (_name, press) => {
    const { props } = stage({ items: [] });
    press(screen.getByRole("dialog", { name: "Routing the wrap-up’s tasks" }));
    expect(props.onSkip).toHaveBeenCalledTimes(1);
  });

  it("is done once the hand-over ends, at once without motion", () => {
    const moving = stage({ phase: "handoff" });
    fireEvent.animationEnd(document.querySelector(".routing-stage__handoff")!);
    expect(moving.props.onDone).toHaveBeenCalledTimes(1);
    cleanup();
    const still = stage({ phase: "handoff", reducedMotion: true });
    expect(still.props.onDone).toHaveBeenCalledTimes(1);
  });
});
