// The desktop application's update flow: check the feed at start, every 6 hours and on focus, download a newer
// version quietly, and install it only when the person asks, after the whole record has been saved.
import { hostBridge, invoke, refusalText, type HostBridge } from "../../shell/bridge";
import { UPDATE_FEED, UPDATE_PUBKEY, UPDATES_OFFERED } from "../../build-config";
import { copy } from "../../copy";
import { flushDraftSave, save } from "../../core/persist";
import type { State } from "../../core/state";
import { updateConfigurationAllowed } from "./update-policy";

export type UpdateState =
  | { status: "idle" }
  | { status: "downloading"; version: string }
  /** `manual`: this copy cannot install the version; the person does, with the package manager that owns the
   *  program, or the way this copy was installed (`make install` into a folder that is not theirs). */
  | { status: "ready"; version: string; error?: string; manual?: ManualUpdate }
  | { status: "installing"; version: string }
  | { status: "installed"; version: string };

export type ManualUpdate = "package-manager" | "reinstall";

export type UpdateReporter = (state: UpdateState) => void;

export const CHECK_INTERVAL_MS = 6 * 60 * 60 * 1000;
export const FOCUS_CHECK_MIN_MS = 15 * 60 * 1000;
/**
 * Saves before an install, when the record keeps changing under the save (a pull merged by the synchronisation
 * engine, for instance). Each round saves the record as it then is; only a record that changes every time fails.
 */
export const PREPARE_ROUNDS = 3;

/** What `prepareForUpdate` needs of the state store. */
export interface UpdateStore {
  get: () => State;
}

export interface UpdateDeps {
  bridge: () => HostBridge | null;
  /** Decided once at load from the build's feed address and key. */
  allowed: boolean;
  now: () => number;
  target: Pick<EventTarget, "addEventListener" | "removeEventListener"> | null;
  setInterval: (run: () => void, ms: number) => unknown;
  clearInterval: (handle: unknown) => void;
}

const defaults = (): UpdateDeps => ({
  bridge: hostBridge,
  allowed: UPDATES_OFFERED && updateConfigurationAllowed(UPDATE_FEED, UPDATE_PUBKEY),
  now: () => Date.now(),
  target: typeof window !== "undefined" ? window : null,
  setInterval: (run, ms) => setInterval(run, ms),
  clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
});

let deps: UpdateDeps = defaults();

/** How the host installs an offer: in place, through the system's package installer, or not at all (the person
 *  updates with the package manager, or installs the version the way this copy was installed). */
type InstallForm = "replace" | "package" | "manual" | "reinstall";

const INSTALL_FORMS: readonly InstallForm[] = ["replace", "package", "manual", "reinstall"];

interface Downloaded {
  rid: number;
  version: string;
  install: InstallForm;
}

// Module state, one per page.
let downloaded: Downloaded | null = null;
let checking = false;
let installing = false;

/** Tests swap the host, the clock and the timers; call with nothing to restore (the module state is reset too). */
export function setUpdateDeps(next?: Partial<UpdateDeps>): void {
  deps = { ...defaults(), ...next };
  downloaded = null;
  checking = false;
  installing = false;
}

export function isUpdateInstalling(): boolean {
  return installing;
}

function offered(answer: unknown): Downloaded | null {
  if (typeof answer !== "object" || answer === null) return null;
  const { rid, version, install } = answer as { rid?: unknown; version?: unknown; install?: unknown };
  if (typeof rid !== "number" || !Number.isInteger(rid) || typeof version !== "string" || version === "") {
    throw new Error("The update feed's answer could not be read.");
  }
  const form = INSTALL_FORMS.find((f) => f === install) ?? "replace";
  return { rid, version, install: form };
}

/** One check; downloads (the host verifies the signature) when a newer version exists. Never rejects. */
export async function checkForUpdate(report: UpdateReporter): Promise<void> {
  const bridge = deps.bridge();
  if (!bridge || !deps.allowed || checking || installing || downloaded) return;
  checking = true;
  try {
    const found = offered(await invoke(bridge, "plugin:updater|check"));
    if (!found) return;
    if (found.install === "manual" || found.install === "reinstall") {
      // Nothing to download: the notice says how the person installs the version.
      downloaded = found;
      report({
        status: "ready",
        version: found.version,
        manual: found.install === "manual" ? "package-manager" : "reinstall",
      });
      return;
    }
    report({ status: "downloading", version: found.version });
    await invoke(bridge, "plugin:updater|download", { rid: found.rid });
    downloaded = found;
    report({ status: "ready", version: found.version });
  } catch {
    report({ status: "idle" });
  } finally {
    checking = false;
  }
}

/** Checks now, every 6 hours and when the window gains focus 15 minutes or more after the last check. */
export function watchForUpdates(report: UpdateReporter): () => void {
  if (!deps.bridge() || !deps.allowed) return () => {};
  const { target, now } = deps;
  let lastCheck = now();
  void checkForUpdate(report);
  const timer = deps.setInterval(() => {
    lastCheck = now();
    void checkForUpdate(report);
  }, CHECK_INTERVAL_MS);
  const onFocus = () => {
    if (now() - lastCheck < FOCUS_CHECK_MIN_MS) return;
    lastCheck = now();
    void checkForUpdate(report);
  };
  target?.addEventListener("focus", onFocus);
  const clear = deps.clearInterval;
  return () => {
    clear(timer);
    target?.removeEventListener("focus", onFocus);
  };
}

/** Saves the whole record and resolves once what is on disk is the record as it stands. */
export async function prepareForUpdate(store: UpdateStore): Promise<void> {
  for (let round = 0; round < PREPARE_ROUNDS; round++) {
    await flushDraftSave(store.get);
    const record = store.get();
    await save(record, record.cursor);
    if (store.get() === record) return;
  }
  throw new Error(copy.core.updateWorkChanged);
}

function failureText(error: unknown): string {
  const text = error instanceof Error || typeof error === "string" ? refusalText(error) : "";
  return text.trim() !== "" ? text : copy.core.updateInstallFailed;
}

/** Installs the downloaded update after `beforeInstall`; on failure the download stays for a retry. Never rejects. */
export async function installAvailableUpdate(
  beforeInstall: () => Promise<void>,
  report: UpdateReporter,
): Promise<void> {
  const update = downloaded;
  if (!update || update.install === "manual" || update.install === "reinstall" || installing) return;
  installing = true;
  try {
    report({ status: "installing", version: update.version });
    await beforeInstall();
    const bridge = deps.bridge();
    if (!bridge) throw new Error(copy.core.updateInstallFailed);
    // Where the installer ends this process, nothing below runs.
    await invoke(bridge, "plugin:updater|install", { rid: update.rid }).catch((error: unknown) => {
      // The package installer's refusals (a dismissed consent, a failed install) all come to the same advice.
      throw update.install === "package" ? new Error(copy.core.updateNotHandedOver) : error;
    });
    downloaded = null;
    report({ status: "installed", version: update.version });
  } catch (error) {
    report({ status: "ready", version: update.version, error: failureText(error) });
  } finally {
    installing = false;
  }
}

/** Ends this process and starts the (new) application; rejects when the restart fails. */
export async function relaunchApp(): Promise<void> {
  const bridge = deps.bridge();
  if (!bridge) throw new Error("Orvanet could not restart.");
  await invoke(bridge, "plugin:process|restart");
}
