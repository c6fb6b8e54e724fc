#include <gtk/gtk.h>

#include "appindicator.tray.hpp"
#include "gio.desktop.hpp"
#include "libnotify.notifier.hpp"
#include "libsecret.vault.hpp"
#include "linux.hpp"
#include "wkg.webwindow.hpp"
#include "x11.shortcut.hpp"

namespace orv::platform::linux_ {

namespace {

class Real : public LinuxPlatform {
 public:
  explicit Real(bool automation)
      : windows(folders.data_home() / "com.orvanet.app", folders.cache_home() / "com.orvanet.app", automation),
        links(folders.data_home()) {}
  Platform platform() override {
    return Platform{windows, browser, folders, instance, notifier, tray, shortcut, vault, links};
  }

  XdgFolders folders;
  WkgWindowSystem windows;
  GioBrowser browser;
  GioInstanceLock instance;
  LibnotifyNotifier notifier;
  AppIndicatorTray tray;
  X11Shortcut shortcut;
  LibsecretVault vault;
  XdgSchemeRegistry links;
};

}  // namespace

std::unique_ptr<LinuxPlatform> make_platform(bool automation) { return std::make_unique<Real>(automation); }

}  // namespace orv::platform::linux_
