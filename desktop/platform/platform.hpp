// Everything the shell asks of the operating system.
#pragma once

#include "browser.hpp"
#include "folders.hpp"
#include "instance.hpp"
#include "links.hpp"
#include "notifier.hpp"
#include "shortcut.hpp"
#include "tray.hpp"
#include "vault.hpp"
#include "window.hpp"

namespace orv::platform {

struct Platform {
  WindowSystem& windows;
  Browser& browser;
  Folders& folders;
  InstanceLock& instance;
  Notifier& notifier;
  Tray& tray;
  Shortcut& shortcut;
  Vault& vault;
  SchemeRegistry& links;
};

}  // namespace orv::platform
