import { cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { Shortcuts } from "../../../src/screens/frame/Shortcuts";

afterEach(cleanup);

// The sheet's table as key text and meaning, one line per row.
function rows(props: { restricted?: boolean; desktop?: boolean; severalCompanies?: boolean }): string[] {
  render(
    <Shortcuts
      restricted={props.restricted ?? false}
      desktop={props.desktop ?? false}
      severalCompanies={props.severalCompanies ?? false}
      talks={false}
      onClose={() => {}}
      onStart={() => {}}
      onShowIntro={() => {}}
    />,
  );
  const table = within(screen.getByRole("dialog")).getByRole("table", { name: "Keyboard shortcuts" });
  return within(table)
    .getAllByRole("row")
    .map((row) => {
      const combos = [...row.querySelectorAll("th .ui-keycombo")].map((combo) =>
        [...combo.querySelectorAll("kbd")].map((k) => k.textContent).join("+"),
      );
      return `${combos.join(" or ")} = ${row.querySelector("td")!.textContent}`;
    });
}

describe("the keyboard help", () => {
  it("lists every key of the desktop window, with what each does", () => {
    const shown = rows({ desktop: true, severalCompanies: true });
    expect(shown).toEqual([
      "Ctrl+Space = Write a request",
      "Ctrl+Shift+Space = Write a request from any program",
      "Ctrl+Enter = Send what you wrote",
      "Ctrl+F = Go to the search field",
      "Ctrl+, = Open Settings",
      "Ctrl+. = Switch to another company",
      "M = Edit the owners of subjects",
      "Ctrl+Z = Undo your last change to the queue",
      "? or F1 = Show this help",
      "Esc = Close the top layer",
      "Ctrl+W = Close the window (Orvanet stays in the tray)",
      "Ctrl+Q = Quit Orvanet",
    ]);
  });

  it.each([
    ["one company: Ctrl+. does nothing", { desktop: true }, ["Switch to another company"]],
    ["a collaborator: M only says members manage subjects", { restricted: true }, ["Edit the owners of subjects"]],
    [
      "in a browser: no system-wide key and no window keys",
      { desktop: false },
      ["Write a request from any program", "Close the window (Orvanet stays in the tray)", "Quit Orvanet"],
    ],
  ])("leaves out what does not apply: %s", (_, props, missing) => {
    const shown = rows({ severalCompanies: false, ...props }).map((r) => r.split(" = ")[1]);
    for (const text of missing) expect(shown).not.toContain(text);
    expect(shown).toContain("Write a request");
  });
});
