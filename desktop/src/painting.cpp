/*
 * Chooses how the web view paints from the GL renderer string, which an environment value can
 * override.
 */
#include "painting.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace orv::shell {

bool software_renderer(std::string_view renderer) {
  std::string lower(renderer);
  // Lower-cases byte by byte, so "SwiftShader" matches.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (std::string_view name : {"llvmpipe", "softpipe", "swiftshader"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

std::optional<Painting> painting_override(const char* value) {
  if (value == nullptr) return std::nullopt;
  const std::string_view v(value);
  if (v == "cpu") return Painting::cpu;
  // "gpu" restores WebKit's default rather than forcing GPU painting.
  if (v == "gpu") return Painting::webkit_default;
  return std::nullopt;
}

Painting painting_for(std::string_view renderer) {
  // An empty name matches nothing.
  return software_renderer(renderer) ? Painting::cpu : Painting::webkit_default;
}

}  // namespace orv::shell
