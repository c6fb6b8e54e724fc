/*
 * Shows a desktop toast for a page's notify_native request and carries a click on it back to the
 * page. notify_native chooses the sender identity per platform, make_toast shapes the toast, and
 * the notifier's callback runs on_toast_activated. That function posts to the application's loop,
 * which raises the main window and emits the tag and action as an event.
 */
#include "native_notify.hpp"

#include <filesystem>
#include <system_error>

#include "host/app.hpp"
#include "shell.hpp"

namespace orv::notify {

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// A program run from a build's target/debug or target/release folder shows its toasts under
// kPowerShellIdentity; with '\\', a folder ending in \\target\\release matches, while any other
// folder uses the configured identifier.
std::string toast_identity(std::string_view exe_folder, std::string_view configured_identifier, char separator) {
  const std::string sep(1, separator);
  if (ends_with(exe_folder, sep + "target" + sep + "debug") || ends_with(exe_folder, sep + "target" + sep + "release"))
    return std::string(kPowerShellIdentity);
  return std::string(configured_identifier);
}

platform::Toast make_toast(const ToastRequest& request, install::ToastSender sender) {
  platform::Toast toast;
  toast.app_identity = std::move(sender.identity);
  toast.app_icon = std::move(sender.icon);
  toast.title = request.title;
  toast.body = request.body;
  // Urgent work stays on screen until it is seen: a notification server closes an ordinary toast after a few
  // seconds, and urgent work must not vanish unseen. This urgency is this program's decision, not the system's.
  toast.urgent = request.urgent;
  // Only when both button labels are given does the toast become long-lived and silent with two
  // actions; with one or none it plays the instant-message sound.
  if (request.answer && request.decline) {
    toast.long_lived = true;
    toast.silent = true;
    toast.actions = {{"answer", *request.answer}, {"decline", *request.decline}};
  } else {
    toast.sound = platform::kInstantMessageSound;
  }
  return toast;
}

json activation_payload(const std::optional<std::string>& tag, const std::optional<std::string>& action) {
  json payload = json::object();
  // A missing tag or action is an explicit null, not an absent key.
  payload["tag"] = tag ? json(*tag) : json(nullptr);
  payload["action"] = action ? json(*action) : json(nullptr);
  return payload;
}

result<void> notify_native(host::App& app, const ToastRequest& request) {
#ifdef _WIN32
  const auto folder = app.platform().folders.program().parent_path().string();
  auto toast = make_toast(request, {toast_identity(folder, app.config().identity.identifier), {}});
#else
  const auto& folders = app.platform().folders;
  const auto& identifier = app.config().identity.identifier;
  auto toast = make_toast(request, install::toast_sender(folders.program(), identifier, folders.data_home()));
#endif
  toast.app_name = app.config().identity.product_name;
  // The callback owns a copy of the tag; app is captured by reference and must outlive the toast.
  auto tag = request.tag;
  return app.platform().notifier.show(
      toast, [&app, tag](const std::string& argument) { on_toast_activated(app, tag, argument); });
}

void on_toast_activated(host::App& app, const std::optional<std::string>& tag, const std::string& argument) {
  std::optional<std::string> action;
  // An empty argument becomes no action and reaches the page as null.
  if (!argument.empty()) action = argument;
  app.post([&app, tag, action] {
    // Any activation but "decline", a plain one included, raises the main window when it exists.
    if (action != "decline") {
      if (auto* w = shell::get_main_window(app)) shell::show_unminimize_focus(*w);
    }
    // The page gets the compact form with "tag" before "action".
    nlohmann::ordered_json text;
    text["tag"] = tag ? nlohmann::ordered_json(*tag) : nlohmann::ordered_json(nullptr);
    text["action"] = action ? nlohmann::ordered_json(*action) : nlohmann::ordered_json(nullptr);
    // ordered_json keeps tag before action; the replace handler substitutes invalid UTF-8 instead
    // of throwing.
    app.emit_text(contract::kNotificationOpenEvent,
                  text.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  });
}

}  // namespace orv::notify
