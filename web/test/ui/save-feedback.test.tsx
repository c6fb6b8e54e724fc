import { act, type ReactNode } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { freshPersist, settle, state, type Harness } from "../support/persist-fixtures";

type FeedbackModule = typeof import("../../src/ui/save-feedback");
type StatusModule = typeof import("../../src/core/persist/use-storage-status");

let h: Harness;
let feedback: FeedbackModule;
let status: StatusModule;
let root: Root | null = null;
let host: HTMLElement;

function render(node: ReactNode): { rerender(node: ReactNode): void } {
  host = document.createElement("div");
  document.body.append(host);
  const r = createRoot(host);
  root = r;
  act(() => r.render(node));
  return { rerender: (next) => act(() => r.render(next)) };
}

function cleanup(): void {
  const r = root;
  if (r) act(() => r.unmount());
  root = null;
  document.body.replaceChildren();
}

function button(name: string): HTMLButtonElement {
  const found = [...document.querySelectorAll("button")].find(
    (b) => (b.getAttribute("aria-label") ?? b.textContent) === name,
  );
  if (!found) throw new Error(`no button ${name}`);
  return found;
}

// React hears enter and leave through the bubbling over and out events.
const pointer = (target: Element, type: "pointerover" | "pointerout") =>
  act(() => void target.dispatchEvent(new MouseEvent(type, { bubbles: true, relatedTarget: null })));

beforeEach(async () => {
  vi.useFakeTimers();
  h = await freshPersist();
  feedback = await import("../../src/ui/save-feedback");
  status = await import("../../src/core/persist/use-storage-status");
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

async function pass(ms: number): Promise<void> {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

describe("useStorageStatus", () => {
  function Status({ enabled = true }: { enabled?: boolean }) {
    return <output>{status.useStorageStatus(enabled)}</output>;
  }
  const shown = () => document.querySelector("output")!.textContent;

  it("shows a quick save as saved throughout, and a slow one as saving after 400 ms", async () => {
    render(<Status />);
    await act(async () => {
      await h.persist.save(state(), 0);
    });
    expect(shown()).toBe("saved");

    const release = h.shell.holdNext("secure_store_write");
    let write!: Promise<void>;
    act(() => void (write = h.persist.save(state(), 0)));
    await pass(399);
    expect(shown()).toBe("saved");
    await pass(1);
    expect(shown()).toBe("saving");
    release();
    await act(async () => {
      await write;
    });
    expect(shown()).toBe("saved");
  });

  it("shows an error at once", async () => {
    render(<Status />);
    h.shell.refuseNext("secure_store_write", "Secure storage is busy.");
    await act(async () => {
      await h.persist.save(state(), 0).catch(() => {});
    });
    expect(shown()).toBe("error");
  });

  it("disabled, keeps its first value", async () => {
    render(<Status enabled={false} />);
    h.shell.refuseNext("secure_store_write", "Secure storage is busy.");
    await act(async () => {
      await h.persist.save(state(), 0).catch(() => {});
    });
    await pass(1000);
    expect(shown()).toBe("saved");
  });
});

describe("SaveFeedback", () => {
  const card = () => document.querySelector(".save-feedback__card");
  const confirm = (text = "Saved.") =>
    act(async () => {
      await feedback.withSaveFeedback(async () => "done", text);
    });

  it("says the save status where the card shows: nothing for a quick save, a slow one while it runs and a moment after", async () => {
    render(<feedback.SaveFeedback account="o:c1:p1" />);
    const line = () => document.querySelector(".save-feedback__status")?.textContent ?? null;
    await act(async () => {
      await h.persist.save(state(), 0);
    });
    expect(line()).toBeNull();

    const release = h.shell.holdNext("secure_store_write");
    let write!: Promise<void>;
    act(() => void (write = h.persist.save(state(), 0)));
    await pass(400);
    expect(line()).toBe("Saving…");
    release();
    await act(async () => {
      await write;
    });
    expect(line()).toBe("Saved on this device");
    await pass(feedback.SAVED_SHOW_MS);
    expect(line()).toBeNull();
  });

  it("renders one polite card with its text and dismiss button", async () => {
    render(<feedback.SaveFeedback account="o:c1:p1" />);
    await confirm("Subject saved.");
    const region = document.querySelector(".save-feedback")!;
    expect(region.getAttribute("role")).toBe("status");
    expect(region.getAttribute("aria-live")).toBe("polite");
    expect(region.getAttribute("aria-atomic")).toBe("true");
    expect(card()!.textContent).toContain("Subject saved.");
    expect(button("Dismiss confirmation").textContent).toBe("×");
    await confirm("Again.");
    expect(document.querySelectorAll(".save-feedback__card")).toHaveLength(1);
    expect(card()!.textContent).toContain("Again.");
  });

  it("leaves 6 s after it is shown, with a 200 ms exit", async () => {
    render(<feedback.SaveFeedback account="o:c1:p1" />);
    await confirm();
    await pass(5999);
    expect(card()!.hasAttribute("data-leaving")).toBe(false);
    await pass(1);
    expect(card()!.hasAttribute("data-leaving")).toBe(true);
    await pass(200);
    expect(card()).toBeNull();
  });

  it("stays while hovered for 10 s and leaves 6 s after the pointer goes", async () => {
    render(<feedback.SaveFeedback account="o:c1:p1" />);
    await confirm();
    pointer(card()!, "pointerover");
    await pass(10_000);
    expect(card()!.hasAttribute("data-leaving")).toBe(false);
    pointer(card()!, "pointerout");
    await pass(5999);
    expect(card()!.hasAttribute("data-leaving")).toBe(false);
    await pass(201);
    expect(card()).toBeNull();
  });

  it("stays while focused; dismissing gives the focus back without scrolling", async () => {
    render(
      <>
        <button type="button">before</button>
        <feedback.SaveFeedback account="o:c1:p1" />
      </>,
    );
    const before = button("before");
    before.focus();
    await confirm();
    const focusSpy = vi.spyOn(before, "focus");
    const dismiss = button("Dismiss confirmation");
    act(() => dismiss.focus());
    await pass(8000);
    expect(card()!.hasAttribute("data-leaving")).toBe(false);
    act(() => dismiss.click());
    expect(card()!.hasAttribute("data-leaving")).toBe(true);
    expect(focusSpy).toHaveBeenCalledWith({ preventScroll: true });
    expect(document.activeElement).toBe(before);
    await pass(200);
    expect(card()).toBeNull();
  });

  it("a new call removes the card at once; a failed task shows nothing and propagates", async () => {
    render(<feedback.SaveFeedback account="o:c1:p1" />);
    await confirm();
    let failing!: Promise<unknown>;
    act(() => {
      failing = feedback
        .withSaveFeedback(() => Promise.reject(new Error("no")), "Saved.")
        .catch((e: Error) => e.message);
    });
    expect(card()).toBeNull();
    await act(async () => {
      expect(await failing).toBe("no");
    });
    expect(card()).toBeNull();
  });

  it("confirms nothing when the account changed while the work ran", async () => {
    const view = render(<feedback.SaveFeedback account="o:c1:p1" />);
    let finish!: () => void;
    let confirmed!: Promise<string>;
    act(() => {
      confirmed = feedback.withSaveFeedback(() => new Promise<string>((r) => (finish = () => r("ok"))), "Saved.");
    });
    view.rerender(<feedback.SaveFeedback account="o:c2:p1" />);
    await act(async () => {
      finish();
      expect(await confirmed).toBe("ok");
    });
    await settle();
    expect(card()).toBeNull();
  });
});
