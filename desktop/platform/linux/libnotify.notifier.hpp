// Toasts through the freedesktop notification server (libnotify).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "../notifier.hpp"

namespace orv::platform {

// The body as sent: the server reads markup in it only when it advertises "body-markup".
std::string notification_body(std::string_view body, bool server_takes_markup);

// How long a long-lived toast stays, in milliseconds.
inline constexpr int kLongLivedTimeoutMs = 25000;

struct ShownToast;

// Main thread (the GLib main loop delivers the activations).
class LibnotifyNotifier : public Notifier {
 public:
  LibnotifyNotifier();
  ~LibnotifyNotifier() override;
  result<void> show(const Toast& toast, ToastActivated on_activated) override;

 private:
  result<void> ensure_init(const std::string& identity);
  void forget(unsigned long key);

  bool initialised_ = false;
  std::optional<bool> body_markup_;
  std::map<unsigned long, std::unique_ptr<ShownToast>> shown_;  // alive until the server closes them
  unsigned long next_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orv::platform
