import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { Button, Dialog, Sheet } from "../../src/ui";
import { ConfirmDialog } from "../../src/ui/frame";
import { setDialogFocusDeps, useDialogFocus } from "../../src/ui/dialog-focus";

// jsdom lays nothing out: every element counts as rendered for the focus manager.
beforeEach(() => setDialogFocusDeps({ isRendered: () => true }));
afterEach(() => {
  cleanup();
  setDialogFocusDeps();
});

function tab(): void {
  const at = document.activeElement ?? document.body;
  const event = new KeyboardEvent("keydown", { key: "Tab", bubbles: true, cancelable: true });
  at.dispatchEvent(event);
}

function Harness({ dismissible = true, kind = "dialog" }: { dismissible?: boolean; kind?: "dialog" | "sheet" }) {
  const [open, setOpen] = useState(false);
  const Layer = kind === "dialog" ? Dialog : Sheet;
  return (
    <>
      <Button onClick={() => setOpen(true)}>Open</Button>
      <Button>Elsewhere</Button>
      <Layer
        open={open}
        onOpenChange={setOpen}
        title="Rename subject"
        dismissible={dismissible}
        footer={<Button>Save</Button>}
      >
        <input aria-label="Name" />
      </Layer>
    </>
  );
}

function openFromButton() {
  const opener = screen.getByRole("button", { name: "Open" });
  opener.focus();
  fireEvent.click(opener);
  return { opener, dialog: screen.getByRole("dialog", { name: "Rename subject" }) };
}

describe("Dialog and Sheet", () => {
  for (const kind of ["dialog", "sheet"] as const) {
    it(`${kind}: takes focus inside, closes on Escape and gives focus back to the opener`, async () => {
      render(<Harness kind={kind} />);
      const { opener, dialog } = openFromButton();
      await waitFor(() => expect(dialog.contains(document.activeElement)).toBe(true));
      fireEvent.keyDown(document.activeElement!, { key: "Escape" });
      expect(screen.queryByRole("dialog")).toBeNull();
      await waitFor(() => expect(document.activeElement).toBe(opener));
    });
  }

  it("leaves the focus in a layer that opened while another was closing", async () => {
    function Two() {
      const [which, setWhich] = useState<"a" | "b" | null>(null);
      return (
        <>
          <Button onClick={() => setWhich("a")}>Open</Button>
          <Dialog open={which === "a"} onOpenChange={(open) => setWhich(open ? "a" : null)} title="Settings">
            <input aria-label="Name" />
          </Dialog>
          <Dialog open={which === "b"} onOpenChange={(open) => setWhich(open ? "b" : null)} title="New request">
            <textarea aria-label="What do you need?" />
          </Dialog>
          <Button onClick={() => setWhich("b")}>Write</Button>
        </>
      );
    }
    render(<Two />);
    const opener = screen.getByRole("button", { name: "Open" });
    opener.focus();
    fireEvent.click(opener);
    const settings = screen.getByRole("dialog", { name: "Settings" });
    await waitFor(() => expect(settings.contains(document.activeElement)).toBe(true));
    // The shortcut for a new request while Settings closes: one change of state, as a key press makes it.
    act(() => fireEvent.click(screen.getByRole("button", { name: "Write", hidden: true })));
    const box = screen.getByRole("dialog", { name: "New request" });
    await act(async () => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(box.contains(document.activeElement)).toBe(true);
  });

  it.each([
    ["opened by a key, with focus nowhere", () => (document.activeElement as HTMLElement | null)?.blur()],
    ["whose opener has gone meanwhile", () => screen.getByRole("button", { name: "Gone" }).focus()],
  ])("gives focus to the place's heading when it closes, %s", async (_how, before) => {
    function Place() {
      const [open, setOpen] = useState(false);
      const [opener, setOpener] = useState(true);
      return (
        <main>
          <h1>My queue</h1>
          {opener ? <Button>Gone</Button> : null}
          <Button onClick={() => setOpen(true)}>Open</Button>
          <Dialog
            open={open}
            onOpenChange={(next) => {
              setOpen(next);
              if (!next) setOpener(false);
            }}
            title="Settings"
          >
            <input aria-label="Name" />
          </Dialog>
        </main>
      );
    }
    render(<Place />);
    before();
    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    const dialog = screen.getByRole("dialog", { name: "Settings" });
    await waitFor(() => expect(dialog.contains(document.activeElement)).toBe(true));
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("heading", { name: "My queue" })));
  });

  it("closes from its own close button, named in the current language", async () => {
    render(<Harness />);
    openFromButton();
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("stays open on Escape while it is not dismissible, and offers no close button", async () => {
    render(<Harness dismissible={false} />);
    const { dialog } = openFromButton();
    await waitFor(() => expect(dialog.contains(document.activeElement)).toBe(true));
    act(() => {
      fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    });
    expect(screen.getByRole("dialog", { name: "Rename subject" })).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Close" })).toBeNull();
  });

  it("is described only by a description it was given", () => {
    function Described() {
      return (
        <Dialog open onOpenChange={() => undefined} title="Leave company?" description="You can be invited again.">
          <p>Body</p>
        </Dialog>
      );
    }
    const { unmount } = render(<Described />);
    const described = screen.getByRole("dialog", { name: "Leave company?" });
    expect(document.getElementById(described.getAttribute("aria-describedby")!)?.textContent).toBe(
      "You can be invited again.",
    );
    unmount();
    render(
      <Dialog open onOpenChange={() => undefined} title="Plain">
        <p>Body</p>
      </Dialog>,
    );
    expect(screen.getByRole("dialog", { name: "Plain" }).hasAttribute("aria-describedby")).toBe(false);
  });

  it("lets Tab reach the save confirmation card and keeps the dialog open when it is clicked, with the controller's manager running too", async () => {
    function WithCard() {
      useDialogFocus();
      return (
        <>
          <Harness />
          <div className="save-feedback__card">
            <button type="button" className="save-feedback__dismiss" aria-label="Dismiss confirmation" />
          </div>
        </>
      );
    }
    render(<WithCard />);
    const { dialog } = openFromButton();
    await waitFor(() => expect(dialog.contains(document.activeElement)).toBe(true));
    screen.getByRole("button", { name: "Save" }).focus();
    act(() => tab());
    const card = screen.getByRole("button", { name: "Dismiss confirmation" });
    expect(document.activeElement).toBe(card);
    fireEvent.pointerDown(card);
    fireEvent.click(card);
    await new Promise((r) => setTimeout(r, 0));
    expect(document.activeElement).toBe(card);
    expect(screen.getByRole("dialog", { name: "Rename subject" }).getAttribute("aria-modal")).toBe("true");
    // One step back, not two: the controller's manager and the dialog's are the same one.
    act(() => {
      card.dispatchEvent(new KeyboardEvent("keydown", { key: "Tab", shiftKey: true, bubbles: true, cancelable: true }));
    });
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Save" }));
  });

  it("confirms: a refusal is shown in the dialog, which stays open; success closes it", async () => {
    const attempts: string[] = [];
    function Confirm() {
      const [open, setOpen] = useState(true);
      return open ? (
        <ConfirmDialog
          open
          onOpenChange={setOpen}
          title="Leave company?"
          confirmLabel="Leave"
          danger
          onConfirm={async () => {
            attempts.push("try");
            if (attempts.length === 1) throw new Error("The service could not be reached.");
          }}
        />
      ) : (
        <p>Closed</p>
      );
    }
    render(<Confirm />);
    const dialog = screen.getByRole("alertdialog", { name: "Leave company?" });
    fireEvent.click(screen.getByRole("button", { name: "Leave" }));
    await waitFor(() => expect(screen.getByRole("alert").textContent).toBe("The service could not be reached."));
    expect(dialog.isConnected).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Leave" }));
    await waitFor(() => expect(screen.getByText("Closed")).toBeTruthy());
    expect(attempts).toEqual(["try", "try"]);
  });
});
