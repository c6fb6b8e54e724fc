// The X11 shortcut backend on a real X server, through the hold_chord tool.
import { afterEach, describe, expect, it } from "vitest";
import { ChordHolder, waitFor, xdotool } from "./fake-desktop";

describe("the X11 key grab for Ctrl+Shift+Space", () => {
  const holders: ChordHolder[] = [];
  afterEach(async () => {
    for (const h of holders.splice(0)) await h.stop();
  });
  async function hold() {
    const h = await ChordHolder.start();
    holders.push(h);
    return h;
  }
  const reports = (h: ChordHolder) => h.lines.slice(1);

  it("is refused to a second program while the first holds it", async () => {
    const first = await hold();
    expect(first.held).toBe(true);
    const second = await hold();
    await waitFor(() => second.child.exitCode !== null);
    expect(second.child.exitCode).toBe(3);
    expect(second.lines[0]).toBe("refused: The shortcut Ctrl+Shift+Space is already in use by another program.");
  });

  it("reports each press once with Caps Lock, Num Lock or both on, and nothing for other chords", async () => {
    const h = await hold();
    const locks: string[][] = [[], ["Caps_Lock"], ["Num_Lock"], ["Caps_Lock", "Num_Lock"]];
    let expected = 0;
    for (const lock of locks) {
      if (lock.length) xdotool("key", ...lock);
      xdotool("key", "ctrl+space", "shift+space", "ctrl+alt+shift+space");
      xdotool("key", "ctrl+shift+space");
      if (lock.length) xdotool("key", ...lock);
      expected += 2;
      await waitFor(() => reports(h).length >= expected);
    }
    expect(reports(h)).toEqual(Array(4).fill(["pressed", "released"]).flat());
  });

  it("swallows key repeat while the chord is held down", async () => {
    const h = await hold();
    xdotool("keydown", "ctrl+shift+space");
    // Long enough for the server's auto-repeat to fire many times.
    await new Promise((r) => setTimeout(r, 1200));
    xdotool("keyup", "space");
    xdotool("keyup", "ctrl+shift");
    // A second, ordinary press marks the end: anything the repeat produced would come before it.
    xdotool("key", "ctrl+shift+space");
    await waitFor(() => reports(h).length >= 4);
    expect(reports(h)).toEqual(["pressed", "released", "pressed", "released"]);
  });
});
