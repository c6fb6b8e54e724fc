// The installed form on a plain window-manager session: `make install` and `make uninstall` (DESTDIR, PREFIX), the
// .deb of `make package`, the installed program started through its desktop entry as a menu starts it, links opened
// with the real xdg-open, the entry's actions on a desktop without a tray, and a build folder's own link handler.
import { execFileSync, spawnSync } from "node:child_process";
import {
  chmodSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join, relative, resolve } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { shell as tray } from "../../web/src/copy/en/shell";
import { FakeDesktop, isViewable, visibleWindow, waitFor as until, xdotool } from "./fake-desktop";
import { Driver, noEarlierInstance, PROGRAM, waitFor } from "./harness";

const ROOT = resolve(__dirname, "../..");
const ID = "com.orvanet.app";
const LANGUAGES = ["de", "fr", "it", "es", "pl", "nl", "sv"];
const SIDES = [16, 22, 24, 32, 48, 64, 128, 256, 512];
// Every theme size of the mark, its scalable picture and its one-colour form.
const ICONS = [
  ...SIDES.map((side) => `share/icons/hicolor/${side}x${side}/apps/${ID}.png`),
  `share/icons/hicolor/scalable/apps/${ID}.svg`,
  `share/icons/hicolor/symbolic/apps/${ID}-symbolic.svg`,
];
const LAUNCH = resolve(__dirname, "launch_entry.py");
const LINK = "orvanet://auth/callback?code=abc&state=xyz";

const files = (dir: string): string[] =>
  existsSync(dir)
    ? readdirSync(dir, { recursive: true, withFileTypes: true })
        .filter((e) => e.isFile())
        .map((e) => relative(dir, join(e.parentPath, e.name)))
        .sort()
    : [];

// The groups of a desktop entry, each as its keys and values.
function entryGroups(text: string): Record<string, Record<string, string>> {
  const groups: Record<string, Record<string, string>> = {};
  let group = "";
  for (const line of text.split("\n")) {
    const header = /^\[(.+)\]$/.exec(line);
    if (header) groups[(group = header[1]!)] = {};
    else if (line.includes("=")) groups[group]![line.slice(0, line.indexOf("="))] = line.slice(line.indexOf("=") + 1);
  }
  return groups;
}

const pngSize = (file: string) => {
  const head = readFileSync(file);
  return [head.readUInt32BE(16), head.readUInt32BE(20)];
};

const run = (program: string, args: string[], env: NodeJS.ProcessEnv = {}, cwd?: string) =>
  spawnSync(program, args, { encoding: "utf8", env: { ...process.env, ...env }, timeout: 120_000, cwd });

describe("the installed desktop application", () => {
  const dir = mkdtempSync(join(tmpdir(), "orvanet-installed-"));
  // An install the person made for themselves, outside the desktop's own folders: the session finds it through
  // XDG_DATA_DIRS, as it finds /usr/local/share.
  const prefix = join(dir, "prefix");
  const entry = join(prefix, "share/applications", `${ID}.desktop`);
  const installed = join(prefix, "bin/orvanet");
  const session = {
    XDG_DATA_DIRS: `${prefix}/share:/usr/local/share:/usr/share`,
    XDG_CURRENT_DESKTOP: "openbox",
    DESKTOP_SESSION: "openbox",
    ORVANET_PERF: undefined,
  };
  const dataHome = process.env.XDG_DATA_HOME ?? join(process.env.HOME ?? "", ".local/share");
  const configHome = process.env.XDG_CONFIG_HOME ?? join(process.env.HOME ?? "", ".config");
  const userEntries = () => files(join(dataHome, "applications"));
  let desktop: FakeDesktop | undefined;
  let driver: Driver | undefined;

  beforeAll(() => {
    const done = run(join(ROOT, "scripts/install"), [], { PREFIX: prefix, DESTDIR: "" });
    expect(done.status, done.stderr).toBe(0);
  }, 120_000);
  afterEach(async () => {
    await driver?.quit();
    driver = undefined;
    await desktop?.stop();
    desktop = undefined;
    await noEarlierInstance(installed);
  });
  afterAll(() => {
    rmSync(join(configHome, "mimeapps.list"), { force: true });
    rmSync(dir, { recursive: true, force: true });
  });

  // The installed program through its entry's Exec line, as the menu starts it, under WebDriver.
  async function launchFromMenu(): Promise<Driver> {
    await noEarlierInstance(installed);
    driver = await Driver.launch([], { ...session, ORVANET_TEST_ENTRY: entry });
    await listen(driver);
    return driver;
  }
  const listen = (d: Driver) =>
    d.run(`
      window.__heard = { box: 0, links: [] };
      await window.__ORVANET_IPC__.listen("open-box", () => window.__heard.box++);
      await window.__ORVANET_IPC__.listen("deep-link://new-url", (e) => window.__heard.links.push(e.payload));`);
  const heard = (d: Driver) => d.run<{ box: number; links: string[][] }>(`return window.__heard;`);
  const launch = (...args: string[]) => run("/usr/bin/python3", [LAUNCH, entry, ...args], session);

  it("make install lays out the program, its entry, icons and metainfo, all valid; make uninstall removes exactly them", () => {
    const stage = join(dir, "stage");
    // Files of other programs in the same folders stay.
    const others = [
      "usr/local/bin/other",
      "usr/local/share/applications/other.desktop",
      "usr/local/share/icons/hicolor/32x32/apps/other.png",
    ];
    for (const f of others) {
      mkdirSync(join(stage, f, ".."), { recursive: true });
      writeFileSync(join(stage, f), "other");
    }
    const done = run(join(ROOT, "scripts/install"), [], { DESTDIR: stage, PREFIX: "/usr/local" });
    expect(done.status, done.stderr).toBe(0);
    const root = join(stage, "usr/local");
    expect(files(root)).toEqual(
      [
        "bin/orvanet",
        "bin/other",
        `share/applications/${ID}.desktop`,
        "share/applications/other.desktop",
        ...ICONS,
        "share/icons/hicolor/32x32/apps/other.png",
        "share/man/man1/orvanet.1.gz",
        `share/metainfo/${ID}.metainfo.xml`,
      ].sort(),
    );
    expect(readFileSync(join(root, "bin/orvanet")).equals(readFileSync(PROGRAM))).toBe(true);
    for (const side of SIDES)
      expect(pngSize(join(root, `share/icons/hicolor/${side}x${side}/apps/${ID}.png`)), `${side}`).toEqual([
        side,
        side,
      ]);
    for (const svg of ICONS.filter((f) => f.endsWith(".svg")))
      expect(readFileSync(join(root, svg), "utf8")).toMatch(/^<svg [^>]*viewBox="0 0 128 128"/);

    const desktopFile = join(root, `share/applications/${ID}.desktop`);
    const validated = run("desktop-file-validate", [desktopFile]);
    expect(validated.status, validated.stdout).toBe(0);
    expect(validated.stdout).not.toMatch(/error|warning/);
    const metainfo = run("appstreamcli", ["validate", "--no-net", join(root, `share/metainfo/${ID}.metainfo.xml`)]);
    expect(metainfo.status, metainfo.stdout + metainfo.stderr).toBe(0);

    const groups = entryGroups(readFileSync(desktopFile, "utf8"));
    const main = groups["Desktop Entry"]!;
    // The staged entry names the program where it will be, not where it was staged.
    expect(main.Exec).toBe("/usr/local/bin/orvanet %u");
    expect(main.MimeType).toBe("x-scheme-handler/orvanet;");
    expect(main.Icon).toBe(ID);
    expect(main.StartupWMClass).toBe(ID);
    expect(main.Categories!.split(";")).toEqual(expect.arrayContaining(["Office", "Chat"]));
    expect(main.Comment).toBe(tray.appDescription);
    for (const language of LANGUAGES) {
      expect(main[`Name[${language}]`], language).toBe("Orvanet");
      expect(main[`Comment[${language}]`], language).toMatch(/\S/);
      expect(main[`Comment[${language}]`], language).not.toBe(main.Comment);
    }
    // The actions are the tray's choices, by the shell's own words.
    expect(main.Actions).toBe("write;queue;quit;");
    expect(
      ["write", "queue", "quit"].map((a) => [groups[`Desktop Action ${a}`]!.Name, groups[`Desktop Action ${a}`]!.Exec]),
    ).toEqual([
      ["Write something", "/usr/local/bin/orvanet --write"],
      ["Show my queue", "/usr/local/bin/orvanet --queue"],
      ["Quit Orvanet", "/usr/local/bin/orvanet --quit"],
    ]);
    expect([tray.trayWrite, tray.trayQueue, tray.trayQuit]).toEqual([
      "Write something",
      "Show my queue",
      "Quit Orvanet",
    ]);
    for (const a of ["write", "queue", "quit"])
      for (const language of LANGUAGES)
        expect(groups[`Desktop Action ${a}`]![`Name[${language}]`], `${a} ${language}`).toMatch(/\S/);

    const removed = run(join(ROOT, "scripts/install"), ["--uninstall"], { DESTDIR: stage, PREFIX: "/usr/local" });
    expect(removed.status, removed.stderr).toBe(0);
    expect(files(stage)).toEqual([...others].sort());
  }, 120_000);

  // `sudo make install` runs as root in the person's checkout: it must not build there as root.
  it("make install installs what make build built and builds nothing itself", () => {
    const planned = run("make", ["--dry-run", "--always-make", "install", `PREFIX=${prefix}`], {}, ROOT);
    expect(planned.status, planned.stderr).toBe(0);
    const commands = planned.stdout.split("\n").filter(Boolean);
    expect(commands.some((c) => c.includes("scripts/install"))).toBe(true);
    expect(commands.filter((c) => /install-deps|vite|cmake|npm ci/.test(c))).toEqual([]);
  });

  it("make package builds a .deb of the same tree that depends on the libraries the program links, apt can install it here, and dpkg installs and removes it", () => {
    const deb = join(dir, "orvanet.deb");
    const built = run(join(ROOT, "scripts/package"), [], { OUT: deb });
    expect(built.status, built.stderr).toBe(0);
    const contents = execFileSync("dpkg-deb", ["--contents", deb], { encoding: "utf8" })
      .split("\n")
      .filter((l) => l && !l.startsWith("d"))
      .map((l) => l.slice(l.indexOf("./") + 2))
      .sort();
    expect(contents).toEqual(
      [
        "usr/bin/orvanet",
        `usr/share/applications/${ID}.desktop`,
        ...ICONS.map((icon) => `usr/${icon}`),
        "usr/share/doc/orvanet/changelog.gz",
        "usr/share/doc/orvanet/copyright",
        "usr/share/man/man1/orvanet.1.gz",
        `usr/share/metainfo/${ID}.metainfo.xml`,
        "usr/share/orvanet/package-type",
      ].sort(),
    );
    const field = (name: string) => execFileSync("dpkg-deb", ["--field", deb, name], { encoding: "utf8" }).trim();
    expect(field("Package")).toBe("orvanet");
    // Reactions are emoji, which a minimal desktop has no font for.
    expect(field("Recommends").split(", ")).toEqual(expect.arrayContaining(["pkexec", "fonts-noto-color-emoji"]));

    // Debian's own checks: lintian finds no error and no warning (nor an override without its reason).
    const lint = run("lintian", [
      "--fail-on",
      "error,warning",
      "--display-level",
      ">=warning",
      "--tag-display-limit",
      "0",
      deb,
    ]);
    expect(lint.status, lint.stdout + lint.stderr).toBe(0);
    expect(lint.stdout, lint.stdout).toBe("");
    const depends = field("Depends")
      .split(", ")
      .map((d) => d.split(" ")[0]);
    for (const library of [
      "libwebkit2gtk-4.1-0",
      "libgtk-3-0",
      "libsecret-1-0",
      "libnotify4",
      "libayatana-appindicator3-1",
      "libcurl4",
      "libc6",
    ])
      expect(depends, library).toContain(library);

    // Every library the packaged program links is one of this machine's packages, and each of those is depended on
    // with the version its symbols need (dpkg-shlibdeps's answer).
    const unpacked = join(dir, "unpacked");
    execFileSync("dpkg-deb", ["-x", deb, unpacked]);
    const program = join(unpacked, "usr/bin/orvanet");
    const linked = execFileSync("objdump", ["-p", program], { encoding: "utf8" })
      .split("\n")
      .map((l) => /^\s*NEEDED\s+(\S+)/.exec(l)?.[1])
      .filter((l): l is string => l !== undefined);
    expect(linked.length).toBeGreaterThan(10);
    const resolved = new Map(
      execFileSync("ldd", [program], { encoding: "utf8" })
        .split("\n")
        .map((l) => /^\s*(\S+) => (\/\S+)/.exec(l))
        .filter((m) => m !== null)
        .map((m) => [m[1]!, m[2]!]),
    );
    const owner = (file: string) => {
      for (const candidate of [file, `/usr${file}`]) {
        const found = run("dpkg-query", ["--search", candidate]);
        if (found.status === 0) return found.stdout.split(":")[0]!;
      }
      return `no package holds ${file}`;
    };
    const versioned = new Map(
      field("Depends")
        .split(", ")
        .map((d) => [d.split(" ")[0]!, d.includes("(>=")]),
    );
    for (const library of linked) {
      expect(resolved.get(library), library).toBeDefined();
      const pkg = owner(resolved.get(library)!);
      expect([...versioned.keys()], `${library} (${pkg})`).toContain(pkg);
    }
    expect(versioned.get("libwebkit2gtk-4.1-0")).toBe(true);
    expect(versioned.get("libc6")).toBe(true);

    // Built with Debian's hardening: full RELRO with bind-now, stack protector, fortified functions.
    const dynamic = execFileSync("readelf", ["--dynamic", "--program-headers", "--wide", program], {
      encoding: "utf8",
    });
    expect(dynamic).toMatch(/GNU_RELRO/);
    expect(dynamic).toMatch(/\(FLAGS\)\s+BIND_NOW/);
    expect(dynamic).toMatch(/\(FLAGS_1\)\s+Flags: NOW PIE/);
    const imported = execFileSync("objdump", ["--dynamic-syms", program], { encoding: "utf8" });
    expect(imported).toMatch(/\b__stack_chk_fail\b/);
    expect(imported).toMatch(/\b__\w+_chk\b(?<!__stack_chk)/);

    // The copyright file is machine-readable and names the licence of every npm package the web client bundles.
    const copyright = readFileSync(join(unpacked, "usr/share/doc/orvanet/copyright"), "utf8");
    expect(copyright).toMatch(
      /^Format: https:\/\/www\.debian\.org\/doc\/packaging-manuals\/copyright-format\/1\.0\/\n/,
    );
    for (const name of [
      "react",
      "react-dom",
      "scheduler",
      "@radix-ui/react-dialog",
      "@tanstack/react-virtual",
      "get-nonce",
    ])
      expect(copyright, name).toMatch(
        new RegExp(`^Files: node_modules/${name}/\\*\nCopyright: .+\nLicense: MIT\n`, "m"),
      );

    // The manual page says what --help says: each option with the same words.
    const help = run(program, ["--help"], { DISPLAY: "", WAYLAND_DISPLAY: "" });
    expect(help.status, help.stderr).toBe(0);
    const man = execFileSync(
      "man",
      ["--local-file", "--no-hyphenation", "--no-justification", join(unpacked, "usr/share/man/man1/orvanet.1.gz")],
      {
        encoding: "utf8",
        env: { ...process.env, MANWIDTH: "400", MAN_KEEP_FORMATTING: "" },
      },
    ).replace(/.\x08/g, "");
    const options = [...help.stdout.matchAll(/^ {2}(\S+) +(.+)$/gm)];
    expect(options.length).toBeGreaterThan(5);
    const words = (text: string) => text.replace(/\s+/g, " ").trim();
    for (const [, option, text] of options) expect(words(man), option).toContain(` ${option} ${words(text!)} `);
    for (const usage of help.stdout.split("\n\n")[0]!.split("\n"))
      expect(words(man)).toContain(words(usage.replace(/^Usage:/, "")));

    // apt resolves those dependencies against this machine's archive and would install the package.
    const simulated = run("apt-get", ["install", "--simulate", "--no-install-recommends", deb]);
    expect(simulated.status, simulated.stdout + simulated.stderr).toBe(0);
    expect(simulated.stdout).toMatch(/^Inst orvanet \(1\.\d+\.\d+ /m);
    expect(simulated.stdout).toMatch(/^Conf orvanet /m);
    expect(simulated.stdout + simulated.stderr).not.toMatch(/unmet|broken/i);

    // The real dpkg, in a root of its own: installed, the program is there with the marker; removed, nothing is.
    const root = join(dir, "dpkg-root");
    for (const d of ["var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"])
      mkdirSync(join(root, d), { recursive: true });
    writeFileSync(join(root, "var/lib/dpkg/status"), "");
    const dpkg = (...args: string[]) =>
      run("dpkg", [`--root=${root}`, "--force-depends", "--force-script-chrootless", ...args]);
    const put = dpkg("-i", deb);
    expect(put.status, put.stderr).toBe(0);
    expect(readFileSync(join(root, "usr/share/orvanet/package-type"), "utf8")).toBe("deb\n");
    expect(existsSync(join(root, "usr/bin/orvanet"))).toBe(true);
    const gone = dpkg("-r", "orvanet");
    expect(gone.status, gone.stderr).toBe(0);
    expect(files(join(root, "usr"))).toEqual([]);
  }, 120_000);

  // A path with a space has to be quoted in Exec. Desktops with an opener of their own, to which xdg-open hands the
  // link (GNOME, XFCE, MATE, Cinnamon), read that quoting; xdg-utils before 1.3 on a plain window manager splits the
  // line at every space whatever the quoting, so there no escaping of such a path can start the program.
  const OPENERS = ["GNOME", "XFCE", "MATE", "X-Cinnamon"];
  const openEverywhere = async (d: Driver, env: NodeJS.ProcessEnv) => {
    for (const opener of OPENERS) {
      const opened = run("xdg-open", [`${LINK}&opener=${opener}`], {
        ...env,
        XDG_CURRENT_DESKTOP: opener,
        DESKTOP_SESSION: opener.toLowerCase(),
      });
      expect(opened.status, `${opener}: ${opened.stderr}`).toBe(0);
    }
    await waitFor(async () => ((await heard(d)).links.length >= OPENERS.length ? true : undefined));
    expect((await heard(d)).links).toEqual(OPENERS.map((opener) => [`${LINK}&opener=${opener}`]));
  };

  it("an entry whose program path needs quoting runs it through GIO's launcher, and links from xdg-open reach it", async () => {
    const spaced = join(dir, "Orvanet apps");
    const done = run(join(ROOT, "scripts/install"), [], { PREFIX: spaced, DESTDIR: "" });
    expect(done.status, done.stderr).toBe(0);
    const file = join(spaced, "share/applications", `${ID}.desktop`);
    const program = join(spaced, "bin/orvanet");
    expect(entryGroups(readFileSync(file, "utf8"))["Desktop Entry"]!.Exec).toBe(`"${program}" %u`);
    expect(run("desktop-file-validate", [file]).status).toBe(0);
    // "Quit Orvanet" with nothing running starts nothing and ends at once with status 0.
    const quit = run("/usr/bin/python3", [LAUNCH, file, "--wait", "--quit"], session);
    expect(quit.status, quit.stderr).toBe(0);

    desktop = await FakeDesktop.start(true);
    rmSync(join(configHome, "mimeapps.list"), { force: true });
    const env = { ...session, XDG_DATA_DIRS: `${spaced}/share:/usr/local/share:/usr/share` };
    driver = await Driver.launch([], { ...env, ORVANET_TEST_ENTRY: file });
    await listen(driver);
    await openEverywhere(driver, env);
    await driver.quit();
    driver = undefined;
    await noEarlierInstance(program);
    run(join(ROOT, "scripts/install"), ["--uninstall"], { PREFIX: spaced, DESTDIR: "" });
  }, 180_000);

  it("a build folder whose path needs quoting quotes it in its own entry, and links from xdg-open reach it", async () => {
    const copy = join(dir, "My Builds", "orvanet");
    mkdirSync(join(copy, ".."), { recursive: true });
    copyFileSync(PROGRAM, copy);
    chmodSync(copy, 0o755);
    desktop = await FakeDesktop.start(true);
    rmSync(join(configHome, "mimeapps.list"), { force: true });
    const devel = join(dataHome, "applications", `${ID}.devel.desktop`);
    const own = { ...session, XDG_DATA_DIRS: "/usr/local/share:/usr/share" };
    driver = await Driver.launch([], { ...own, ORVANET_TEST_PROGRAM: copy });
    await listen(driver);
    await waitFor(() => (existsSync(devel) && readFileSync(devel, "utf8").includes(copy) ? true : undefined));
    expect(entryGroups(readFileSync(devel, "utf8"))["Desktop Entry"]!.Exec).toBe(`"${copy}" %u`);
    const validated = run("desktop-file-validate", [devel]);
    expect(validated.status, validated.stdout).toBe(0);
    await openEverywhere(driver, own);
    await driver.quit();
    driver = undefined;
    await noEarlierInstance(copy);
    // The next build folder's program writes its own entry afresh.
    rmSync(devel);
    rmSync(join(configHome, "mimeapps.list"), { force: true });
  }, 180_000);

  it("started from the menu it shows the sign-in screen, writes no desktop file, groups its windows under its entry and sends toasts as that entry", async () => {
    desktop = await FakeDesktop.start(true);
    // Someone who has chosen no handler: a build folder's program started earlier in this session may have set one.
    rmSync(join(configHome, "mimeapps.list"), { force: true });
    const before = userEntries();
    const d = await launchFromMenu();
    await waitFor(
      async () =>
        (await d.run<string | null>(`return document.querySelector("main h1")?.textContent ?? null;`)) ===
        "Sign in to Orvanet"
          ? true
          : undefined,
      40_000,
    );
    expect(userEntries()).toEqual(before);

    // The window manager sees the class the entry's StartupWMClass names.
    const window = await waitFor(() => visibleWindow("Orvanet"));
    expect(execFileSync("xprop", ["-id", window, "WM_CLASS"], { encoding: "utf8" })).toContain(`"${ID}"`);

    const notify = (args: Record<string, unknown>) =>
      d.run<string | null>(
        `return await window.__ORVANET_IPC__.invoke("notify_native", arguments[0]).then(() => null, (e) => String(e));`,
        args,
      );
    const first = desktop.notifications().length;
    expect(
      await notify({ title: "Orvanet", body: "3 things arrived.", tag: null, answer: null, decline: null }),
    ).toBeNull();
    expect(
      await notify({
        title: "Orvanet · Urgent update",
        body: "The projector is smoking",
        tag: null,
        answer: null,
        decline: null,
        urgent: true,
      }),
    ).toBeNull();
    const [plain, urgent] = desktop.notifications().slice(first);
    // A per-user prefix has no theme index, so the icon goes as its installed file.
    const icon = join(prefix, "share/icons/hicolor/128x128/apps", `${ID}.png`);
    for (const toast of [plain!, urgent!]) {
      expect(toast.app_name).toBe("Orvanet");
      expect(toast.hints["desktop-entry"]).toBe(ID);
      expect(toast.app_icon).toBe(`file://${icon}`);
    }
    expect(existsSync(icon)).toBe(true);
    // Urgent work stays until it is seen; other toasts go after the server's few seconds.
    expect(urgent!.hints.urgency).toBe(2);
    expect(plain!.hints.urgency).not.toBe(2);
    // The dock's badge names the same entry (the page has already sent its own empty one on this desktop).
    await d.run(`await window.__ORVANET_IPC__.invoke("plugin:window|set_badge_count", { value: 3 });`);
    await waitFor(() => desktop!.badges().some((b) => b.properties.count === 3));
    const badges = desktop.badges().map((b) => [b.uri, b.properties.count, b.properties["count-visible"]]);
    expect(new Set(badges.map(([uri]) => uri))).toEqual(new Set([`application://${ID}.desktop`]));
    expect(badges.at(-1)).toEqual([`application://${ID}.desktop`, 3, true]);

    // A sign-in link opened by a browser goes through xdg-open and the installed entry to the running program.
    expect(run("xdg-mime", ["query", "default", "x-scheme-handler/orvanet"], session).stdout.trim()).toBe(
      `${ID}.desktop`,
    );
    const opened = run("xdg-open", [LINK], session);
    expect(opened.status, opened.stderr).toBe(0);
    await waitFor(async () => ((await heard(d)).links.length > 0 ? true : undefined));
    expect((await heard(d)).links).toEqual([[LINK]]);
    expect(userEntries()).toEqual(before);
  }, 180_000);

  it("with no tray host, a launch from the menu shows the hidden window and the entry's actions do what the tray's choices do", async () => {
    desktop = await FakeDesktop.start(true, { tray: false });
    const d = await launchFromMenu();
    const window = await waitFor(() => visibleWindow("Orvanet"));
    const close = () => {
      xdotool("windowactivate", "--sync", window);
      xdotool("key", "alt+F4");
    };
    close();
    await until(() => !isViewable(window));

    expect(launch().status).toBe(0);
    await until(() => isViewable(window));
    expect((await heard(d)).box).toBe(0);

    close();
    await until(() => !isViewable(window));
    expect(launch("--action", "write").status).toBe(0);
    await until(() => isViewable(window));
    await waitFor(async () => ((await heard(d)).box === 1 ? true : undefined));

    close();
    await until(() => !isViewable(window));
    expect(launch("--action", "queue").status).toBe(0);
    await until(() => isViewable(window));
    expect((await heard(d)).box).toBe(1);

    expect(launch("--action", "quit").status).toBe(0);
    await noEarlierInstance(installed);
  }, 180_000);

  it("a build folder's program opens links through an entry of its own that xdg-open runs, and never takes the scheme from a handler the person chose", async () => {
    desktop = await FakeDesktop.start(true);
    const apps = join(dataHome, "applications");
    const devel = join(apps, `${ID}.devel.desktop`);
    // What earlier builds left: a handler whose quoted command xdg-open cannot run, set as the default.
    mkdirSync(apps, { recursive: true });
    mkdirSync(configHome, { recursive: true });
    writeFileSync(
      join(apps, `${ID}.handler.desktop`),
      `[Desktop Entry]\nType=Application\nName=Orvanet\nExec="${PROGRAM}" %u\nNoDisplay=true\nMimeType=x-scheme-handler/orvanet;\n`,
    );
    writeFileSync(
      join(configHome, "mimeapps.list"),
      `[Default Applications]\nx-scheme-handler/orvanet=${ID}.handler.desktop\n`,
    );
    // The build folder's program, with no installed Orvanet in sight.
    const own = { ...session, XDG_DATA_DIRS: "/usr/local/share:/usr/share" };

    driver = await Driver.launch([], own);
    const d = driver;
    await d.run(`window.__heard = { box: 0, links: [] };
      await window.__ORVANET_IPC__.listen("deep-link://new-url", (e) => window.__heard.links.push(e.payload));`);
    await waitFor(() => existsSync(devel));
    const main = entryGroups(readFileSync(devel, "utf8"))["Desktop Entry"]!;
    expect(main.Exec).toBe(`${PROGRAM} %u`);
    expect(main.StartupWMClass).toBe(`${ID}.devel`);
    expect(existsSync(main.Icon!)).toBe(true);
    expect(existsSync(join(apps, `${ID}.handler.desktop`))).toBe(false);
    expect(run("xdg-mime", ["query", "default", "x-scheme-handler/orvanet"], own).stdout.trim()).toBe(
      `${ID}.devel.desktop`,
    );
    const opened = run("xdg-open", [LINK], own);
    expect(opened.status, opened.stderr).toBe(0);
    await waitFor(async () => ((await heard(d)).links.length > 0 ? true : undefined));

    // Its toasts are the development identity's, with its own icon.
    const first = desktop.notifications().length;
    await d.run(
      `await window.__ORVANET_IPC__.invoke("notify_native", { title: "t", body: "b", tag: null, answer: null, decline: null });`,
    );
    const [toast] = desktop.notifications().slice(first);
    expect([toast!.app_name, toast!.hints["desktop-entry"], toast!.app_icon]).toEqual([
      "Orvanet",
      `${ID}.devel`,
      `file://${main.Icon}`,
    ]);
    await d.run(`await window.__ORVANET_IPC__.invoke("plugin:window|set_badge_count", { value: null });`);
    await waitFor(() => desktop!.badges().length > 0);
    expect(new Set(desktop.badges().map((b) => b.uri))).toEqual(new Set([`application://${ID}.devel.desktop`]));
    await driver.quit();
    driver = undefined;

    // The person picks another handler, and then the installed Orvanet is there too: a restart takes neither.
    writeFileSync(
      join(apps, "chosen.desktop"),
      "[Desktop Entry]\nType=Application\nName=Chosen\nExec=true %u\nMimeType=x-scheme-handler/orvanet;\n",
    );
    writeFileSync(
      join(configHome, "mimeapps.list"),
      "[Default Applications]\nx-scheme-handler/orvanet=chosen.desktop\n",
    );
    for (const env of [own, session]) {
      driver = await Driver.launch([], env);
      await waitFor(() => driver!.run<boolean>(`return typeof window.__ORVANET_IPC__ !== "undefined";`), 40_000);
      await driver.quit();
      driver = undefined;
      expect(run("xdg-mime", ["query", "default", "x-scheme-handler/orvanet"], env).stdout.trim()).toBe(
        "chosen.desktop",
      );
    }
    rmSync(join(configHome, "mimeapps.list"));
    rmSync(join(apps, "chosen.desktop"));
    writeFileSync(join(configHome, "mimeapps.list"), "");
    driver = await Driver.launch([], session);
    await waitFor(() => driver!.run<boolean>(`return typeof window.__ORVANET_IPC__ !== "undefined";`), 40_000);
    // Nothing chosen, but the installed entry answers the scheme: the build folder's program leaves it that.
    expect(run("xdg-mime", ["query", "default", "x-scheme-handler/orvanet"], session).stdout.trim()).toBe(
      `${ID}.desktop`,
    );
  }, 240_000);
});
