import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { Button, Dialog, Sheet } from "../../src/ui";

afterEach(cleanup);

function Harness({ dismissible = true, kind = "dialog" }: { dismissible?: boolean; kind?: "dialog" | "sheet" }) {
  const [open, setOpen] = useState(false);
  const Layer = kind === "dialog" ? Dialog : Sheet;
  return (
    <>
      <Button onClick={() => setOpen(true)}>Open</Button>
      <Button>Elsewhere</Button>
      <Layer open={open} onOpenChange={setOpen} title="Rename subject" dismissible={dismissible} footer={<Button>Save</Button>}>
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
    expect(document.getElementById(described.getAttribute("aria-describedby")!)?.textContent).toBe("You can be invited again.");
    unmount();
    render(
      <Dialog open onOpenChange={() => undefined} title="Plain">
        <p>Body</p>
      </Dialog>
    );
    expect(screen.getByRole("dialog", { name: "Plain" }).hasAttribute("aria-describedby")).toBe(false);
  });
});
