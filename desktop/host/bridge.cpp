#include "bridge.hpp"

#include <cstring>

#include "../base/utf8.hpp"

namespace orv::host {

namespace {

constexpr char kUnreadable[] = "The shell could not read this request.";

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

// The member that may travel after the envelope: long, well-formed UTF-8 (the escaped form would replace bad
// bytes) and free of NUL bytes (the channel takes C strings).
const std::string* tail_member(const json& value, std::string& name) {
  if (!value.is_object()) return nullptr;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!it.value().is_string()) continue;
    const auto& text = it.value().get_ref<const std::string&>();
    if (text.size() < kReplyTailMinBytes || std::memchr(text.data(), '\0', text.size()) != nullptr ||
        !utf8::valid(text) || !utf8::valid(it.key()))
      continue;
    name = it.key();
    return &text;
  }
  return nullptr;
}

// The envelope's command and arguments; `msg` is a parsed object.
result<BridgeCall> read_envelope(json& msg) {
  auto cmd = msg.find("cmd");
  if (cmd == msg.end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty()) return fail(kUnreadable);
  BridgeCall call{cmd->get<std::string>(), json::object(), nullptr};
  if (auto args = msg.find("args"); args != msg.end() && !args->is_null()) {
    if (!args->is_object()) return fail("invalid args for command `" + call.command + "`: expected an object");
    call.args = std::move(*args);
  }
  return call;
}

// The member the envelope names in `tail`, which its arguments must hold as null: the text fills a place the page
// left, never adds or replaces one.
std::optional<std::string> tail_place(const json& msg, const json& args) {
  auto named = msg.find("tail");
  if (named == msg.end() || !named->is_string()) return std::nullopt;
  const auto& name = named->get_ref<const std::string&>();
  auto member = args.find(name);
  if (member == args.end() || !member->is_null()) return std::nullopt;
  return name;
}

}  // namespace

result<BridgeCall> parse_bridge_message(std::string_view text) {
  // An envelope naming in `tail` the argument whose text follows it, after the first line feed; a message whose
  // first line is no such envelope is read whole.
  std::string_view tail_text;
  std::optional<std::string> tail;
  json msg;
  if (auto cut = text.find('\n'); cut != std::string_view::npos) {
    std::string_view head = text.substr(0, cut);
    if (!nested_deeper_than(head, kMaxBridgeDepth)) {
      msg = json::parse(head, nullptr, false);
      if (!msg.is_discarded() && msg.is_object()) {
        if (auto named = msg.find("tail"); named != msg.end() && named->is_string()) {
          tail = named->get<std::string>();
          tail_text = text.substr(cut + 1);
        }
      }
    }
    if (!tail) msg = json();
  }
  if (!tail) {
    // Checked before parsing: copying, printing or comparing a tree recurses once per level.
    if (nested_deeper_than(text, kMaxBridgeDepth)) return fail("This request is nested too deeply for the shell.");
    msg = json::parse(text, nullptr, false);
  }
  if (msg.is_discarded() || !msg.is_object()) return fail(kUnreadable);
  auto call = read_envelope(msg);
  if (!call) return call;
  if (tail) {
    if (!tail_place(msg, call->args)) return fail(kUnreadable);
    // The text skipped the parser, which is what refuses broken UTF-8 in a whole message.
    if (!utf8::valid(tail_text)) return fail(kUnreadable);
    call->args[*tail] = std::string(tail_text);
  }
  return call;
}

result<BridgeCall> parse_bridge_message(std::string_view envelope, platform::HeldText tail) {
  // Only an envelope that names its tail, on one line, comes with bytes.
  if (!tail || envelope.find('\n') != std::string_view::npos || nested_deeper_than(envelope, kMaxBridgeDepth))
    return fail(kUnreadable);
  json msg = json::parse(envelope, nullptr, false);
  if (msg.is_discarded() || !msg.is_object()) return fail(kUnreadable);
  auto call = read_envelope(msg);
  if (!call) return call;
  auto place = tail_place(msg, call->args);
  if (!place) return fail(kUnreadable);
  call->pending = std::make_shared<const PendingText>(PendingText{std::move(*place), std::move(tail)});
  return call;
}

result<void> take_pending(json& args, const std::shared_ptr<const PendingText>& pending) {
  if (!pending) return {};
  const std::string_view text = pending->text->view();
  auto member = args.find(pending->member);
  if (member == args.end() || !member->is_null() || !utf8::valid(text)) return fail(kUnreadable);
  *member = std::string(text);
  return {};
}

std::string reply_envelope(const result<json>& answer) {
  json env;
  if (answer.ok()) {
    env["ok"] = true;
    std::string name;
    if (const std::string* tail = tail_member(answer.value(), name)) {
      json value = json::object();
      for (auto it = answer.value().begin(); it != answer.value().end(); ++it)
        value[it.key()] = it.key() == name ? json(nullptr) : it.value();
      env["value"] = std::move(value);
      env["tail"] = name;
      std::string text = env.dump(-1, ' ', false, json::error_handler_t::replace);
      text.reserve(text.size() + 1 + tail->size());
      text += '\n';
      text += *tail;
      return text;
    }
    env["value"] = answer.value();
  } else {
    env["ok"] = false;
    env["error"] = answer.message();
  }
  return env.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string reply_envelope(result<json> answer, const KeepText& keep) {
  std::string name;
  if (!keep || !answer.ok() || tail_member(answer.value(), name) == nullptr) return reply_envelope(answer);
  json& member = answer.value()[name];
  auto token = keep(std::move(member.get_ref<std::string&>()));
  if (!token) return reply_envelope(answer);
  member = nullptr;
  json env;
  env["ok"] = true;
  env["fetch"] = std::move(name);
  env["token"] = std::move(*token);
  env["value"] = std::move(answer.value());
  return env.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::pair<std::string, std::string>> split_plugin_command(const std::string& command) {
  if (!command.starts_with("plugin:")) return std::nullopt;
  auto bar = command.find('|');
  if (bar == std::string::npos || bar == 7 || bar + 1 == command.size()) return std::pair<std::string, std::string>{};
  return std::pair{command.substr(7, bar - 7), command.substr(bar + 1)};
}

}  // namespace orv::host
