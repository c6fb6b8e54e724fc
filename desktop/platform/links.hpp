// Registering this program as the handler of its link schemes.
#pragma once

#include <string>
#include <vector>

namespace orv::platform {

class SchemeRegistry {
 public:
  virtual ~SchemeRegistry() = default;
  // Best effort: a desktop without a mime database simply keeps the links unregistered.
  virtual void register_schemes(const std::vector<std::string>& schemes, const std::string& app_name) = 0;
};

}  // namespace orv::platform
