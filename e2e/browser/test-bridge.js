// A stand-in for the desktop shell's bridge, injected before any page script so the web client runs in Chromium as
// it would inside the shell. It defines window.__ORVANET_IPC__ (invoke, listen, emit) with the shell's eight
// commands and the plug-in commands the client uses, and window.__ORVANET_TEST__ for the test to script answers,
// refusals and shell events and to read what the page asked.
//
// Options come from window.__ORVANET_TEST_BRIDGE_OPTIONS__ when an earlier init script set it:
//   windowLabel  the calling window's label (default "main")
//   answers      { command: value } answered instead of the emulation, every time
//   refusals     { command: sentence } refused with that sentence, every time
//   currentLink  the deep link a launch carried (plug-in deep-link, get_current)
//   limits       the shell's size limits from the boundary table (inject-bridge.ts passes them)
// Stored records and sessions live in the tab's session storage, so they survive reloads like the shell's files.
(() => {
  "use strict";
  const options = window.__ORVANET_TEST_BRIDGE_OPTIONS__ || {};
  const STORE_KEY = "__orvanet_test_bridge__";
  const windowLabel = options.windowLabel || "main";

  const clone = (value) => (value === undefined ? undefined : JSON.parse(JSON.stringify(value)));
  const persisted = () => {
    try {
      return JSON.parse(sessionStorage.getItem(STORE_KEY) || "null") || { stores: {}, sessions: {}, log: [] };
    } catch {
      return { stores: {}, sessions: {}, log: [] };
    }
  };
  const state = persisted();
  const save = () => sessionStorage.setItem(STORE_KEY, JSON.stringify(state));

  const answers = new Map(Object.entries(options.answers || {}).map(([c, v]) => [c, { kind: "value", value: v }]));
  for (const [c, s] of Object.entries(options.refusals || {})) answers.set(c, { kind: "refuse", sentence: s });
  const onceAnswers = new Map(); // command -> queue of one-shot answers, used before the standing ones
  const listeners = new Map(); // event -> Set of handlers
  const calls = [];
  const emitted = [];
  const pending = []; // resolvers of calls told to hang

  class Refusal {
    constructor(sentence) {
      this.sentence = sentence;
    }
  }
  const refuse = (sentence) => {
    throw new Refusal(sentence);
  };

  // The host's own rejections, worded as the shell words them.
  const missing = (command, key) =>
    refuse(`invalid args \`${key}\` for command \`${command}\`: command ${command} missing required key ${key}`);
  const text = (args, command, key) => {
    const v = args == null ? undefined : args[key];
    if (v === undefined || v === null) missing(command, key);
    if (typeof v !== "string") refuse(`invalid args \`${key}\` for command \`${command}\`: expected a string`);
    return v;
  };
  const optionalText = (args, command, key) => {
    const v = args == null ? undefined : args[key];
    if (v === undefined || v === null) return null;
    if (typeof v !== "string")
      refuse(`invalid args \`${key}\` for command \`${command}\`: expected a string or null`);
    return v;
  };
  const mainOnly = (sentence) => {
    if (windowLabel !== "main") refuse(sentence);
  };
  const STORAGE_WINDOW = "Secure storage is available only to the main application window.";

  // The storage bodies' own checks, in the shell's order: a record's shape and a session's size before the namespace.
  const limits = options.limits || {};
  const bytes = (s) => new TextEncoder().encode(s).length;
  const over = (s, limit) => limit !== undefined && bytes(s) > limit;
  const namespaceOf = (ns) => {
    if (ns === "" || over(ns, limits.namespaceMaxBytes)) refuse("Invalid storage namespace.");
  };
  const wholeRecord = (value) => {
    if (over(value, limits.storeTextMaxBytes)) refuse("The local store exceeds its size limit.");
    let record;
    try {
      record = JSON.parse(value);
    } catch {
      refuse("The local store is not valid JSON.");
    }
    const whole =
      typeof record === "object" && record !== null && !Array.isArray(record) && Number.isInteger(record.version) &&
      ["items", "events", "people", "areas", "pending"].every((list) => Array.isArray(record[list]));
    if (!whole) refuse("The local store is incomplete. Previous data was preserved.");
  };
  const sessionText = (value) => {
    if (over(value, limits.sessionValueMaxBytes)) refuse("The session is too large for the OS credential vault.");
  };

  const own = {
    open_website(args) {
      const url = text(args, "open_website", "url");
      mainOnly("Website links are available only in the main application window.");
      let parsed;
      try {
        parsed = new URL(url);
      } catch {
        refuse("Choose a public http or https website link.");
      }
      if (!/^https?:$/.test(parsed.protocol) || parsed.username || parsed.password || parsed.port)
        refuse("Choose a public http or https website link.");
      state.log.push({ opened: parsed.href });
      save();
      return null;
    },
    notify_native(args) {
      const toast = {
        title: text(args, "notify_native", "title"),
        body: text(args, "notify_native", "body"),
        tag: optionalText(args, "notify_native", "tag"),
        answer: optionalText(args, "notify_native", "answer"),
        decline: optionalText(args, "notify_native", "decline"),
      };
      toasts.push(toast);
      return null;
    },
    secure_store_read(args) {
      const ns = text(args, "secure_store_read", "namespace");
      mainOnly(STORAGE_WINDOW);
      namespaceOf(ns);
      return { value: ns in state.stores ? state.stores[ns] : null, recovered: false };
    },
    secure_store_write(args) {
      const ns = text(args, "secure_store_write", "namespace");
      const value = text(args, "secure_store_write", "value");
      mainOnly(STORAGE_WINDOW);
      wholeRecord(value);
      namespaceOf(ns);
      state.stores[ns] = value;
      save();
      return null;
    },
    secure_store_clear(args) {
      const ns = text(args, "secure_store_clear", "namespace");
      mainOnly(STORAGE_WINDOW);
      namespaceOf(ns);
      delete state.stores[ns];
      save();
      return null;
    },
    secure_session_read(args) {
      const ns = text(args, "secure_session_read", "namespace");
      mainOnly(STORAGE_WINDOW);
      namespaceOf(ns);
      return ns in state.sessions ? state.sessions[ns] : null;
    },
    secure_session_write(args) {
      const ns = text(args, "secure_session_write", "namespace");
      const value = text(args, "secure_session_write", "value");
      mainOnly(STORAGE_WINDOW);
      sessionText(value);
      namespaceOf(ns);
      state.sessions[ns] = value;
      save();
      return null;
    },
    secure_session_delete(args) {
      const ns = text(args, "secure_session_delete", "namespace");
      mainOnly(STORAGE_WINDOW);
      namespaceOf(ns);
      delete state.sessions[ns];
      save();
      return null;
    },
  };

  // Plug-in commands with the answers the shell gives on this desktop; anything else is refused as unknown.
  const plugins = {
    "plugin:notification|is_permission_granted": () => true,
    "plugin:notification|request_permission": () => "granted",
    "plugin:notification|notify": (args) => {
      const o = (args && args.options) || args || {};
      fallbackNotifications.push({ title: o.title, body: o.body, sound: o.sound ?? null });
      return null;
    },
    // The system browser: recorded with the websites opened.
    "plugin:opener|open_url": (args) => {
      state.log.push({ opened: text(args, "plugin:opener|open_url", "url") });
      save();
      return null;
    },
    "plugin:deep-link|get_current": () => (options.currentLink ? [options.currentLink] : null),
  };

  const toasts = [];
  const fallbackNotifications = [];

  function answerFor(command, args) {
    const queued = onceAnswers.get(command);
    const scripted = queued && queued.length ? queued.shift() : answers.get(command);
    if (scripted) {
      if (scripted.kind === "refuse") refuse(scripted.sentence);
      if (scripted.kind === "hang") return new Promise((resolve) => pending.push({ command, resolve }));
      if (scripted.kind === "value") return clone(scripted.value);
    }
    if (Object.prototype.hasOwnProperty.call(own, command)) return own[command](args);
    if (Object.prototype.hasOwnProperty.call(plugins, command)) return plugins[command](args);
    refuse(`Command ${command} not found`);
  }

  const bridge = {
    invoke(command, args) {
      const sent = clone(args === undefined ? {} : args);
      calls.push({ command, args: sent });
      return new Promise((resolve, reject) => {
        // Answers cross the channel: never in the same turn as the call.
        setTimeout(async () => {
          try {
            resolve(clone(await answerFor(command, sent)));
          } catch (e) {
            reject(e instanceof Refusal ? e.sentence : String(e));
          }
        }, 0);
      });
    },
    listen(event, handler) {
      const set = listeners.get(event) || new Set();
      const entry = (payload) => handler({ event, payload });
      set.add(entry);
      listeners.set(event, set);
      return Promise.resolve(() => set.delete(entry));
    },
    emit(event, payload) {
      emitted.push({ event, payload: clone(payload) ?? null });
      return Promise.resolve();
    },
  };

  Object.defineProperty(window, "__ORVANET_IPC__", { value: Object.freeze(bridge), configurable: false });

  window.__ORVANET_TEST__ = {
    // Standing answer or refusal for a command; `once` puts one in front of the standing ones.
    answer(command, value, once = false) {
      const a = { kind: "value", value: clone(value) };
      once ? queue(command, a) : answers.set(command, a);
    },
    refuse(command, sentence, once = false) {
      const a = { kind: "refuse", sentence };
      once ? queue(command, a) : answers.set(command, a);
    },
    // The next call of the command waits until release(command, value).
    hang(command) {
      queue(command, { kind: "hang" });
    },
    release(command, value = null) {
      const i = pending.findIndex((p) => p.command === command);
      if (i >= 0) pending.splice(i, 1)[0].resolve(clone(value));
      return i >= 0;
    },
    restore(command) {
      answers.delete(command);
      onceAnswers.delete(command);
    },
    // The shell sends an event to the page; returns how many listeners heard it.
    send(event, payload = null) {
      const set = listeners.get(event);
      if (!set) return 0;
      for (const l of [...set]) l(clone(payload));
      return set.size;
    },
    listening(event) {
      return listeners.has(event) ? listeners.get(event).size : 0;
    },
    calls: () => clone(calls),
    emitted: () => clone(emitted),
    toasts: () => clone(toasts),
    fallbackNotifications: () => clone(fallbackNotifications),
    opened: () => state.log.filter((e) => e.opened).map((e) => e.opened),
    stores: () => clone(state.stores),
    sessions: () => clone(state.sessions),
    setStore(namespace, value) {
      value === null ? delete state.stores[namespace] : (state.stores[namespace] = value);
      save();
    },
    setSession(namespace, value) {
      value === null ? delete state.sessions[namespace] : (state.sessions[namespace] = value);
      save();
    },
  };

  function queue(command, a) {
    const q = onceAnswers.get(command) || [];
    q.push(a);
    onceAnswers.set(command, q);
  }
})();
