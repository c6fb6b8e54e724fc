// The page side of the desktop shell's bridge. The shell injects `window.__ORVANET_IPC__` before any page script;
// its presence is the desktop marker. Answers resolve with data; refusals reject with one plain sentence (a string).

import type { CommandAnswer, CommandArgs, CommandName, EventName, ShellEventPayloads } from "./commands";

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

export type InvokeArgs<C extends CommandName> =
  CommandArgs<C> extends Record<string, never> ? [] : [args: CommandArgs<C>];

/** The one way the page calls the shell: names, arguments and answers come from the generated contract. */
export function invoke<C extends CommandName>(
  bridge: HostBridge,
  command: C,
  ...args: InvokeArgs<C>
): Promise<CommandAnswer<C>> {
  return bridge.invoke<CommandAnswer<C>>(command, ...(args as [Record<string, unknown>?]));
}

/** Listens to one of the contract's events. */
export function listen<E extends EventName>(
  bridge: HostBridge,
  event: E,
  handler: (event: ShellEvent<ShellEventPayloads[E]>) => void,
): Promise<Unlisten> {
  return bridge.listen<ShellEventPayloads[E]>(event, handler);
}

/** Sends one of the contract's events to the shell. */
export function emit<E extends EventName>(
  bridge: HostBridge,
  event: E,
  ...payload: ShellEventPayloads[E] extends undefined ? [] : [ShellEventPayloads[E]]
): Promise<void> {
  return bridge.emit(event, ...(payload as [unknown?]));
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
