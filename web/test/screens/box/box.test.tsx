import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { copy } from "../../../src/copy";
import type { RouteOutcome, Submission } from "../../../src/core/actions";
import { Box, dueOptions, type BoxProps } from "../../../src/screens/box";
import type { StorageStatus } from "../../../src/core/persist";

// The save status as the persistence layer reports it; the tests set it.
const storage = vi.hoisted(() => {
  let status = "saved";
  const listeners = new Set<() => void>();
  return {
    get: () => status,
    set(next: string) {
      status = next;
      for (const listener of listeners) listener();
    },
    subscribe(listener: () => void) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
});
vi.mock("../../../src/core/persist/use-storage-status", async () => {
  const { useSyncExternalStore } = await import("react");
  return {
    useStorageStatus: () => useSyncExternalStore(storage.subscribe, storage.get) as StorageStatus,
  };
});

const NOW = Date.parse("2026-03-02T09:00:00.000Z");

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: Error) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function props(extra: Partial<BoxProps> = {}): BoxProps {
  return {
    timezone: "Europe/Stockholm",
    onDraftChange: vi.fn(),
    onRetrySave: vi.fn(async () => {}),
    attachmentsEnabled: true,
    maxAttachmentBytes: 1000,
    onSubmit: vi.fn(),
    onAnswer: vi.fn(),
    onClose: vi.fn(),
    now: () => NOW,
    ...extra,
  };
}

const textBox = () => screen.getByRole("textbox", { name: copy.box.label });
const type = (text: string) => fireEvent.change(textBox(), { target: { value: text } });
const sendButton = () => screen.getByRole("button", { name: copy.box.send });

afterEach(cleanup);

describe("the Box", () => {
  it("sends the trimmed text, shows saving at once and the settled outcome after", async () => {
    const settled = deferred<RouteOutcome>();
    const onSubmit = vi.fn((): Submission => ({
      accepted: { kind: "saving", itemId: "i_1" },
      settled: settled.promise,
    }));
    render(<Box {...props({ onSubmit })} />);
    type("  Order paper  ");
    fireEvent.keyDown(textBox(), { key: "Enter", ctrlKey: true });
    expect(onSubmit).toHaveBeenCalledWith("Order paper", false, [], "auto", "public");
    expect(screen.getByText(copy.box.saving)).toBeTruthy();
    await act(async () => settled.resolve({ kind: "accepted", arrivesAt: null, itemId: "i_1" }));
    expect(screen.getByText(copy.box.accepted)).toBeTruthy();
  });

  it("keeps the text and shows the refusal when the request is refused", () => {
    const onSubmit = vi.fn(() => {
      throw new Error(copy.box.dueInPast);
    });
    render(<Box {...props({ onSubmit })} />);
    type("Order paper");
    fireEvent.click(sendButton());
    expect(screen.getByRole("alert").textContent).toContain(copy.box.dueInPast);
    expect((textBox() as HTMLTextAreaElement).value).toBe("Order paper");
  });

  it("shows a failed save with the text and saves again on request", async () => {
    const settled = deferred<RouteOutcome>();
    const onRetrySave = vi.fn(async () => {});
    render(
      <Box
        {...props({
          onRetrySave,
          onSubmit: () => ({ accepted: { kind: "saving", itemId: "i_1" }, settled: settled.promise }),
        })}
      />,
    );
    type("Order paper");
    fireEvent.click(sendButton());
    await act(async () => settled.reject(new Error("Secure storage is busy.")));
    expect(screen.getByRole("alert").textContent).toContain("Secure storage is busy.");
    expect(screen.getByText("Order paper")).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: copy.shell.trySavingAgain })));
    expect(onRetrySave).toHaveBeenCalledTimes(1);
    expect(screen.getByText(copy.box.accepted)).toBeTruthy();
  });

  it("drops a failed save's error once a later save of the record goes through", async () => {
    const settled = deferred<RouteOutcome>();
    render(
      <Box
        {...props({ onSubmit: () => ({ accepted: { kind: "saving", itemId: "i_1" }, settled: settled.promise }) })}
      />,
    );
    type("Order paper");
    fireEvent.click(sendButton());
    act(() => storage.set("error"));
    await act(async () => settled.reject(new Error("No space left on the device.")));
    expect(screen.getByRole("alert").textContent).toContain("No space left on the device.");
    act(() => storage.set("saving"));
    expect(screen.getByRole("alert").textContent).toContain("No space left on the device.");
    act(() => storage.set("saved"));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByText(copy.box.accepted)).toBeTruthy();
    expect(screen.getByRole("button", { name: copy.box.writeAnother }).hasAttribute("disabled")).toBe(false);
  });

  it.each([
    ["larger than the service takes", 2000, () => {}, copy.box.fileTooLarge("big.bin", "1 kB")],
    [
      "that the record could not keep",
      10,
      () => {
        throw new Error(copy.core.attachmentTooLarge);
      },
      copy.core.attachmentTooLarge,
    ],
  ])("refuses a file %s and attaches nothing", async (_label, size, onDraftChange, text) => {
    render(<Box {...props({ onDraftChange: vi.fn(onDraftChange) })} />);
    const input = document.querySelector('input[type="file"]') as HTMLInputElement;
    const file = new File(["x".repeat(size)], "big.bin", { type: "application/octet-stream" });
    fireEvent.change(input, { target: { files: [file] } });
    // The file is read asynchronously: wait for the refusal rather than for a fixed time.
    expect((await screen.findByRole("alert", {}, { timeout: 5000 })).textContent).toContain(text);
    expect(screen.queryByRole("list", { name: copy.box.attach })).toBeNull();
  });

  it("names the files when only files are sent", async () => {
    const onSubmit = vi.fn((): Submission => ({ accepted: { kind: "saving" }, settled: new Promise(() => {}) }));
    render(
      <Box
        {...props({
          onSubmit,
          initialDraft: {
            body: "",
            urgent: true,
            due: "tomorrow",
            files: [{ filename: "a.pdf", contentType: "application/pdf", base64: "QQ==" }],
          },
        })}
      />,
    );
    fireEvent.click(sendButton());
    expect(onSubmit).toHaveBeenCalledWith(
      copy.box.filesOnly("a.pdf"),
      true,
      [expect.objectContaining({ filename: "a.pdf" })],
      "tomorrow",
      "public",
    );
  });

  it("offers today only before 17:00 in the company's zone", () => {
    const values = (now: string) => dueOptions(Date.parse(now), "Europe/Stockholm").map((o) => o.value);
    expect(values("2026-03-02T15:59:00.000Z")).toContain("today");
    expect(values("2026-03-02T16:00:00.000Z")).not.toContain("today");
  });
});
