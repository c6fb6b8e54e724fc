// Small helpers shared by the shell tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "base/json.hpp"
#include "base/result.hpp"

namespace orv::testing {

// A fresh folder under the system's temporary folder for one test; the caller removes it.
inline std::filesystem::path make_temp_root(const std::string& tag) {
  std::string templ = (std::filesystem::temp_directory_path() / ("orvanet-" + tag + "-XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return templ;
}

// The text of an answer, or the JSON of a value, so tables can compare one string.
inline std::string answer_text(const result<json>& answer) {
  return answer.ok() ? answer.value().dump() : answer.message();
}

}  // namespace orv::testing
