// Semantic versions (MAJOR.MINOR.PATCH, optional pre-release and build parts) and their precedence.
// Pure and thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::semver {

struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre;  // dot-separated pre-release identifiers; empty for a release
  std::string build;             // ignored by precedence
};

// The strict 2.0.0 grammar: no leading "v", no leading zeros in numeric parts, no empty identifiers.
std::optional<Version> parse(std::string_view text);

// Below zero when a precedes b, zero when they rank the same (build metadata ignored), above zero otherwise.
int compare(const Version& a, const Version& b);

std::string to_string(const Version& v);

}  // namespace orv::semver
