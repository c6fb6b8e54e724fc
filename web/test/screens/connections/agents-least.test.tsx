import { act, cleanup, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { getAskPlace, setAskPlace } from "../../../src/core/state/ask-place";
import {
  clearPreparationCache,
  rememberPreparations,
  useAgentPreparations,
  type PreparationStore,
} from "../../../src/core/caches/preparations";
import { AskPanel } from "../../../src/screens/ask/AskPanel";
import { ConnectionsAgents } from "../../../src/screens/connections/ConnectionsAgents";

afterEach(() => {
  cleanup();
  clearPreparationCache();
  setAskPlace(null);
});

function fakeStore(status: "connecting" | "online" | "offline") {
  let state = { connectionStatus: status };
  const listeners = new Set<() => void>();
  const store: PreparationStore & { go(next: typeof status): void } = {
    get: () => state,
    subscribe: (l) => {
      listeners.add(l);
      return () => listeners.delete(l);
    },
    go(next) {
      state = { connectionStatus: next };
      for (const l of listeners) l();
    },
  };
  return store;
}

describe("preparations", () => {
  it("shows the session's preparations only while online, and none after the cache is cleared", () => {
    const store = fakeStore("online");
    rememberPreparations("tok", [{ itemId: "i_1", state: "ready" }]);
    const { result } = renderHook(() => useAgentPreparations(store, "tok"));
    expect(result.current.entries).toEqual([{ itemId: "i_1", state: "ready" }]);
    act(() => store.go("offline"));
    expect(result.current.entries).toEqual([]);
    act(() => store.go("online"));
    act(() => clearPreparationCache());
    expect(result.current.entries).toEqual([]);
  });

  it("keeps another token's preparations apart", () => {
    rememberPreparations("other", [{ itemId: "i_2", state: "ready" }]);
    const { result } = renderHook(() => useAgentPreparations(fakeStore("online"), "tok"));
    expect(result.current.entries).toEqual([]);
  });
});

describe("the least Ask AI and agents views", () => {
  it("offers the review, Connections and close actions from the copy texts", () => {
    const onClose = vi.fn();
    const onConnections = vi.fn();
    const onReviewPreparation = vi.fn();
    render(
      <AskPanel
        place={null}
        task={{ item: { id: "i_1" } as never, onReviewPreparation }}
        onClose={onClose}
        store={fakeStore("online")}
        token="tok"
        onConnections={onConnections}
        onOpen={() => {}}
        onDraft={() => {}}
      />,
    );
    expect(screen.getByRole("dialog", { name: "Ask AI" })).toBeTruthy();
    fireEvent.click(screen.getByText("Review preparation"));
    fireEvent.click(screen.getByText("Open Connections"));
    fireEvent.click(screen.getByText("Close"));
    expect([onReviewPreparation, onConnections, onClose].map((f) => f.mock.calls.length)).toEqual([1, 1, 1]);
  });

  it("says whether agents can be shown", () => {
    render(<ConnectionsAgents store={fakeStore("offline")} token="tok" />);
    expect(screen.getByText("Agents show here while Orvanet is connected.")).toBeTruthy();
  });

  it("remembers where Ask AI was opened from", () => {
    expect(getAskPlace()).toBeNull();
    setAskPlace({ kind: "subject", id: "a_1" });
    expect(getAskPlace()).toEqual({ kind: "subject", id: "a_1" });
  });
});
