// One running instance per user: later launches hand their arguments over and end.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../base/result.hpp"

namespace orv::platform {

using SecondLaunch = std::function<void(std::vector<std::string> argv, std::filesystem::path cwd)>;

enum class InstanceRole { primary, secondary };

class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // Claims the name. As secondary, argv and cwd have already been handed to the primary.
  virtual result<InstanceRole> acquire(const std::string& name, const std::vector<std::string>& argv,
                                       SecondLaunch on_second_launch) = 0;
  // Gives the name up (before a restart re-executes the program).
  virtual void release() = 0;
};

}  // namespace orv::platform
