// The desktop stage needs the built program, an X display, a session bus with its keyring, WebKit's WebDriver and
// the small desktop tools the tests drive.
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { resolve } from "node:path";
import { onPath, program, requireNeeds, runnable } from "../stage";

const BUILD = resolve(__dirname, "../../build");
const PYTHON = "/usr/bin/python3";
const INSIDE = "run the stage inside scripts/desktop-session, as scripts/test does";

export default requireNeeds("desktop", () => [
  { what: "the program build/orvanet", met: () => runnable(`${BUILD}/orvanet`), fix: "run make build first" },
  {
    what: "the tool build/desktop/hold_chord",
    met: () => runnable(`${BUILD}/desktop/hold_chord`),
    fix: "run make build first",
  },
  {
    what: `an X display that answers (DISPLAY=${process.env.DISPLAY ?? "unset"})`,
    met: () =>
      Boolean(process.env.DISPLAY) &&
      onPath("xwininfo") &&
      spawnSync("xwininfo", ["-root"], { timeout: 5000 }).status === 0,
    fix: `${INSIDE}, which starts Xvfb (Debian packages xvfb, xauth, x11-utils)`,
  },
  {
    what: "a D-Bus session bus (DBUS_SESSION_BUS_ADDRESS)",
    met: () => Boolean(process.env.DBUS_SESSION_BUS_ADDRESS),
    fix: INSIDE,
  },
  program("WebKitWebDriver", "webkit2gtk-driver"),
  program("xdotool", "xdotool"),
  program("openbox", "openbox"),
  program("xsettingsd", "xsettingsd"),
  program("xprop", "x11-utils"),
  program("gdbus", "libglib2.0-bin"),
  program("gnome-keyring-daemon", "gnome-keyring"),
  program("minisign", "minisign"),
  program("openssl", "openssl"),
  program("cmake", "cmake"),
  program("xdg-open", "xdg-utils"),
  program("xdg-mime", "xdg-utils"),
  program("desktop-file-validate", "desktop-file-utils"),
  program("appstreamcli", "appstream"),
  program("dpkg-deb", "dpkg"),
  program("dpkg-shlibdeps", "dpkg-dev"),
  program("objdump", "binutils"),
  program("lintian", "lintian"),
  program("man", "man-db"),
  {
    what: "the keyring's unlock prompt /usr/libexec/gcr-prompter",
    met: () => existsSync("/usr/libexec/gcr-prompter"),
    fix: "install the Debian package gcr",
  },
  {
    what: `${PYTHON} with the dbus and gi modules`,
    met: () => spawnSync(PYTHON, ["-c", "import dbus, gi"]).status === 0,
    fix: "install the Debian packages python3-dbus and python3-gi (scripts/install-deps does)",
  },
]);
