// The page side of the desktop shell's bridge. The shell injects `window.__ORVANET_IPC__` before any page script;
// its presence is the desktop marker. Answers resolve with data; refusals reject with one plain sentence (a string).

export type Unlisten = () => void;

export interface ShellEvent<T = unknown> {
  event: string;
  payload: T;
}

export interface HostBridge {
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
  listen<T = unknown>(event: string, handler: (event: ShellEvent<T>) => void): Promise<Unlisten>;
  emit(event: string, payload?: unknown): Promise<void>;
}

declare global {
  interface Window {
    __ORVANET_IPC__?: HostBridge;
  }
}

let override: HostBridge | null | undefined;

// The shell's bridge, or null outside the desktop shell.
export function hostBridge(): HostBridge | null {
  if (override !== undefined) return override;
  return typeof window !== "undefined" && window.__ORVANET_IPC__ ? window.__ORVANET_IPC__ : null;
}

// Tests put a fake in place (null: no shell); undefined restores the real lookup.
export function setHostBridge(bridge: HostBridge | null | undefined): void {
  override = bridge;
}

// A refusal from the shell is a plain sentence; anything else becomes one.
export function refusalText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}
