// A fresh folder under the system's temporary folder for one test; the caller removes it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace orv::testing {

inline std::filesystem::path make_temp_root(const std::string& tag) {
  std::string templ = (std::filesystem::temp_directory_path() / ("orvanet-" + tag + "-XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return templ;
}

}  // namespace orv::testing
