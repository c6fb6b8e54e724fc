// The web client's side of the boundary with its host: the Box request, notifications and their clicks, the
// "ready" signal and a description of the host. In a plain browser it degrades to the page's own facilities.

import { emit, hostBridge, invoke, listen, type HostBridge, type ShellEvent } from "./bridge";
import { EVENTS } from "./commands";

export const NOTIFICATION_OPEN = "orvanet:notification-open";

export interface NotificationOpenDetail {
  tag: string | null;
  action: string | null;
}

export type NotificationPermissionState = "granted" | "not-granted" | "unavailable";

export interface NotifyOptions {
  call?: { answer: string; decline: string };
  /** Urgent work: the desktop keeps the toast on screen until it is seen. */
  urgent?: boolean;
}

export interface NotificationContent {
  title: string;
  body: string;
}

// A focus this soon after a fallback notification was shown counts as its click.
export const CLICK_WINDOW_MS = 15_000;

// What the phone shell puts on the page.
interface PhoneShell {
  isNativePlatform?: () => boolean;
  getPlatform?: () => string;
}

declare global {
  interface Window {
    Capacitor?: PhoneShell;
  }
}

// The phone push module answers the phone's permission; it plugs itself in here so this module stays host-neutral.
export interface PlatformDeps {
  mobilePushPermission: (request: boolean) => Promise<NotificationPermissionState>;
}

const deps: PlatformDeps = {
  mobilePushPermission: async () => "unavailable",
};

export function setPlatformDeps(next: Partial<PlatformDeps>): void {
  Object.assign(deps, next);
}

function phoneShell(): PhoneShell | null {
  if (typeof window === "undefined") return null;
  const shell = window.Capacitor;
  try {
    return shell?.isNativePlatform?.() === true ? shell : null;
  } catch {
    return null;
  }
}

const isDesktop = hostBridge() !== null;
const phone = phoneShell();
const isMobileApp = !isDesktop && phone !== null;
/** Whether the page runs on a Mac, read from the browser's user agent. */
export function onMac(): boolean {
  return typeof navigator !== "undefined" && /mac/i.test(navigator.userAgent);
}

/** Whether the page runs on a Linux desktop (not an Android phone), read from the browser's user agent. */
export function onLinux(): boolean {
  return (
    typeof navigator !== "undefined" && /linux|x11/i.test(navigator.userAgent) && !/android/i.test(navigator.userAgent)
  );
}

const isMac = onMac();

function hostName(): string {
  if (isDesktop) return isMac ? "macos" : "windows";
  if (isMobileApp) return phone?.getPlatform?.() === "ios" ? "ios" : "android";
  return "web";
}

export const platform: {
  readonly isDesktop: boolean;
  readonly isMobileApp: boolean;
  readonly name: string;
  readonly boxShortcut: string;
} = Object.freeze({
  isDesktop,
  isMobileApp,
  name: hostName(),
  boxShortcut: isMac ? "⌘⇧Space" : "Ctrl+Shift+Space",
});

function desktopBridge(): HostBridge | null {
  return isDesktop ? hostBridge() : null;
}

const noop = () => {};

export async function onOpenBox(handler: () => void): Promise<() => void> {
  const bridge = desktopBridge();
  if (!bridge) return noop;
  try {
    return await listen(bridge, EVENTS.openBox, () => handler());
  } catch {
    return noop;
  }
}

export async function signalReady(): Promise<void> {
  await tellShell(EVENTS.ready);
}

/** The first frame with the record's content is drawn: a phase of the shell's start figures. */
export async function signalFirstRender(): Promise<void> {
  await tellShell(EVENTS.firstRender);
}

async function tellShell(event: typeof EVENTS.ready | typeof EVENTS.firstRender): Promise<void> {
  const bridge = desktopBridge();
  if (!bridge) return;
  try {
    await emit(bridge, event);
  } catch {
    // The start figure is lost; the page goes on.
  }
}

function isGranted(answer: unknown): boolean {
  return answer === true || answer === "granted";
}

export async function notificationPermission(request = false): Promise<NotificationPermissionState> {
  const bridge = desktopBridge();
  if (bridge) {
    // The plug-in's page-side object starts every load as denied on Windows, so only the shell is asked.
    const query = () => invoke(bridge, "plugin:notification|is_permission_granted");
    if (isGranted(await query())) return "granted";
    if (!request) return "not-granted";
    let answer: unknown = null;
    try {
      answer = await invoke(bridge, "plugin:notification|request_permission");
    } catch {
      answer = null;
    }
    if (answer === "granted" || isGranted(await query())) return "granted";
    return "not-granted";
  }
  if (isMobileApp) {
    try {
      return await deps.mobilePushPermission(request);
    } catch {
      return "unavailable";
    }
  }
  if (typeof Notification === "undefined") return "unavailable";
  let state: NotificationPermission = Notification.permission;
  if (state !== "granted" && request) state = await Notification.requestPermission();
  return state === "granted" ? "granted" : "not-granted";
}

function sendNotificationOpen(detail: NotificationOpenDetail): void {
  window.dispatchEvent(new CustomEvent<NotificationOpenDetail>(NOTIFICATION_OPEN, { detail }));
}

function textOrNull(value: unknown): string | null {
  return typeof value === "string" ? value : null;
}

// Once per page, never removed.
let hearingToastClicks = false;
let hearingFocus = false;
let lastFallback: { tag: string | null; at: number } | null = null;

async function hearToastClicks(bridge: HostBridge): Promise<void> {
  if (hearingToastClicks) return;
  hearingToastClicks = true;
  try {
    await listen(bridge, EVENTS.notificationOpen, (event: ShellEvent) => {
      const payload = (event.payload ?? {}) as Record<string, unknown>;
      sendNotificationOpen({ tag: textOrNull(payload.tag), action: textOrNull(payload.action) });
    });
  } catch {
    // Clicks go unheard; the shell still raises the window.
  }
}

function hearFocus(): void {
  if (hearingFocus) return;
  hearingFocus = true;
  window.addEventListener("focus", () => {
    const shown = lastFallback;
    lastFallback = null;
    if (shown && Date.now() - shown.at < CLICK_WINDOW_MS) sendNotificationOpen({ tag: shown.tag, action: null });
  });
}

export async function notify(
  title: string,
  body: string,
  latest?: () => NotificationContent | null,
  tag?: string,
  options?: NotifyOptions,
): Promise<void> {
  if (isMobileApp) return; // urgent work reaches a phone as a server push
  if ((await notificationPermission(false)) !== "granted") return;
  const content = latest ? latest() : { title, body };
  if (!content) return;

  const bridge = desktopBridge();
  if (!bridge) {
    showInBrowser(content, tag);
    return;
  }
  await hearToastClicks(bridge);
  try {
    await invoke(bridge, "notify_native", {
      title: content.title,
      body: content.body,
      tag: tag ?? null,
      answer: options?.call?.answer ?? null,
      decline: options?.call?.decline ?? null,
      ...(options?.urgent ? { urgent: true } : {}),
    });
    return;
  } catch {
    // No native toast: the notification plug-in shows it instead.
  }
  try {
    await invoke(bridge, "plugin:notification|notify", {
      options: { title: content.title, body: content.body, sound: "IM" },
    });
  } catch {
    return; // nothing was shown, so no later focus may pass for its click
  }
  hearFocus();
  lastFallback = document.hasFocus() ? null : { tag: tag ?? null, at: Date.now() };
}

function showInBrowser(content: NotificationContent, tag: string | undefined): void {
  const shown = new Notification(content.title, tag ? { body: content.body, tag } : { body: content.body });
  shown.onclick = () => {
    window.focus();
    shown.close();
    sendNotificationOpen({ tag: tag ?? null, action: null });
  };
}
