#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>

#include "appindicator.tray.hpp"
#include "gio.desktop.hpp"
#include "libnotify.notifier.hpp"
#include "libsecret.vault.hpp"
#include "linux.hpp"
#include "wkg.webwindow.hpp"
#include "x11.shortcut.hpp"

namespace orv::platform::linux_ {

namespace {

// How long a vault call may wait for the keyring's unlock prompt. ORVANET_VAULT_WAIT_MS shortens it for tests of a
// locked keyring; only whole milliseconds from 1 to the default are taken.
std::chrono::milliseconds vault_wait() {
  const char* given = std::getenv("ORVANET_VAULT_WAIT_MS");
  if (!given || !*given) return LibsecretVault::kDefaultWait;
  char* end = nullptr;
  const long long ms = std::strtoll(given, &end, 10);
  if (*end != '\0' || ms < 1 || ms > LibsecretVault::kDefaultWait.count()) return LibsecretVault::kDefaultWait;
  return std::chrono::milliseconds(ms);
}

class Real : public LinuxPlatform {
 public:
  Real(bool automation, std::function<bool()> paint_on_cpu)
      : windows(folders.data_home() / "com.orvanet.app", folders.cache_home() / "com.orvanet.app", automation,
                std::move(paint_on_cpu)),
        vault(vault_wait()),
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

std::unique_ptr<LinuxPlatform> make_platform(bool automation, std::function<bool()> paint_on_cpu) {
  return std::make_unique<Real>(automation, std::move(paint_on_cpu));
}

}  // namespace orv::platform::linux_
