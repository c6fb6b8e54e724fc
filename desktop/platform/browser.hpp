// The desktop's default handler for web addresses.
#pragma once

#include <string>

#include "../base/result.hpp"

namespace orv::platform {

class Browser {
 public:
  virtual ~Browser() = default;
  // Hands the address to the system's default handler for its scheme.
  virtual result<void> open(const std::string& url) = 0;
};

}  // namespace orv::platform
