// The tray icon as a StatusNotifierItem through ayatana-appindicator.
#pragma once

#include <memory>
#include <string>

#include "../tray.hpp"

namespace orv::platform {

// Makes the private folder the tray's icon file is written into, for the tray host to read; empty on failure,
// with the system's reason in error.
std::string make_tray_icon_folder(std::string& error);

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
