// The window follows the desktop's light or dark preference while it runs, not only at start: through the settings
// portal's color-scheme (GNOME, KDE and the other portal desktops), without a portal GNOME's own setting, and where
// neither states a preference GTK's own settings, as an XSETTINGS daemon (openbox, i3, XFCE) changes them.
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { FakeDesktop, XSettings } from "./fake-desktop";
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
  let xsettings: XSettings | undefined;
  afterEach(async () => {
    await driver?.quit();
    driver = undefined;
    await desktop?.stop();
    desktop = undefined;
    await xsettings?.stop();
    xsettings = undefined;
  });

  // GNOME's setting, through GSettings' keyfile backend in a folder of the test's own.
  function gnomeSetting(value: string) {
    const config = mkdtempSync(join(tmpdir(), "orvanet-config-"));
    const keyfile = join(config, "glib-2.0", "settings", "keyfile");
    mkdirSync(join(config, "glib-2.0", "settings"), { recursive: true });
    const set = (next: string) => writeFileSync(keyfile, `[org/gnome/desktop/interface]\ncolor-scheme='${next}'\n`);
    set(value);
    return { set, env: { GSETTINGS_BACKEND: "keyfile", XDG_CONFIG_HOME: config } };
  }

  // A settings portal installed on the machine, started on the bus by activation, would take the portal's name
  // before the stand-in does: the bus can start only the keyring's prompter and the settings store.
  it("runs on a bus that can start none of the machine's other services", () => {
    const listed = spawnSync(
      "gdbus",
      [
        "call",
        "--session",
        "--dest",
        "org.freedesktop.DBus",
        "--object-path",
        "/org/freedesktop/DBus",
        "--method",
        "org.freedesktop.DBus.ListActivatableNames",
      ],
      { encoding: "utf8" },
    );
    expect(listed.status, listed.stderr).toBe(0);
    const names = [...listed.stdout.matchAll(/'([^']+)'/g)].map((m) => m[1]);
    expect(names).toContain("org.freedesktop.DBus");
    const own = [
      "org.freedesktop.DBus",
      "org.gnome.keyring.SystemPrompter",
      "org.gnome.keyring.PrivatePrompter",
      "ca.desrt.dconf",
    ];
    expect(names.filter((n) => !own.includes(n!))).toEqual([]);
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
    const gnome = gnomeSetting("default");
    driver = await Driver.launch([], { ORVANET_PERF: undefined, ...gnome.env });
    const d = driver;
    await painted(d, "light");
    gnome.set("prefer-dark");
    await painted(d, "dark");
    gnome.set("prefer-light");
    await painted(d, "light");
  });

  it("follows GTK's own settings where neither the portal nor GNOME's setting states a preference", async () => {
    // GTK's settings file asks for dark at start; a settings daemon (lxappearance, XFCE's) changes the theme later.
    xsettings = await XSettings.start({ "Net/ThemeName": "Adwaita" });
    const gnome = gnomeSetting("default");
    mkdirSync(join(gnome.env.XDG_CONFIG_HOME, "gtk-3.0"));
    writeFileSync(
      join(gnome.env.XDG_CONFIG_HOME, "gtk-3.0", "settings.ini"),
      "[Settings]\ngtk-application-prefer-dark-theme=1\n",
    );
    driver = await Driver.launch([], { ORVANET_PERF: undefined, ...gnome.env });
    const d = driver;
    await painted(d, "dark");
    // A preference GNOME's setting states wins over GTK's, until it states none again.
    gnome.set("prefer-light");
    await painted(d, "light");
    gnome.set("default");
    await painted(d, "dark");
    // A theme of the page's own holds, and the system's again is GTK's own once more.
    await d.run(`localStorage.setItem("orvanet.theme", "light");`);
    await d.refresh();
    await painted(d, "light");
    await d.run(`localStorage.setItem("orvanet.theme", "system");`);
    await d.refresh();
    await painted(d, "dark");
    await d.run(`localStorage.removeItem("orvanet.theme");`);
  });

  it("changes with the GTK theme a settings daemon announces where nothing else states a preference", async () => {
    xsettings = await XSettings.start({ "Net/ThemeName": "Adwaita" });
    const gnome = gnomeSetting("default");
    driver = await Driver.launch([], { ORVANET_PERF: undefined, ...gnome.env });
    const d = driver;
    await painted(d, "light");
    xsettings.set({ "Net/ThemeName": "Adwaita-dark" });
    await painted(d, "dark");
    xsettings.set({ "Net/ThemeName": "Adwaita" });
    await painted(d, "light");

    // After a preference of the page's own, the system's again still follows the theme.
    await d.run(`localStorage.setItem("orvanet.theme", "dark");`);
    await d.refresh();
    await painted(d, "dark");
    await d.run(`localStorage.setItem("orvanet.theme", "system");`);
    await d.refresh();
    await painted(d, "light");
    xsettings.set({ "Net/ThemeName": "Adwaita-dark" });
    await painted(d, "dark");
    await d.run(`localStorage.removeItem("orvanet.theme");`);
  });
});
