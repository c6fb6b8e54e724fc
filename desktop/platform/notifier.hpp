// Desktop notifications with optional buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../base/result.hpp"

namespace orv::platform {

struct ToastAction {
  std::string id;     // reported back when the button is used
  std::string label;  // shown on the button as given
};

// The instant-message chime, by its freedesktop sound name.
inline constexpr const char* kInstantMessageSound = "message-new-instant";

// Title and body are shown literally: a backend that feeds a markup language escapes them itself.
struct Toast {
  std::string app_name;      // the program's name as people read it beside the toast
  std::string app_identity;  // the desktop entry the toast belongs to, without ".desktop"
  std::string app_icon;      // an icon name of the desktop's theme, or a file address
  std::string title;
  std::string body;
  std::vector<ToastAction> actions;  // in display order
  bool long_lived = false;           // the system's long display duration
  bool silent = false;
  std::string sound;    // a freedesktop sound name when not silent; empty: the system's default
  bool urgent = false;  // kept on screen until it is seen
};

// Called once per activation; action is empty for a click on the toast's body. May run on any thread.
using ToastActivated = std::function<void(const std::string& action)>;

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Every call adds a new toast; nothing is replaced. A refusal carries the system's text.
  virtual result<void> show(const Toast& toast, ToastActivated on_activated) = 0;
};

}  // namespace orv::platform
