import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Notice, TextArea, TextField } from "../../src/ui";
import { SearchField, TOAST_DURATION_MS, ToastView, ToastRegion, dismissToast, showToast } from "../../src/ui/frame";

afterEach(() => {
  act(() => dismissToast());
  cleanup();
  vi.useRealTimers();
});

const describedBy = (el: HTMLElement) =>
  (el.getAttribute("aria-describedby") ?? "")
    .split(" ")
    .filter(Boolean)
    .map((id) => document.getElementById(id)?.textContent);

describe("TextField and TextArea", () => {
  const cases = [
    {
      name: "hint only",
      hint: "As colleagues know you.",
      error: undefined,
      described: ["As colleagues know you."],
      invalid: null,
    },
    { name: "error only", hint: undefined, error: "Enter a name.", described: ["Enter a name."], invalid: "true" },
    {
      name: "hint and error",
      hint: "Shown to everyone.",
      error: "Too long.",
      described: ["Shown to everyone.", "Too long."],
      invalid: "true",
    },
    { name: "neither", hint: undefined, error: undefined, described: [], invalid: null },
  ];
  for (const c of cases) {
    it(`wires the label, ${c.name} to the control`, () => {
      render(
        <>
          <TextField label="Name" hint={c.hint} error={c.error} />
          <TextArea label="Note" hint={c.hint} error={c.error} />
        </>,
      );
      for (const control of [
        screen.getByRole("textbox", { name: "Name" }),
        screen.getByRole("textbox", { name: "Note" }),
      ]) {
        expect(describedBy(control)).toEqual(c.described);
        expect(control.getAttribute("aria-invalid")).toBe(c.invalid);
      }
    });
  }

  it("keeps two fields' ids apart and a given id on the control", () => {
    render(
      <>
        <TextField label="First" error="Wrong." />
        <TextField label="Second" id="second" error="Also wrong." />
      </>,
    );
    expect(describedBy(screen.getByRole("textbox", { name: "First" }))).toEqual(["Wrong."]);
    const second = screen.getByRole("textbox", { name: "Second" });
    expect(second.id).toBe("second");
    expect(describedBy(second)).toEqual(["Also wrong."]);
  });
});

describe("a TextArea that grows with its text", () => {
  // jsdom lays nothing out: a line is 20 px, the box's padding 12 px.
  const scrollHeight = Object.getOwnPropertyDescriptor(Element.prototype, "scrollHeight")!;
  afterEach(() => Object.defineProperty(Element.prototype, "scrollHeight", scrollHeight));

  it("takes the height of its lines up to its limit, and gives it back when emptied", () => {
    Object.defineProperty(Element.prototype, "scrollHeight", {
      configurable: true,
      get(this: HTMLTextAreaElement) {
        return Math.max(2, this.value.split("\n").length) * 20 + 12;
      },
    });
    function Note() {
      const [text, setText] = useState("");
      return (
        <TextArea label="Note" rows={2} maxRows={4} autoResize value={text} onChange={(e) => setText(e.target.value)} />
      );
    }
    render(<Note />);
    const box = screen.getByRole<HTMLTextAreaElement>("textbox", { name: "Note" });
    expect(box.style.height).toBe("");
    const heights = ["a\nb\nc", "1\n2\n3\n4\n5\n6", ""].map((value) => {
      fireEvent.change(box, { target: { value } });
      return box.style.height;
    });
    // Three lines; six held to four lines and the padding (20 * 4 + 16); empty, two lines again.
    expect(heights).toEqual(["74px", "96px", "54px"]);
  });
});

describe("Notice", () => {
  const roles = [
    { tone: "error", role: "alert", live: null },
    { tone: "warning", role: "status", live: "polite" },
    { tone: "success", role: "status", live: "polite" },
    { tone: "info", role: "status", live: "polite" },
  ] as const;
  for (const r of roles) {
    it(`announces a ${r.tone} notice as ${r.role}`, () => {
      render(<Notice tone={r.tone} title="Title" />);
      const region = screen.getByRole(r.role);
      expect(region.textContent).toContain("Title");
      expect(region.getAttribute("aria-live")).toBe(r.live);
    });
  }

  it("is not a live region when it is part of the page from the start", () => {
    render(<Notice tone="error" live={false} title="Old failure" />);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("offers Dismiss only with a handler", () => {
    const onDismiss = vi.fn();
    const { rerender } = render(<Notice title="A" />);
    expect(screen.queryByRole("button", { name: "Dismiss" })).toBeNull();
    rerender(<Notice title="A" onDismiss={onDismiss} />);
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(onDismiss).toHaveBeenCalledOnce();
  });
});

describe("Toast region", () => {
  it("shows one toast at a time, politely, and takes it away after 8 s", () => {
    vi.useFakeTimers();
    render(<ToastRegion />);
    act(() => void showToast({ text: "Saved." }));
    act(() => void showToast({ text: "Marked done." }));
    const status = screen.getByRole("status");
    expect(status.textContent).toContain("Marked done.");
    expect(status.textContent).not.toContain("Saved.");
    act(() => vi.advanceTimersByTime(TOAST_DURATION_MS - 1));
    expect(status.textContent).toContain("Marked done.");
    act(() => vi.advanceTimersByTime(1));
    expect(status.textContent).toBe("");
  });

  it("puts an error in the alert region and runs its action once, closing it", () => {
    render(<ToastRegion />);
    const run = vi.fn();
    act(() => void showToast({ text: "Not sent.", tone: "error", action: { label: "Try again", run } }));
    expect(screen.getByRole("alert").textContent).toContain("Not sent.");
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(run).toHaveBeenCalledOnce();
    expect(screen.getByRole("alert").textContent).toBe("");
  });

  it("waits while the pointer is on it, and an old id cannot close a newer toast", () => {
    vi.useFakeTimers();
    render(<ToastRegion />);
    let first = 0;
    act(() => void (first = showToast({ text: "One." })));
    act(() => void showToast({ text: "Two." }));
    act(() => dismissToast(first));
    const status = screen.getByRole("status");
    expect(status.textContent).toContain("Two.");
    fireEvent.pointerEnter(status.firstElementChild!);
    act(() => vi.advanceTimersByTime(TOAST_DURATION_MS * 2));
    expect(status.textContent).toContain("Two.");
    fireEvent.pointerLeave(status.firstElementChild!);
    act(() => vi.advanceTimersByTime(TOAST_DURATION_MS));
    expect(status.textContent).toBe("");
  });
});

describe("ToastView", () => {
  it("shows the caller's notice and asks to dismiss it on a click anywhere on it", () => {
    const onDismiss = vi.fn();
    const { rerender } = render(<ToastView toast={{ text: "This item changed." }} onDismiss={onDismiss} />);
    fireEvent.click(screen.getByText("This item changed."));
    expect(onDismiss).toHaveBeenCalledOnce();
    rerender(<ToastView toast={null} onDismiss={onDismiss} />);
    // The live region stays for the next notice.
    expect(screen.getByRole("status").textContent).toBe("");
  });
});

describe("SearchField", () => {
  function Search({ onSubmit }: { onSubmit?: (v: string) => void }) {
    const [value, setValue] = useState("inv");
    return <SearchField label="Search requests" value={value} onValueChange={setValue} onSubmit={onSubmit} />;
  }

  it("clears on Escape first and leaves the next Escape to the page", () => {
    const page = vi.fn();
    document.addEventListener("keydown", page);
    render(<Search />);
    const box = screen.getByRole("searchbox", { name: "Search requests" }) as HTMLInputElement;
    fireEvent.keyDown(box, { key: "Escape" });
    expect(box.value).toBe("");
    expect(page).not.toHaveBeenCalled();
    fireEvent.keyDown(box, { key: "Escape" });
    expect(page).toHaveBeenCalledOnce();
    document.removeEventListener("keydown", page);
  });

  it("clears from its button and keeps focus in the field; Enter submits", () => {
    const onSubmit = vi.fn();
    render(<Search onSubmit={onSubmit} />);
    const box = screen.getByRole("searchbox", { name: "Search requests" }) as HTMLInputElement;
    fireEvent.keyDown(box, { key: "Enter" });
    expect(onSubmit).toHaveBeenCalledWith("inv");
    fireEvent.click(screen.getByRole("button", { name: "Clear" }));
    expect(box.value).toBe("");
    expect(document.activeElement).toBe(box);
    expect(screen.queryByRole("button", { name: "Clear" })).toBeNull();
  });
});
