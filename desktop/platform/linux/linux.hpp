// The real desktop: every platform service for this machine.
#pragma once

#include <functional>
#include <memory>

#include "../platform.hpp"

namespace orv::platform::linux_ {

class LinuxPlatform {
 public:
  virtual ~LinuxPlatform() = default;
  virtual Platform platform() = 0;
};

// paint_on_cpu, asked when the first web view is made, decides whether its pages paint on the CPU.
std::unique_ptr<LinuxPlatform> make_platform(bool automation, std::function<bool()> paint_on_cpu = {});

}  // namespace orv::platform::linux_
