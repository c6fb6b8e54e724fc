// The window follows the desktop's light or dark preference while it runs, not only at start: through the settings
// portal's color-scheme (GNOME, KDE and the other portal desktops) and, without a portal, GNOME's own setting.
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, it } from "vitest";
import { FakeDesktop } from "./fake-desktop";
import { Driver, waitFor } from "./harness";

// The page's theme and the media query it follows agree with the desktop's.
const painted = (d: Driver, theme: "light" | "dark") =>
  waitFor(
    () =>
      d.run<boolean>(
        `return document.querySelector("main") !== null && document.documentElement.getAttribute("data-theme") === arguments[0] &&
           matchMedia("(prefers-color-scheme: dark)").matches === (arguments[0] === "dark");`,
        theme,
      ),
    15_000,
  );

describe("the window's colour scheme", () => {
  let driver: Driver | undefined;
  let desktop: FakeDesktop | undefined;
  afterEach(async () => {
    await driver?.quit();
    driver = undefined;
    await desktop?.stop();
    desktop = undefined;
  });

  it("changes with the settings portal's color-scheme while the page's preference is the system's", async () => {
    desktop = await FakeDesktop.start(false, { portal: true });
    driver = await Driver.launch([], { ORVANET_PERF: undefined });
    const d = driver;
    await painted(d, "light");
    desktop.setColorScheme(1);
    await painted(d, "dark");
    desktop.setColorScheme(2);
    await painted(d, "light");
    desktop.setColorScheme(1);
    await painted(d, "dark");
    desktop.setColorScheme(0);
    await painted(d, "light");

    // A preference of the page's own holds whatever the desktop says.
    await d.run(`localStorage.setItem("orvanet.theme", "light");`);
    await d.refresh();
    await painted(d, "light");
    desktop.setColorScheme(1);
    await new Promise((r) => setTimeout(r, 1000));
    await painted(d, "light");
    await d.run(`localStorage.setItem("orvanet.theme", "system");`);
    await d.refresh();
    await painted(d, "dark");
    await d.run(`localStorage.removeItem("orvanet.theme");`);
  });

  it("changes with GNOME's own setting where no portal answers", async () => {
    const config = mkdtempSync(join(tmpdir(), "orvanet-config-"));
    const keyfile = join(config, "glib-2.0", "settings", "keyfile");
    mkdirSync(join(config, "glib-2.0", "settings"), { recursive: true });
    const scheme = (value: string) =>
      writeFileSync(keyfile, `[org/gnome/desktop/interface]\ncolor-scheme='${value}'\n`);
    scheme("default");
    driver = await Driver.launch([], {
      ORVANET_PERF: undefined,
      GSETTINGS_BACKEND: "keyfile",
      XDG_CONFIG_HOME: config,
    });
    const d = driver;
    await painted(d, "light");
    scheme("prefer-dark");
    await painted(d, "dark");
    scheme("prefer-light");
    await painted(d, "light");
  });
});
