/*
 * Test doubles for windows, the window system, the browser and the instance lock that record
 * requests instead of performing them. Each window request is added to the shared RequestLog as
 * "label:request" before the injected failure flag is checked, and state such as visibility
 * changes only when the request succeeds. Page messages and window events go straight into the
 * handlers the window was created with. fetch serves paths through whatever function
 * register_scheme stored. The window system keeps pointers to the windows it created so find can
 * look them up by label.
 */
#include "memory.hpp"

namespace orv::platform::memory {

// spec_ is declared before uri_ and visible_, so it is already filled when they read the spec's
// URL and visible flag.
MemoryWindow::MemoryWindow(WindowSpec spec, WindowHandlers handlers, RequestLog& log)
    : spec_(std::move(spec)), handlers_(std::move(handlers)), log_(log), uri_(spec_.url), visible_(spec_.visible) {}

// Logging comes before the fail_ check, so a failed show still logs "main:show" and returns
// "window request failed: show".
result<void> MemoryWindow::request(const char* what) {
  log_.add(spec_.label + ":" + what);
  if (fail_) return fail(std::string("window request failed: ") + what);
  return {};
}

result<void> MemoryWindow::show() {
  auto r = request("show");
  if (r) visible_ = true;
  return r;
}

result<void> MemoryWindow::hide() {
  auto r = request("hide");
  if (r) visible_ = false;
  return r;
}

result<void> MemoryWindow::unminimize() {
  auto r = request("unminimize");
  if (r) minimized_ = false;
  return r;
}

result<void> MemoryWindow::focus() { return request("focus"); }

// The log entry names the new state: "urgent" or "not-urgent".
result<void> MemoryWindow::set_urgent(bool u) {
  auto r = request(u ? "urgent" : "not-urgent");
  if (r) urgent = u;
  return r;
}

result<void> MemoryWindow::set_icon_png(const std::vector<std::uint8_t>&) { return request("icon"); }

// An empty PNG means no overlay and is logged as "no-overlay".
result<void> MemoryWindow::set_overlay_png(const std::vector<std::uint8_t>& png) {
  auto r = request(png.empty() ? "no-overlay" : "overlay");
  if (r) overlay_png = png;
  return r;
}

result<void> MemoryWindow::set_badge_count(std::optional<std::int64_t> count) {
  auto r = request(count ? "badge" : "no-badge");
  if (r) badge_count = count;
  return r;
}

void MemoryWindow::deliver_event(const std::string& event, const std::string& payload_json) {
  delivered.emplace_back(event, payload_json);
}

// Without an on_message handler, the message and its reply callback are dropped.
void MemoryWindow::post_from_page(const std::string& message, std::function<void(std::string)> on_reply) {
  if (handlers_.on_message) handlers_.on_message(*this, message, nullptr, uri_, std::move(on_reply));
}

void MemoryWindow::post_from_page(const std::string& envelope, HeldText text,
                                  std::function<void(std::string)> on_reply) {
  if (handlers_.on_message) handlers_.on_message(*this, envelope, std::move(text), uri_, std::move(on_reply));
}

// Returns the event as it stands after the handler ran.
WindowEvent MemoryWindow::fire(WindowEventKind kind) {
  WindowEvent ev{kind};
  if (handlers_.on_event) handlers_.on_event(*this, ev);
  return ev;
}

result<void> MemoryWindowSystem::register_scheme(const std::string& s,
                                                 std::function<AssetResponse(const SchemeRequest&)> serve) {
  scheme = s;
  serve_ = std::move(serve);
  return {};
}

// windows_ keeps a non-owning pointer while ownership goes to the caller, so find is only valid
// while that window still exists.
result<std::unique_ptr<WebWindow>> MemoryWindowSystem::create(const WindowSpec& spec, WindowHandlers handlers) {
  if (fail_create) return fail("window could not be created");
  auto w = std::make_unique<MemoryWindow>(spec, std::move(handlers), log);
  windows_.push_back(w.get());
  log.add(spec.label + ":create");
  return std::unique_ptr<WebWindow>(std::move(w));
}

// Without a registered scheme this answers 404 "no scheme" instead of failing; the request carries
// no window and an empty address.
AssetResponse MemoryWindowSystem::fetch(const std::string& path) const {
  if (!serve_) return AssetResponse{404, "text/plain", {}, "no scheme"};
  return serve_(SchemeRequest{path, nullptr, {}});
}

AssetResponse MemoryWindowSystem::fetch(const std::string& path, MemoryWindow& from) const {
  if (!serve_) return AssetResponse{404, "text/plain", {}, "no scheme"};
  return serve_(SchemeRequest{path, &from, from.current_uri()});
}

// The first match wins when labels repeat.
MemoryWindow* MemoryWindowSystem::find(const std::string& label) const {
  for (auto* w : windows_)
    if (w->label() == label) return w;
  return nullptr;
}

result<void> MemoryBrowser::open(const std::string& url) {
  if (fail_with) return fail(*fail_with);
  opened.push_back(url);
  return {};
}

// The name is recorded even as secondary; a secondary keeps no callback, so second_launch then
// does nothing.
result<InstanceRole> MemoryInstanceLock::acquire(const std::string& n, const std::vector<std::string>&,
                                                 SecondLaunch on_second_launch) {
  name = n;
  if (secondary) return InstanceRole::secondary;
  on_second_ = std::move(on_second_launch);
  return InstanceRole::primary;
}

void MemoryInstanceLock::second_launch(std::vector<std::string> argv, std::filesystem::path cwd) {
  if (on_second_) on_second_(std::move(argv), std::move(cwd));
}

}  // namespace orv::platform::memory
