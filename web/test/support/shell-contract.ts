// The shell's storage commands as a table of calls and the answers the shell gives, written once and run against
// every backend that stands in for the shell (the storage fake, the browser's test bridge) and the shell itself.
// A refusal is the shell's own sentence.
import { EVENT_SENDER, LIMITS, type CommandName, type EventName } from "../../src/shell/commands";

export interface ShellBackend {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

/** The events the page sends the shell, as the contract names them. */
export const PAGE_EVENTS = (Object.keys(EVENT_SENDER) as EventName[]).filter((name) => EVENT_SENDER[name] === "page");

/** Sends each page event once; every backend takes each of them with no answer and no refusal. */
export async function sendPageEvents(
  emit: (event: string) => Promise<unknown>,
): Promise<{ got: Outcome[]; want: Outcome[] }> {
  const got: Outcome[] = [];
  for (const event of PAGE_EVENTS) got.push(await outcome({ invoke: () => emit(event) }, event, {}));
  return { got, want: PAGE_EVENTS.map(() => ({ answer: undefined })) };
}

export type Outcome = { answer: unknown } | { refusal: string };

export interface ContractStep {
  command: CommandName | string;
  args: Record<string, unknown>;
  expect: Outcome;
}

export interface ContractCase {
  name: string;
  /** Steps in order; a backend starts a case with none of the case's namespaces stored. */
  steps: (ns: (name: string) => string) => ContractStep[];
}

/** What one call gave: its answer, or the sentence it was refused with. */
export async function outcome(backend: ShellBackend, command: string, args: Record<string, unknown>): Promise<Outcome> {
  try {
    return { answer: await backend.invoke(command, args) };
  } catch (reason) {
    return { refusal: typeof reason === "string" ? reason : reason instanceof Error ? reason.message : String(reason) };
  }
}

/** Runs one case and gives each step's outcome beside what the shell answers, for one `toEqual`. */
export async function runCase(
  backend: ShellBackend,
  c: ContractCase,
  prefix: string,
): Promise<{ got: Outcome[]; want: Outcome[] }> {
  const steps = c.steps((name) => `${prefix}${name}`);
  const got: Outcome[] = [];
  for (const step of steps) got.push(await outcome(backend, step.command, step.args));
  return { got, want: steps.map((s) => s.expect) };
}

const record = (n: number) =>
  JSON.stringify({ version: 1, items: [{ id: `i_${n}` }], events: [], people: [], areas: [], pending: [] });
// Some hundred kilobytes laid out over many lines, with quotes, backslashes, non-ASCII text and emoji in its strings.
const longRecord = () =>
  JSON.stringify(
    {
      version: 1,
      items: Array.from({ length: 1500 }, (_, i) => ({ id: `i_${i}`, body: `"Å\\ö" 東京 🚀 line\n${i}` })),
      events: [],
      people: [],
      areas: [],
      pending: [],
    },
    null,
    1,
  );
const NONE = { answer: { value: null, recovered: false } };
const DONE = { answer: null };
const refused = (refusal: string) => ({ refusal });
const missing = (command: string, key: string) =>
  refused(`invalid args \`${key}\` for command \`${command}\`: command ${command} missing required key ${key}`);
const notText = (command: string, key: string) =>
  refused(`invalid args \`${key}\` for command \`${command}\`: expected a string`);

export const INVALID_NAMESPACE = "Invalid storage namespace.";
export const NOT_JSON = "The local store is not valid JSON.";
export const INCOMPLETE = "The local store is incomplete. Previous data was preserved.";
export const SESSION_TOO_LARGE = "The session is too large for the OS credential vault.";

// Two bytes a character: the limits count bytes, not characters.
const sessionOf = (bytes: number) => "é".repeat(Math.floor(bytes / 2)) + (bytes % 2 ? "a" : "");

export const STORAGE_CONTRACT: readonly ContractCase[] = [
  {
    name: "a store reads back the last record written, and nothing once cleared",
    steps: (ns) => [
      { command: "secure_store_read", args: { namespace: ns("s") }, expect: NONE },
      { command: "secure_store_write", args: { namespace: ns("s"), value: record(1) }, expect: DONE },
      { command: "secure_store_write", args: { namespace: ns("s"), value: record(2) }, expect: DONE },
      {
        command: "secure_store_read",
        args: { namespace: ns("s") },
        expect: { answer: { value: record(2), recovered: false } },
      },
      { command: "secure_store_read", args: { namespace: ns("other") }, expect: NONE },
      { command: "secure_store_clear", args: { namespace: ns("s") }, expect: DONE },
      { command: "secure_store_read", args: { namespace: ns("s") }, expect: NONE },
      { command: "secure_store_clear", args: { namespace: ns("s") }, expect: DONE },
    ],
  },
  {
    name: "a long record reads back exactly as written",
    steps: (ns) => [
      { command: "secure_store_write", args: { namespace: ns("s"), value: longRecord() }, expect: DONE },
      {
        command: "secure_store_read",
        args: { namespace: ns("s") },
        expect: { answer: { value: longRecord(), recovered: false } },
      },
      { command: "secure_store_clear", args: { namespace: ns("s") }, expect: DONE },
    ],
  },
  {
    name: "a store refuses text that is not a whole record and keeps the one it had",
    steps: (ns) => [
      { command: "secure_store_write", args: { namespace: ns("s"), value: record(1) }, expect: DONE },
      { command: "secure_store_write", args: { namespace: ns("s"), value: "{not json" }, expect: refused(NOT_JSON) },
      {
        command: "secure_store_write",
        args: { namespace: ns("s"), value: '{"version":1}' },
        expect: refused(INCOMPLETE),
      },
      { command: "secure_store_write", args: { namespace: ns("s"), value: "[]" }, expect: refused(INCOMPLETE) },
      {
        command: "secure_store_write",
        args: {
          namespace: ns("s"),
          value: '{"version":"1","items":[],"events":[],"people":[],"areas":[],"pending":[]}',
        },
        expect: refused(INCOMPLETE),
      },
      {
        command: "secure_store_read",
        args: { namespace: ns("s") },
        expect: { answer: { value: record(1), recovered: false } },
      },
    ],
  },
  {
    name: "a session reads back its text up to the size limit, and nothing once deleted",
    steps: (ns) => [
      { command: "secure_session_read", args: { namespace: ns("p") }, expect: { answer: null } },
      {
        command: "secure_session_write",
        args: { namespace: ns("p"), value: sessionOf(LIMITS.sessionValueMaxBytes) },
        expect: DONE,
      },
      {
        command: "secure_session_read",
        args: { namespace: ns("p") },
        expect: { answer: sessionOf(LIMITS.sessionValueMaxBytes) },
      },
      { command: "secure_session_delete", args: { namespace: ns("p") }, expect: DONE },
      { command: "secure_session_read", args: { namespace: ns("p") }, expect: { answer: null } },
      { command: "secure_session_delete", args: { namespace: ns("p") }, expect: DONE },
    ],
  },
  {
    name: "a session one byte over the limit is refused and the one before stays",
    steps: (ns) => [
      { command: "secure_session_write", args: { namespace: ns("p"), value: "kept" }, expect: DONE },
      {
        command: "secure_session_write",
        args: { namespace: ns("p"), value: sessionOf(LIMITS.sessionValueMaxBytes + 1) },
        expect: refused(SESSION_TOO_LARGE),
      },
      { command: "secure_session_read", args: { namespace: ns("p") }, expect: { answer: "kept" } },
    ],
  },
  {
    name: "a namespace is refused when empty or over its size limit, and taken at the limit",
    steps: (ns) => {
      const longest = ns("").padEnd(LIMITS.namespaceMaxBytes, "n");
      const over = `${longest}n`;
      return [
        ...["", over].flatMap((namespace) => [
          { command: "secure_store_read", args: { namespace }, expect: refused(INVALID_NAMESPACE) },
          { command: "secure_store_write", args: { namespace, value: record(1) }, expect: refused(INVALID_NAMESPACE) },
          { command: "secure_store_clear", args: { namespace }, expect: refused(INVALID_NAMESPACE) },
          { command: "secure_session_read", args: { namespace }, expect: refused(INVALID_NAMESPACE) },
          { command: "secure_session_write", args: { namespace, value: "v" }, expect: refused(INVALID_NAMESPACE) },
          { command: "secure_session_delete", args: { namespace }, expect: refused(INVALID_NAMESPACE) },
        ]),
        { command: "secure_session_write", args: { namespace: longest, value: "v" }, expect: DONE },
        { command: "secure_session_read", args: { namespace: longest }, expect: { answer: "v" } },
        { command: "secure_session_delete", args: { namespace: longest }, expect: DONE },
      ];
    },
  },
  {
    name: "a missing or non-text argument is refused in the shell's words, and so is an unknown command",
    steps: (ns) => [
      { command: "secure_store_read", args: {}, expect: missing("secure_store_read", "namespace") },
      { command: "secure_store_write", args: { namespace: ns("s") }, expect: missing("secure_store_write", "value") },
      {
        command: "secure_store_write",
        args: { namespace: ns("s"), value: 7 },
        expect: notText("secure_store_write", "value"),
      },
      {
        command: "secure_session_write",
        args: { namespace: ns("p"), value: null },
        expect: missing("secure_session_write", "value"),
      },
      {
        command: "secure_session_delete",
        args: { namespace: 7 },
        expect: notText("secure_session_delete", "namespace"),
      },
      { command: "secure_store_read", args: { namespace: ns("s") }, expect: NONE },
      { command: "secure_store_nothing", args: {}, expect: refused("Command secure_store_nothing not found") },
    ],
  },
];
