// Puts the shell's stand-in bridge (test-bridge.js) into a playwright-core page before any of its scripts, and
// gives the test a handle to script it. Init scripts run again on every navigation and reload.
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { LIMITS } from "../../web/src/shell/commands";

export const TEST_BRIDGE_PATH = fileURLToPath(new URL("./test-bridge.js", import.meta.url));

export interface TestBridgeOptions {
  windowLabel?: string;
  answers?: Record<string, unknown>;
  refusals?: Record<string, string>;
  currentLink?: string;
  /** The shell's size limits; the boundary table's unless a test asks for others. */
  limits?: Partial<typeof LIMITS>;
}

export interface BridgeCall {
  command: string;
  args: Record<string, unknown>;
}

export interface NativeToast {
  title: string;
  body: string;
  tag: string | null;
  answer: string | null;
  decline: string | null;
}

type Control = {
  answer(command: string, value: unknown, once?: boolean): void;
  refuse(command: string, sentence: string, once?: boolean): void;
  hang(command: string): void;
  release(command: string, value?: unknown): boolean;
  restore(command: string): void;
  send(event: string, payload?: unknown): number;
  listening(event: string): number;
  calls(): BridgeCall[];
  emitted(): { event: string; payload: unknown }[];
  toasts(): NativeToast[];
  fallbackNotifications(): { title: string; body: string; sound: string | null }[];
  opened(): string[];
  stores(): Record<string, string>;
  sessions(): Record<string, string>;
  setStore(namespace: string, value: string | null): void;
  setSession(namespace: string, value: string | null): void;
};

declare global {
  interface Window {
    __ORVANET_TEST__: Control;
    __ORVANET_TEST_BRIDGE_OPTIONS__?: TestBridgeOptions;
  }
}

export class TestBridge {
  constructor(private readonly page: Page) {}

  private run<K extends keyof Control>(name: K, ...args: Parameters<Control[K]>): Promise<ReturnType<Control[K]>> {
    return this.page.evaluate(
      ([n, a]) => (window.__ORVANET_TEST__[n as keyof Control] as (...x: unknown[]) => unknown)(...(a as unknown[])),
      [name, args] as const,
    ) as Promise<ReturnType<Control[K]>>;
  }

  answer(command: string, value: unknown, once = false) {
    return this.run("answer", command, value, once);
  }
  refuse(command: string, sentence: string, once = false) {
    return this.run("refuse", command, sentence, once);
  }
  hang(command: string) {
    return this.run("hang", command);
  }
  release(command: string, value: unknown = null) {
    return this.run("release", command, value);
  }
  restore(command: string) {
    return this.run("restore", command);
  }
  send(event: string, payload: unknown = null) {
    return this.run("send", event, payload);
  }
  listening(event: string) {
    return this.run("listening", event);
  }
  calls() {
    return this.run("calls");
  }
  emitted() {
    return this.run("emitted");
  }
  toasts() {
    return this.run("toasts");
  }
  fallbackNotifications() {
    return this.run("fallbackNotifications");
  }
  opened() {
    return this.run("opened");
  }
  stores() {
    return this.run("stores");
  }
  sessions() {
    return this.run("sessions");
  }
  setStore(namespace: string, value: string | null) {
    return this.run("setStore", namespace, value);
  }
  setSession(namespace: string, value: string | null) {
    return this.run("setSession", namespace, value);
  }
}

// Call before the first navigation.
export async function injectTestBridge(page: Page, options: TestBridgeOptions = {}): Promise<TestBridge> {
  await page.addInitScript(
    (o) => {
      window.__ORVANET_TEST_BRIDGE_OPTIONS__ = o;
    },
    { ...options, limits: { ...LIMITS, ...options.limits } },
  );
  await page.addInitScript({ path: TEST_BRIDGE_PATH });
  return new TestBridge(page);
}
