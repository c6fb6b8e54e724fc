// The tray icon as a StatusNotifierItem through ayatana-appindicator.
#pragma once

#include <memory>
#include <string>

#include "../tray.hpp"

namespace orv::platform {

// Main thread (GTK). Which click opens the menu is decided by the tray host: a StatusNotifierItem with a menu
// cannot ask for the menu on right click only, so a host may show it on a left click too.
class AppIndicatorTray : public Tray {
 public:
  AppIndicatorTray();
  ~AppIndicatorTray() override;
  AppIndicatorTray(const AppIndicatorTray&) = delete;
  AppIndicatorTray& operator=(const AppIndicatorTray&) = delete;

  result<void> build(TraySpec spec) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace orv::platform
