// Per-user folders of the desktop, and where the running program itself is.
#pragma once

#include <filesystem>

namespace orv::platform {

class Folders {
 public:
  virtual ~Folders() = default;
  virtual std::filesystem::path data_home() const = 0;  // local application data (XDG data home)
  virtual std::filesystem::path config_home() const = 0;
  virtual std::filesystem::path cache_home() const = 0;
  virtual std::filesystem::path state_home() const = 0;  // logs live here
  virtual std::filesystem::path downloads() const = 0;
  // The file this process was started from (still its path after an update replaced it).
  virtual std::filesystem::path program() const = 0;
};

}  // namespace orv::platform
