// Native toasts for the web client, and what a click on one does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"
#include "lib/installation.hpp"
#include "platform/notifier.hpp"

namespace orv::host {
class App;
}

namespace orv::notify {

struct ToastRequest {
  std::string title;
  std::string body;
  std::optional<std::string> tag;
  std::optional<std::string> answer;
  std::optional<std::string> decline;
  bool urgent = false;  // an urgent batch
};

// Windows PowerShell's application identity: toasts of a program that was never installed show under it.
inline constexpr std::string_view kPowerShellIdentity =
    "{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\WindowsPowerShell\\v1.0\\powershell.exe";

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Windows' rule for the identity toasts show under: PowerShell's for a program run straight from a development
// build folder (the executable's folder ends in <sep>target<sep>debug or <sep>target<sep>release, byte for byte),
// else the configured identifier.
std::string toast_identity(std::string_view exe_folder, std::string_view configured_identifier,
                           char separator = kPathSeparator);

// The toast a request asks for: a call toast when both button labels are given, a plain one otherwise.
platform::Toast make_toast(const ToastRequest& request, install::ToastSender sender);

// The event payload of one activation: {"tag": text or null, "action": text or null}.
json activation_payload(const std::optional<std::string>& tag, const std::optional<std::string>& action);

// Shows one toast. Main thread. A refusal carries the system's text.
result<void> notify_native(host::App& app, const ToastRequest& request);

// One activation of a toast shown with `tag`; `argument` is the button's id, empty for the body. Any thread:
// it only posts onto the event loop, where the window is raised (unless declined) and "notification-open" sent.
void on_toast_activated(host::App& app, const std::optional<std::string>& tag, const std::string& argument);

}  // namespace orv::notify
