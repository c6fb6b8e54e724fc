// The light or dark preference the desktop states, followed while the program runs: the settings portal's
// color-scheme (GNOME, KDE and the other desktops that run xdg-desktop-portal), else GNOME's own setting where its
// schema is installed. Either may state none ("no preference", "default"), as on a plain window manager or XFCE,
// whose preference is then GTK's own setting. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace orv::platform::linux_ {

class ColorSchemeWatch {
 public:
  ColorSchemeWatch();
  ~ColorSchemeWatch();
  ColorSchemeWatch(const ColorSchemeWatch&) = delete;
  ColorSchemeWatch& operator=(const ColorSchemeWatch&) = delete;

  // Reads the preference and starts following it; `changed` hears every later change. Once is enough.
  void start(std::function<void(std::optional<bool> dark)> changed);
  // Dark or light as stated; nullopt where the desktop states no preference.
  std::optional<bool> dark() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv::platform::linux_
