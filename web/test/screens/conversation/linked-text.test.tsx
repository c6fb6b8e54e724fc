// Links in what people wrote: only what the shell opens is drawn as a link, and a link the shell refuses says so.
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { copy } from "../../../src/copy";
import { LinkedText } from "../../../src/screens/conversation/LinkedText";
import { setHostBridge, type HostBridge } from "../../../src/shell/bridge";
import { currentToast, dismissToast } from "../../../src/ui/frame";

afterEach(() => {
  act(() => dismissToast());
  cleanup();
  setHostBridge(undefined);
});

function shell(answer: (url: string) => Promise<unknown>): string[] {
  const opened: string[] = [];
  const bridge: HostBridge = {
    invoke: async <T,>(command: string, args: Record<string, unknown> = {}) => {
      if (command !== "open_website") throw `unexpected ${command}`;
      opened.push(String(args.url));
      return (await answer(String(args.url))) as T;
    },
    listen: async () => () => {},
    emit: async () => {},
  };
  setHostBridge(bridge);
  return opened;
}

const TEXT =
  "Docs at https://Example.com/docs, the router at http://192.168.1.1/admin, dev on http://localhost:3000, " +
  "the NAS at http://nas.local/share, metadata at http://169.254.169.254/latest and a mirror at www.example.org.";

describe("LinkedText", () => {
  it("draws as links only the public web addresses the shell opens, and the rest as the text it is", () => {
    shell(async () => null);
    const { container } = render(<LinkedText text={TEXT} />);
    expect(container.textContent).toBe(TEXT);
    expect([...container.querySelectorAll("a")].map((a) => [a.textContent, a.getAttribute("href")])).toEqual([
      ["https://Example.com/docs", "https://example.com/docs"],
      ["www.example.org", "https://www.example.org/"],
    ]);
  });

  it.each([
    ["the shell refuses the link", "Choose a public http or https website link.", copy.conversation.linkRefused],
    ["no default browser takes it", "Could not open the default browser.", copy.conversation.linkNoBrowser],
  ])("says so when %s", async (_when, refusal, notice) => {
    const opened = shell(() => Promise.reject(refusal));
    render(<LinkedText text={TEXT} />);
    fireEvent.click(screen.getByRole("link", { name: "https://Example.com/docs" }));
    await waitFor(() => expect(currentToast()).toMatchObject({ text: notice, tone: "error" }));
    expect(opened).toEqual(["https://example.com/docs"]);
  });

  it("opens a link the shell takes without a notice", async () => {
    const opened = shell(async () => null);
    render(<LinkedText text={TEXT} />);
    fireEvent.click(screen.getByRole("link", { name: "www.example.org" }));
    await waitFor(() => expect(opened).toEqual(["https://www.example.org/"]));
    await act(async () => {});
    expect(currentToast()).toBeNull();
  });
});
