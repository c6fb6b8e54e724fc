import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { focusHomeOf, keepFocusHome } from "../../src/ui/focus-home";

let stop: () => void;
// The watcher waits for the page's own focus moves (a timer of theirs), then one more turn.
const settle = () => new Promise((resolve) => setTimeout(resolve, 5));
const focused = () => document.activeElement?.id || document.activeElement?.tagName.toLowerCase();

beforeEach(() => {
  document.body.innerHTML = "";
  stop = keepFocusHome(document);
});

afterEach(() => {
  stop();
  document.body.innerHTML = "";
});

describe("focus home", () => {
  it.each([
    ["the heading of the main content", '<main><p>x</p><h1 id="h">Queue</h1></main>', "h"],
    [
      "the page over the frame, not the inert frame under it",
      '<main inert><h1 id="under">Queue</h1></main><main><h1 id="over">Item</h1></main>',
      "over",
    ],
    [
      "the one place shown, not a hidden one",
      '<main><div hidden><h1 id="gone">Subjects</h1></div><h1 id="shown">Queue</h1></main>',
      "shown",
    ],
    ["the main content itself without a heading", '<main id="m"><p>x</p></main>', "m"],
    [
      "the top dialog while one is open",
      '<main><h1>Queue</h1></main><div role="dialog" id="d1"></div><div role="dialog" id="d2"></div>',
      "d2",
    ],
    ["nothing in a page without main content", "<div><h1>Loose</h1></div>", undefined],
  ])("is %s", (_what, html, id) => {
    document.body.innerHTML = html;
    expect(focusHomeOf(document)?.id).toBe(id);
  });

  it("takes focus when the focused control leaves the page, and is not a Tab stop", async () => {
    document.body.innerHTML =
      '<main><h1 id="h">My queue</h1><div id="step"><button id="start">Start working</button></div></main>';
    document.getElementById("start")!.focus();
    document.getElementById("step")!.remove();
    await settle();
    expect(focused()).toBe("h");
    expect(document.getElementById("h")!.tabIndex).toBe(-1);
  });

  it("takes focus when the focused control is hidden or goes under an inert part", async () => {
    document.body.innerHTML = '<main><h1 id="h">Queue</h1><div id="a"><button id="x">x</button></div></main>';
    document.getElementById("x")!.focus();
    document.getElementById("a")!.hidden = true;
    // A browser moves focus off what is hidden; the test document does not lay out, so it is done here.
    document.getElementById("x")!.blur();
    await settle();
    expect(focused()).toBe("h");
  });

  it("leaves focus where the page's own move put it, and on the body after a click on the background", async () => {
    document.body.innerHTML =
      '<main><h1 id="h">Queue</h1><button id="opener">Open</button><div id="layer"><button id="in">In</button></div></main>';
    document.getElementById("in")!.focus();
    document.getElementById("layer")!.remove();
    // The layer gives focus back to what opened it before the watcher looks.
    document.getElementById("opener")!.focus();
    await settle();
    expect(focused()).toBe("opener");

    document.getElementById("opener")!.blur();
    await settle();
    expect(focused()).toBe("body");
  });
});
