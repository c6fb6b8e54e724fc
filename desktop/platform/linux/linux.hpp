// The real desktop: every platform service for this machine.
#pragma once

#include <memory>

#include "../platform.hpp"

namespace orv::platform::linux_ {

class LinuxPlatform {
 public:
  virtual ~LinuxPlatform() = default;
  virtual Platform platform() = 0;
};

std::unique_ptr<LinuxPlatform> make_platform(bool automation);

}  // namespace orv::platform::linux_
