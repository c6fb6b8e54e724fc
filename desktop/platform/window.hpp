// A top-level window holding one web view. No toolkit header leaks through here.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../base/result.hpp"

namespace orv::platform {

struct WindowSpec {
  std::string label;
  std::string title;
  std::string url;            // first document to load
  std::string bridge_origin;  // only top-frame documents of this origin get the shell's bridge
  // The bridge those documents get at document start: a script in the page's own world, and one in the script
  // world of this name, which alone holds the page-to-shell channel.
  std::string bridge_world;
  std::string bridge_page_script;
  std::string bridge_world_script;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool centered = true;
  bool resizable = true;
  bool native_file_drop = false;  // off: drops reach the page as drag events
  bool visible = true;
  std::vector<std::uint8_t> icon_png;
  bool automation = false;  // the web view is the one a WebDriver session controls
};

// What the custom scheme answers for one request.
struct AssetResponse {
  int status = 200;
  std::string mime;
  std::map<std::string, std::string> headers;
  std::string body;
  // Sent gzip-compressed as application/gzip, for the page to inflate: the web view takes a scheme's body in
  // 8 KiB pieces, one loop turn each, so megabytes cross far sooner compressed.
  bool gzip = false;
  // The body is a gzip stream already (compressed ahead, off the main loop): sent as application/gzip as it is.
  bool gzipped = false;
};

class WebWindow;

// One request to the custom scheme, and who made it.
struct SchemeRequest {
  std::string path;
  WebWindow* window = nullptr;  // the asking web view's window, when it is one of this system's
  std::string page_uri;         // the address that web view shows as it asks
};

// quit_requested: the window's own quit key (Ctrl+Q), which ends the program as its tray does.
enum class WindowEventKind { close_requested, quit_requested, focused, blurred, destroyed };

struct WindowEvent {
  WindowEventKind kind;
  bool prevent_default = false;  // a handler sets it to keep the window from closing
};

// Answers a page's bridge message exactly once, with the reply's JSON text.
using Responder = std::function<void(std::string reply_json)>;

// A long text a page sent beside its message (a whole record, for a save), held as the page's engine left it until
// the last holder lets go. Its UTF-8 bytes may be read on any thread, and the first read may convert it.
class PageText {
 public:
  virtual ~PageText() = default;
  virtual std::string_view view() const = 0;
};
using HeldText = std::shared_ptr<const PageText>;

struct WindowHandlers {
  std::function<void(WebWindow&, WindowEvent&)> on_event;
  // message_json is the text the page posted (the envelope alone when a text came beside it); page_uri the address
  // of the document that posted it.
  std::function<void(WebWindow&, const std::string& message_json, HeldText text, const std::string& page_uri,
                     Responder)>
      on_message;
  // Whether the web view may follow a navigation to this address inside itself.
  std::function<bool(const std::string& uri)> allow_navigation;
};

class WebWindow {
 public:
  virtual ~WebWindow() = default;
  virtual const std::string& label() const = 0;
  virtual result<void> show() = 0;
  virtual result<void> hide() = 0;
  virtual result<void> unminimize() = 0;
  virtual result<void> focus() = 0;
  virtual result<void> set_urgent(bool urgent) = 0;
  virtual result<void> set_icon_png(const std::vector<std::uint8_t>& png) = 0;
  // A small image laid over the window's taskbar icon (PNG bytes the caller has already checked); empty removes it.
  virtual result<void> set_overlay_png(const std::vector<std::uint8_t>& png) = 0;
  // The count badge on the application's launcher icon; none removes it.
  virtual result<void> set_badge_count(std::optional<std::int64_t> count) = 0;
  virtual bool visible() const = 0;
  virtual bool minimized() const = 0;
  // Delivers an event to the page's bridge as data (never as script text).
  virtual void deliver_event(const std::string& event, const std::string& payload_json) = 0;
  virtual std::string current_uri() const = 0;
  virtual void reload() = 0;
  // Draws the web view's latest picture and calls `done` once it is on screen (at once where nothing draws).
  virtual void after_next_paint(std::function<void()> done) { done(); }
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Registers the custom scheme that serves the embedded client. Call before the first window.
  virtual result<void> register_scheme(const std::string& scheme,
                                       std::function<AssetResponse(const SchemeRequest&)> serve) = 0;
  virtual result<std::unique_ptr<WebWindow>> create(const WindowSpec& spec, WindowHandlers handlers) = 0;
  // "dark", "light", or none to follow the desktop.
  virtual result<void> set_theme(const std::optional<std::string>& theme) = 0;
};

}  // namespace orv::platform
