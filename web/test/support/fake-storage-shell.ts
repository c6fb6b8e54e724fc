// A scriptable stand-in for the shell's six storage commands, answering as the shell does: results as data,
// refusals as plain sentences. Store namespaces keep a main copy and the one-deep backup.
import type { HostBridge, ShellEvent } from "../../src/shell/bridge";
import { LIMITS, type CommandName } from "../../src/shell/commands";

export type StorageCommand = Extract<CommandName, `secure_store_${string}` | `secure_session_${string}`>;

export interface Call {
  command: string;
  args: Record<string, unknown>;
  /** The clock when the call was made. */
  at: number;
}

interface Folder {
  store: string | null;
  backup: string | null;
  /** The main copy does not open: reads answer the backup with `recovered`. */
  damaged: boolean;
}

type Answer = (args: Record<string, unknown>) => unknown;

export class FakeStorageShell implements HostBridge {
  readonly folders = new Map<string, Folder>();
  readonly sessions = new Map<string, string>();
  readonly calls: Call[] = [];
  readonly emitted: { event: string; payload: unknown }[] = [];
  private readonly scripted = new Map<string, Answer[]>();
  private readonly held = new Map<string, Promise<void>[]>();
  private readonly listeners = new Map<string, ((event: ShellEvent) => void)[]>();

  seed(namespace: string, store: string | null, options: { backup?: string | null; damaged?: boolean } = {}): void {
    this.folders.set(namespace, { store, backup: options.backup ?? null, damaged: options.damaged ?? false });
  }

  storeOf(namespace: string): string | null {
    return this.folders.get(namespace)?.store ?? null;
  }

  backupOf(namespace: string): string | null {
    return this.folders.get(namespace)?.backup ?? null;
  }

  /** The texts written, in order, optionally only those for one namespace. */
  writes(namespace?: string): string[] {
    return this.calls
      .filter((c) => c.command === "secure_store_write" && (namespace === undefined || c.args.namespace === namespace))
      .map((c) => c.args.value as string);
  }

  /** The next call of the command is refused with the sentence. */
  refuseNext(command: StorageCommand, sentence: string): void {
    this.answerNext(command, () => {
      throw sentence;
    });
  }

  /** The next call of the command is answered by the function (a throw is a refusal) instead of the store. */
  answerNext(command: StorageCommand, answer: Answer): void {
    const list = this.scripted.get(command) ?? [];
    list.push(answer);
    this.scripted.set(command, list);
  }

  /** The next call of the command waits until the returned function is called. */
  holdNext(command: StorageCommand): () => void {
    let release!: () => void;
    const gate = new Promise<void>((resolve) => (release = resolve));
    const list = this.held.get(command) ?? [];
    list.push(gate);
    this.held.set(command, list);
    return release;
  }

  /** Delivers a shell event to the page's listeners. */
  fire(event: string, payload: unknown = null): void {
    for (const handler of [...(this.listeners.get(event) ?? [])]) handler({ event, payload });
  }

  async invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
    this.calls.push({ command, args, at: Date.now() });
    const gate = this.held.get(command)?.shift();
    if (gate) await gate;
    await Promise.resolve();
    const scripted = this.scripted.get(command)?.shift();
    if (scripted) return scripted(args) as T;
    return this.run(command, args) as T;
  }

  async listen<T>(event: string, handler: (event: ShellEvent<T>) => void): Promise<() => void> {
    const list = this.listeners.get(event) ?? [];
    list.push(handler as (event: ShellEvent) => void);
    this.listeners.set(event, list);
    return () => {
      const at = list.indexOf(handler as (event: ShellEvent) => void);
      if (at >= 0) list.splice(at, 1);
    };
  }

  async emit(event: string, payload?: unknown): Promise<void> {
    this.emitted.push({ event, payload });
  }

  private run(command: string, args: Record<string, unknown>): unknown {
    if (!STORAGE_COMMANDS.includes(command as StorageCommand)) throw `Command ${command} not found`;
    // The shell takes the arguments in this order and checks the record before the namespace, a session's size
    // before its namespace.
    const namespace = text(args, command, "namespace");
    const value = command.endsWith("_write") ? text(args, command, "value") : "";
    if (command === "secure_store_write") checkRecord(value);
    if (command === "secure_session_write" && bytes(value) > LIMITS.sessionValueMaxBytes) throw SESSION_TOO_LARGE;
    if (namespace === "" || bytes(namespace) > LIMITS.namespaceMaxBytes) throw INVALID_NAMESPACE;
    switch (command) {
      case "secure_store_read": {
        const folder = this.folders.get(namespace);
        if (!folder) return { value: null, recovered: false };
        if (folder.damaged) return { value: folder.backup, recovered: folder.backup !== null };
        return { value: folder.store ?? folder.backup, recovered: folder.store === null && folder.backup !== null };
      }
      case "secure_store_write": {
        const folder = this.folders.get(namespace) ?? { store: null, backup: null, damaged: false };
        const privacy = (JSON.parse(value) as { privacyCleanupPending?: unknown }).privacyCleanupPending === true;
        if (privacy) folder.backup = value;
        else if (folder.store !== null && !folder.damaged) folder.backup = folder.store;
        folder.store = value;
        folder.damaged = false;
        this.folders.set(namespace, folder);
        return null;
      }
      case "secure_store_clear":
        this.folders.delete(namespace);
        return null;
      case "secure_session_read":
        return this.sessions.get(namespace) ?? null;
      case "secure_session_write":
        this.sessions.set(namespace, value);
        return null;
      case "secure_session_delete":
        this.sessions.delete(namespace);
        return null;
      default:
        throw `Command ${command} not found`;
    }
  }
}

const STORAGE_COMMANDS: readonly StorageCommand[] = [
  "secure_store_read",
  "secure_store_write",
  "secure_store_clear",
  "secure_session_read",
  "secure_session_write",
  "secure_session_delete",
];
const INVALID_NAMESPACE = "Invalid storage namespace.";
const SESSION_TOO_LARGE = "The session is too large for the OS credential vault.";
const bytes = (text: string) => new TextEncoder().encode(text).length;

// A required text argument, refused in the shell's words.
function text(args: Record<string, unknown>, command: string, key: string): string {
  const value = args[key];
  if (value === undefined || value === null)
    throw `invalid args \`${key}\` for command \`${command}\`: command ${command} missing required key ${key}`;
  if (typeof value !== "string") throw `invalid args \`${key}\` for command \`${command}\`: expected a string`;
  return value;
}

// The shell stores only a whole record: one object with an integer version and its five lists.
function checkRecord(value: string): void {
  if (bytes(value) > LIMITS.storeTextMaxBytes) throw "The local store exceeds its size limit.";
  let parsed: unknown;
  try {
    parsed = JSON.parse(value);
  } catch {
    throw "The local store is not valid JSON.";
  }
  const record = parsed as Record<string, unknown> | null;
  const whole =
    typeof record === "object" &&
    record !== null &&
    !Array.isArray(record) &&
    Number.isInteger(record.version) &&
    ["items", "events", "people", "areas", "pending"].every((list) => Array.isArray(record[list]));
  if (!whole) throw "The local store is incomplete. Previous data was preserved.";
}
