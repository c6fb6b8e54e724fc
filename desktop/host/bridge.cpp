#include "bridge.hpp"

namespace orv::host {

namespace {

// Arrays and objects open deeper than the limit anywhere in the text (strings are skipped).
bool nested_deeper_than(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

result<BridgeCall> parse_bridge_message(std::string_view text) {
  // Checked before parsing: copying, printing or comparing a tree recurses once per level.
  if (nested_deeper_than(text, kMaxBridgeDepth)) return fail("This request is nested too deeply for the shell.");
  json msg = json::parse(text, nullptr, false);
  if (msg.is_discarded() || !msg.is_object()) return fail("The shell could not read this request.");
  auto cmd = msg.find("cmd");
  if (cmd == msg.end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty())
    return fail("The shell could not read this request.");
  BridgeCall call{cmd->get<std::string>(), json::object()};
  if (auto args = msg.find("args"); args != msg.end() && !args->is_null()) {
    if (!args->is_object()) return fail("invalid args for command `" + call.command + "`: expected an object");
    call.args = std::move(*args);
  }
  return call;
}

std::string reply_envelope(const result<json>& answer) {
  json env;
  if (answer.ok()) {
    env["ok"] = true;
    env["value"] = answer.value();
  } else {
    env["ok"] = false;
    env["error"] = answer.message();
  }
  return env.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::pair<std::string, std::string>> split_plugin_command(const std::string& command) {
  if (!command.starts_with("plugin:")) return std::nullopt;
  auto bar = command.find('|');
  if (bar == std::string::npos || bar == 7 || bar + 1 == command.size()) return std::pair<std::string, std::string>{};
  return std::pair{command.substr(7, bar - 7), command.substr(bar + 1)};
}

// Page side, in the page's own script world: invoke/listen/emit, talking to the bridge world through events on the
// document. Calls made before the bridge world has answered the greeting wait for it.
std::string_view bridge_script() {
  static constexpr std::string_view script = R"JS((() => {
  "use strict";
  if (window.__ORVANET_IPC__) return;
  const doc = document;
  const pending = new Map();
  const queued = [];
  const handlers = new Map();
  let next = 1;
  let ready = false;
  const send = (id, message) =>
    doc.dispatchEvent(new CustomEvent("orvanet-bridge:call", { detail: JSON.stringify({ id, message }) }));
  doc.addEventListener("orvanet-bridge:ready", () => {
    if (ready) return;
    ready = true;
    for (const [id, message] of queued.splice(0)) send(id, message);
  });
  doc.addEventListener("orvanet-bridge:reply", (e) => {
    let answer;
    try { answer = JSON.parse(e.detail); } catch (_) { return; }
    const waiting = pending.get(answer.id);
    if (!waiting) return;
    pending.delete(answer.id);
    let reply;
    try { reply = JSON.parse(answer.text); } catch (_) { waiting.reject("The shell sent an answer that could not be read."); return; }
    if (reply.ok) waiting.resolve(reply.value);
    else waiting.reject(String(reply.error));
  });
  const invoke = (cmd, args) => new Promise((resolve, reject) => {
    const message = JSON.stringify({ cmd, args: args === undefined ? {} : args });
    const id = next++;
    pending.set(id, { resolve, reject });
    if (ready) send(id, message);
    else queued.push([id, message]);
  });
  const listen = async (event, handler) => {
    let set = handlers.get(event);
    if (!set) {
      set = new Set();
      handlers.set(event, set);
      await invoke("plugin:event|listen", { event });
    }
    set.add(handler);
    return () => {
      const current = handlers.get(event);
      if (!current || !current.delete(handler) || current.size > 0) return;
      handlers.delete(event);
      invoke("plugin:event|unlisten", { event }).catch(() => {});
    };
  };
  const emit = (event, payload) =>
    invoke("plugin:event|emit", { event, payload: payload === undefined ? null : payload }).then(() => undefined);
  const dispatch = (event, payloadText) => {
    const set = handlers.get(event);
    if (!set) return;
    let payload = null;
    try { payload = JSON.parse(payloadText); } catch (_) { return; }
    for (const h of [...set]) { try { h({ event, payload }); } catch (e) { setTimeout(() => { throw e; }); } }
  };
  doc.addEventListener("orvanet-bridge:event", (e) => {
    let delivered;
    try { delivered = JSON.parse(e.detail); } catch (_) { return; }
    dispatch(String(delivered.e), String(delivered.p));
  });
  Object.defineProperty(window, "__ORVANET_IPC__", {
    value: Object.freeze({ invoke, listen, emit, dispatch }),
    writable: false, configurable: false, enumerable: false,
  });
  // Links meant for a new window (or Ctrl/Shift clicks) leave the web view through the opener.
  window.addEventListener("click", (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.altKey || e.metaKey) return;
    const path = e.composedPath ? e.composedPath() : [];
    const link = path.find((n) => n instanceof HTMLAnchorElement || n instanceof SVGAElement);
    if (!link) return;
    const raw = link instanceof SVGAElement ? link.href.baseVal : link.href;
    if (!raw) return;
    let url;
    try { url = new URL(raw, document.baseURI); } catch (_) { return; }
    const target = link instanceof SVGAElement ? link.getAttribute("target") : link.target;
    if (target !== "_blank" && !e.ctrlKey && !e.shiftKey) return;
    if (!["http:", "https:", "mailto:", "tel:"].includes(url.protocol)) return;
    e.preventDefault();
    invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });
  doc.dispatchEvent(new CustomEvent("orvanet-bridge:hello"));
})();)JS";
  return script;
}

// Bridge side, in the bridge's own script world, the only world that holds the message channel: it passes the
// page's calls to the shell and the shell's events to the page. Pages of any other world or frame never see it.
std::string_view bridge_world_script() {
  static constexpr std::string_view script = R"JS((() => {
  "use strict";
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.orvanet;
  if (!channel || window.__orvanetRelay) return;
  const doc = document;
  const fire = (name, detail) => doc.dispatchEvent(new CustomEvent(name, { detail }));
  const answer = (id, text) => fire("orvanet-bridge:reply", JSON.stringify({ id, text }));
  doc.addEventListener("orvanet-bridge:call", (e) => {
    let call;
    try { call = JSON.parse(e.detail); } catch (_) { return; }
    if (!call || typeof call.message !== "string") return;
    channel.postMessage(call.message).then(
      (text) => answer(call.id, String(text)),
      (err) => answer(call.id, JSON.stringify({ ok: false, error: String((err && err.message) || err) })));
  });
  doc.addEventListener("orvanet-bridge:hello", () => fire("orvanet-bridge:ready", null));
  Object.defineProperty(window, "__orvanetRelay", {
    value: (event, payload) => fire("orvanet-bridge:event", JSON.stringify({ e: event, p: payload })),
    writable: false, configurable: false, enumerable: false,
  });
  fire("orvanet-bridge:ready", null);
})();)JS";
  return script;
}

}  // namespace orv::host
