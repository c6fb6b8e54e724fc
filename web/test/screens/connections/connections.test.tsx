import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sessionClient } from "../../../src/core/api";
import { readAppRequest } from "../../../src/screens/connections/ConnectAiApp";
import { ConnectionsAgents, type AgentsStore } from "../../../src/screens/connections/ConnectionsAgents";
import { ConnectionsPage } from "../../../src/screens/connections/ConnectionsPage";
import { ConnectionsPlace, type ConnectionsPlaceProps } from "../../../src/screens/connections/ConnectionsPlace";
import { OutlookReview, useOutlookReviewCount } from "../../../src/screens/connections/outlook";
import { plainName } from "../../../src/screens/connections/plain-text";
import { fakeListLayout } from "../../support/list-layout";

fakeListLayout(400, 40);
afterEach(() => {
  cleanup();
  localStorage.clear();
});

type Runs = NonNullable<ReturnType<AgentsStore["get"]>["agentRuns"]>["runs"];
function agentsStore(runs: Runs, status: "online" | "offline" = "online") {
  const state = {
    connectionStatus: status,
    agentRuns: { account: "c1:me", runs },
    items: [
      { id: "i_1", body: "Projector in room 4\nIt flickers" },
      { id: "i_2", body: "Quote for chairs" },
    ],
  };
  return { get: () => state, subscribe: () => () => {} } satisfies AgentsStore;
}

describe("the agents section", () => {
  it("shows each run's fields as plain text, known states in the person's words", () => {
    const { container } = render(
      <ConnectionsAgents
        token="tok"
        store={agentsStore([
          {
            itemId: "i_1",
            agentName: "Desk\u202Egnp.exe",
            status: "review",
            summary: '<img src=x onerror="alert(1)"> Restarted it',
            finishedAt: "2026-12-15T09:30:00Z",
          },
          { itemId: "i_2", agentName: { html: "<b>x</b>" }, status: "queued_by_vendor", summary: 42 },
        ])}
      />,
    );
    const list = screen.getByRole("list", { name: "Agent runs" });
    const [first, second] = within(list).getAllByRole("article");
    expect(first!.textContent).toContain("Desk gnp.exe");
    expect(first!.textContent).not.toContain("\u202E");
    expect(first!.textContent).toContain("Waiting for review");
    expect(first!.textContent).toContain("Projector in room 4");
    expect(first!.textContent).toContain('<img src=x onerror="alert(1)"> Restarted it');
    expect(second!.textContent).toContain("An agent");
    expect(second!.textContent).toContain("queued_by_vendor");
    expect(container.querySelector("img, b")).toBeNull();
    expect(container.querySelector("#ai-agents")).not.toBeNull();
  });

  it.each([
    ["online", "No agents work for this company yet."],
    ["offline", "Agents show here while Orvanet is connected."],
  ] as const)("says so when no run is held (%s)", (status, text) => {
    render(<ConnectionsAgents token="tok" store={agentsStore([], status)} />);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("keeps the last pull's runs while offline and says where they come from; a long list renders only what shows", () => {
    const runs = Array.from({ length: 300 }, (_, n) => ({
      itemId: n % 2 ? "i_1" : "i_2",
      id: `r${n}`,
      agentName: `Agent ${n}`,
      status: "done",
    }));
    const { container } = render(<ConnectionsAgents token="tok" store={agentsStore(runs, "offline")} />);
    expect(screen.getByText("Shown from the last time Orvanet was connected.")).toBeTruthy();
    const shown = container.querySelectorAll("article").length;
    expect(shown).toBeGreaterThan(0);
    expect(shown).toBeLessThan(40);
  });
});

describe("the Connections page", () => {
  const page = (canManage: boolean) => {
    const onReview = vi.fn();
    const onAskAi = vi.fn();
    render(
      <ConnectionsPage
        agents={<p>agents here</p>}
        onAskAi={onAskAi}
        canManage={canManage}
        token="tok"
        account="acct"
        onReview={onReview}
      />,
    );
    return { onReview, onAskAi };
  };

  it("says the directory cannot be connected here and shows a waiting Slack claim to administrators only, as text", () => {
    localStorage.setItem(
      "orvanet.slack-claim",
      JSON.stringify({ code: "abc", team: "<i>Acme</i> Slack", at: Date.now() - 1000 }),
    );
    const { onReview, onAskAi } = page(true);
    expect(screen.getByText("agents here")).toBeTruthy();
    // The directory is named as something this version cannot connect, never offered as a connection.
    expect(screen.queryByText("Connect your company directory")).toBeNull();
    expect(screen.getByText(/^This version of Orvanet cannot connect a company directory\./)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Review company setup" }));
    fireEvent.click(screen.getByRole("button", { name: "Ask AI" }));
    expect([onReview.mock.calls.length, onAskAi.mock.calls.length]).toEqual([1, 1]);
    expect(screen.getByRole("status").textContent).toContain(
      "“<i>Acme</i> Slack” from Slack is waiting to be connected.",
    );
    cleanup();
    page(false);
    expect(screen.queryByRole("button", { name: "Review company setup" })).toBeNull();
    expect(screen.queryByText(/from Slack is waiting/)).toBeNull();
  });

  it("scrolls to the agents one frame after the main area's reset when they were asked for, then forgets the request", async () => {
    vi.useFakeTimers();
    const scrolled: string[] = [];
    const scrollIntoView = vi.fn(function (this: Element) {
      scrolled.push(this.id);
    });
    Element.prototype.scrollIntoView = scrollIntoView;
    const navigate = vi.fn();
    const client = sessionClient({ token: "tok", companyId: "c1", personId: "me", expiresAt: "" });
    const props = (aiAgents: boolean, scrollReset: number): ConnectionsPlaceProps => ({
      store: agentsStore([]) as never,
      client,
      draftAccount: "acct",
      session: { companyId: "c1", personId: "me" },
      nav: { aiAgents, scrollReset },
      flags: { collaborator: false, isAdmin: false },
      actions: { navigate, showPlace: vi.fn(), openAi: vi.fn() },
    });
    try {
      const { rerender } = render(<ConnectionsPlace {...props(false, 1)} />);
      await act(async () => vi.advanceTimersByTime(100));
      expect(scrolled).toEqual([]);
      rerender(<ConnectionsPlace {...props(true, 2)} />);
      await act(async () => vi.advanceTimersByTime(100));
      expect(scrolled).toEqual(["ai-agents"]);
      expect(navigate).toHaveBeenCalledWith({ aiAgents: false });
    } finally {
      vi.useRealTimers();
      delete (Element.prototype as Partial<Element>).scrollIntoView;
    }
  });
});

describe("what the consent page shows of a request", () => {
  it.each([
    [
      { request: { appName: "Desk Copilot", companyName: "Acme", status: "pending" } },
      { appName: "Desk Copilot", companyName: "Acme" },
    ],
    [
      { request: { appName: " Desk\u202E\u0007 Copilot ", companyName: "Acme" } },
      { appName: "Desk Copilot", companyName: "Acme" },
    ],
    [{ request: { appName: "Desk Copilot", companyName: "Acme", status: "approved" } }, null],
    [{ request: { appName: "\u200F", companyName: "Acme" } }, null],
    [{ request: { appName: ["Desk"], companyName: "Acme" } }, null],
    [null, null],
  ])("%j reads as %j", (answer, shown) => {
    expect(readAppRequest(answer)).toEqual(shown);
  });

  it("cuts a long name by characters, never inside one", () => {
    expect(plainName("😀".repeat(100), 80)).toBe("😀".repeat(80));
  });
});

describe("the Outlook daily check", () => {
  it("counts nothing without an Outlook service and, if shown, says it cannot reach Outlook instead of listing anything", () => {
    const counts = [
      [null, false],
      ["tok", false],
      ["tok", true],
    ].map(([token, online]) => {
      let count = -1;
      function Probe() {
        count = useOutlookReviewCount(token as string | null, online as boolean);
        return null;
      }
      render(<Probe />);
      return count;
    });
    expect(counts).toEqual([0, 0, 0]);
    const onConnections = vi.fn();
    const onDraft = vi.fn();
    render(
      <OutlookReview token="tok" online timezone="Europe/Stockholm" onDraft={onDraft} onConnections={onConnections} />,
    );
    expect(screen.getByText(/Orvanet cannot reach Outlook from here/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Open Connections" }));
    expect([onConnections.mock.calls.length, onDraft.mock.calls.length]).toEqual([1, 0]);
  });
});
