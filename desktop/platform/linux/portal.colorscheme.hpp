// The desktop's light or dark preference, followed while the program runs: the settings portal's color-scheme
// (GNOME, KDE and the other desktops that run xdg-desktop-portal), else GNOME's own setting where its schema is
// installed. Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace orv::platform::linux_ {

class ColorSchemeWatch {
 public:
  ColorSchemeWatch();
  ~ColorSchemeWatch();
  ColorSchemeWatch(const ColorSchemeWatch&) = delete;
  ColorSchemeWatch& operator=(const ColorSchemeWatch&) = delete;

  // Reads the preference and starts following it; `changed` hears every later change. Once is enough.
  void start(std::function<void(bool dark)> changed);
  bool dark() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv::platform::linux_
