// The wire format between the page and the shell.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "../base/json.hpp"
#include "../base/result.hpp"
#include "../platform/window.hpp"

namespace orv::host {

// An argument's text that came beside the envelope, not yet read: the thread that runs the command converts and
// checks it, so a record never crosses the main loop.
struct PendingText {
  std::string member;
  platform::HeldText text;
};

struct BridgeCall {
  std::string command;  // "plugin:<name>|<cmd>" or a bare name of the program's own commands
  json args = json::object();
  std::shared_ptr<const PendingText> pending =
      nullptr;  // the argument named in the envelope's `tail`, held as null in args
};

// How deep arrays and objects may nest in one message; the client's own messages stay within a few levels.
inline constexpr std::size_t kMaxBridgeDepth = 64;

// Parses {"cmd": text, "args": object?}. Anything else is refused, never dropped, and so is a message nested
// deeper than kMaxBridgeDepth. One long text argument (a whole record, for a save) may travel unescaped after the
// envelope, as replies do: {"cmd":…,"args":{…,"<member>":null},"tail":"<member>"}, a line feed, then its text.
result<BridgeCall> parse_bridge_message(std::string_view text);

// The same envelope with the text of its `tail` member held beside it: the envelope is read here, the text is left
// for take_pending.
result<BridgeCall> parse_bridge_message(std::string_view envelope, platform::HeldText tail);

// Puts a pending argument's text in its place in `args` once it proves well-formed UTF-8, refused as an
// unreadable request otherwise; with nothing pending, changes nothing.
result<void> take_pending(json& args, const std::shared_ptr<const PendingText>& pending);

// {"ok":true,"value":…} or {"ok":false,"error":"…"}: replies are data, never script.
// One long text member of an answer object (a stored record) travels unescaped after the envelope instead:
// {"ok":true,"tail":"<member>","value":{…,"<member>":null}}, a line feed, then the member's text. The envelope
// itself never holds a raw line feed. Escaping megabytes here and reading them back in the page would be most
// of a large read's cost.
std::string reply_envelope(const result<json>& answer);

// Keeps a long text aside and gives the token it is served under, or none to leave it to the envelope.
using KeepText = std::function<std::optional<std::string>(std::string&& text)>;

// The same reply with the long member kept aside instead of following the envelope:
// {"ok":true,"fetch":"<member>","token":"<token>","value":{…,"<member>":null}}; the page fetches the text from
// the app scheme's reply path. When nothing keeps it, the member follows the envelope as above.
std::string reply_envelope(result<json> answer, const KeepText& keep);

// Members shorter than this stay inside the envelope.
inline constexpr std::size_t kReplyTailMinBytes = 64 * 1024;

// Splits "plugin:<name>|<cmd>"; nullopt for a bare name.
std::optional<std::pair<std::string, std::string>> split_plugin_command(const std::string& command);

// The script world that alone holds the page-to-shell channel.
inline constexpr const char* kBridgeWorld = "orvanet-bridge";

// The scripts injected at document start into the embedded client's top frame only, handed to each window in its
// spec: the page's invoke/listen/emit and link handling, in the page's world; and the relay to the channel, in the
// bridge world. Built from web/src/shell/bootstrap into the generated bridge_scripts.cpp.
std::string_view bridge_script();
std::string_view bridge_world_script();

}  // namespace orv::host
