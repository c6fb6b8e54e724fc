import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { focusOrigin, manageDialogFocus, setDialogFocusDeps } from "../../src/ui/dialog-focus";

let stop: () => void;
const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  document.body.innerHTML = "";
  // jsdom lays nothing out; every element counts as rendered unless it is marked hidden here.
  setDialogFocusDeps({ isRendered: (el) => !el.hasAttribute("data-gone") });
  stop = manageDialogFocus(document);
});

afterEach(() => {
  stop();
  setDialogFocusDeps();
  document.body.innerHTML = "";
});

function dialog(id: string, inner: string): HTMLElement {
  const el = document.createElement("div");
  el.setAttribute("role", "dialog");
  el.id = id;
  el.innerHTML = inner;
  document.body.append(el);
  return el;
}

function tab(shift = false): boolean {
  const event = new KeyboardEvent("keydown", { key: "Tab", shiftKey: shift, bubbles: true, cancelable: true });
  (document.activeElement ?? document.body).dispatchEvent(event);
  return event.defaultPrevented;
}

const focused = () => document.activeElement?.id;

describe("useDialogFocus", () => {
  it("focuses the top dialog's first control, marks the others hidden and returns focus through the stack", async () => {
    document.body.innerHTML = '<button id="opener">Open</button>';
    (document.getElementById("opener") as HTMLElement).focus();
    const lower = dialog(
      "lower",
      '<button id="skip" disabled>x</button><button id="l1">One</button><button id="l2">Two</button>',
    );
    await flush();
    expect(focused()).toBe("l1");
    expect(lower.getAttribute("aria-modal")).toBe("true");

    (document.getElementById("l2") as HTMLElement).focus();
    const upper = dialog("upper", "<p>No controls</p>");
    await flush();
    expect(focused()).toBe("upper"); // the dialog itself, made focusable by script
    expect(upper.tabIndex).toBe(-1);
    expect([lower.getAttribute("aria-hidden"), upper.getAttribute("aria-hidden")]).toEqual(["true", "false"]);

    upper.remove();
    await flush();
    expect(focused()).toBe("l2"); // the control in the dialog beneath that opened the top one
    expect(lower.getAttribute("aria-hidden")).toBe("false");

    lower.remove();
    await flush();
    expect(focused()).toBe("opener");
  });

  it("gives focus back to the button of the menu whose item opened the dialog, once the menu is gone", async () => {
    document.body.innerHTML =
      '<button id="more">More</button><div role="menu" aria-labelledby="more"><div role="menuitem" tabindex="0" id="item">Snooze</div></div>';
    (document.getElementById("item") as HTMLElement).focus();
    const d = dialog("d", '<button id="b">B</button>');
    await flush();
    document.querySelector('[role="menu"]')!.remove();
    d.remove();
    await flush();
    expect(focused()).toBe("more");
  });

  it.each([
    ["a control outside any menu", "plain", "plain"],
    ["a menu item", "item", "more"],
    ["an item of a submenu", "subitem", "more"],
    ["an item of a menu labelled by nothing on the page", "orphan", "orphan"],
  ])("takes %s back to where its layer should return focus", (_, from, to) => {
    document.body.innerHTML = `<button id="plain">x</button><button id="more">More</button>
      <div role="menu" aria-labelledby="more"><div role="menuitem" id="item">a</div><div role="menuitem" id="sub">Move to</div></div>
      <div role="menu" aria-labelledby="sub"><div role="menuitem" id="subitem">b</div></div>
      <div role="menu" aria-labelledby="gone"><div role="menuitem" id="orphan">c</div></div>`;
    expect(focusOrigin(document.getElementById(from))?.id).toBe(to);
  });

  it("keeps a focus that a navigation already moved somewhere useful", async () => {
    document.body.innerHTML = '<button id="opener">Open</button><a id="elsewhere" href="#x">x</a>';
    (document.getElementById("opener") as HTMLElement).focus();
    const d = dialog("d", '<button id="b">B</button>');
    await flush();
    (document.getElementById("elsewhere") as HTMLElement).focus();
    d.remove();
    await flush();
    expect(focused()).toBe("elsewhere");
  });

  it("cycles Tab through the dialog and the save confirmation's button", async () => {
    document.body.innerHTML =
      '<div class="save-feedback"><div class="save-feedback__card"><button id="card" class="save-feedback__dismiss">x</button></div></div>';
    dialog(
      "d",
      '<input id="first"><a id="nolink">plain</a><button id="hidden" data-gone>h</button><button id="last">Go</button>',
    );
    await flush();
    expect(focused()).toBe("first");

    const steps: [string, boolean, string, boolean][] = [
      // from, shift, to, cancelled
      ["first", true, "card", true], // Shift+Tab from the first of the cycle wraps to its last
      ["card", true, "last", true], // back from the card to the dialog's last control
      ["last", false, "card", true], // Tab from the dialog's last control goes to the card
      ["card", false, "first", true], // and wraps to the dialog's first
      ["first", false, "first", false], // inside the dialog, the key is left alone
    ];
    for (const [from, shift, to, cancelled] of steps) {
      (document.getElementById(from) as HTMLElement).focus();
      expect(tab(shift)).toBe(cancelled);
      expect(focused()).toBe(to);
    }

    document.querySelector(".save-feedback")!.remove();
    (document.getElementById("last") as HTMLElement).focus();
    expect(tab()).toBe(true);
    expect(focused()).toBe("first");
  });

  it("pulls Tab from outside back into the dialog and leaves other keys alone", async () => {
    document.body.innerHTML = '<button id="outside">o</button>';
    dialog("d", '<button id="inside">i</button>');
    await flush();
    (document.getElementById("outside") as HTMLElement).focus();
    expect(tab()).toBe(true);
    expect(focused()).toBe("inside");
    const enter = new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true });
    document.activeElement!.dispatchEvent(enter);
    expect(enter.defaultPrevented).toBe(false);
  });
});
