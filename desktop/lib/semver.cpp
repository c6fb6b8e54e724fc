/*
 * Parses strict semantic version strings into Version values, ranks them by precedence and prints
 * them back. parse works from the right: everything after the first '+' is build metadata,
 * everything after the first '-' in what is left is the pre-release list, and the rest must be
 * exactly three numeric parts. compare ranks the three numbers first, then the pre-release
 * identifiers through compare_identifier, and never looks at build metadata. to_string writes the
 * fields back in the grammar's order.
 */
#include "semver.hpp"

#include <algorithm>

namespace orv::semver {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident_char(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }
bool all_digits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), is_digit); }

// A number part with no leading zero ("0" alone is allowed) that fits in 64 bits; "01", "" and
// "18446744073709551616" all give nullopt.
std::optional<std::uint64_t> numeric(std::string_view s) {
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Stops before v * 10 + d could wrap: v may grow only while v <= (UINT64_MAX - d) / 10.
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

// Always yields at least one piece and keeps empty ones, so "" gives {""} and "a..b" gives {"a",
// "", "b"}; valid_identifiers then rejects the empty pieces.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

bool valid_identifiers(const std::vector<std::string_view>& ids) {
  return std::all_of(ids.begin(), ids.end(), [](std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), is_ident_char);
  });
}

int compare_identifier(const std::string& a, const std::string& b) {
  const bool an = all_digits(a), bn = all_digits(b);
  if (an && bn) {
    // Numeric identifiers carry no leading zeros, so the longer one is the larger.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Digit strings of equal length order the same way as their values, e.g. "19" before "20".
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  if (an != bn) return an ? -1 : 1;  // numeric identifiers rank below alphanumeric ones
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::optional<Version> parse(std::string_view text) {
  Version v;
  std::string_view core = text;
  if (auto plus = core.find('+'); plus != std::string_view::npos) {
    std::string_view build = core.substr(plus + 1);
    if (!valid_identifiers(split(build, '.'))) return std::nullopt;
    v.build = std::string(build);
    core = core.substr(0, plus);
  }
  // The '-' is searched only after the build part has been cut away, so "1.0.0+build-7" has no
  // pre-release.
  if (auto dash = core.find('-'); dash != std::string_view::npos) {
    auto ids = split(core.substr(dash + 1), '.');
    if (!valid_identifiers(ids)) return std::nullopt;
    for (auto id : ids) {
      if (all_digits(id) && !numeric(id)) return std::nullopt;  // leading zero (or too large)
      v.pre.emplace_back(id);
    }
    core = core.substr(0, dash);
  }
  auto parts = split(core, '.');
  if (parts.size() != 3) return std::nullopt;
  auto major = numeric(parts[0]), minor = numeric(parts[1]), patch = numeric(parts[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

int compare(const Version& a, const Version& b) {
  for (auto [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}})
    if (x != y) return x < y ? -1 : 1;
  // A release ranks above any of its pre-releases.
  if (a.pre.empty() || b.pre.empty()) return a.pre.empty() == b.pre.empty() ? 0 : (a.pre.empty() ? 1 : -1);
  // When the shared identifiers are equal, the longer list ranks higher, so 1.0.0-alpha precedes
  // 1.0.0-alpha.1.
  const std::size_t n = std::min(a.pre.size(), b.pre.size());
  for (std::size_t i = 0; i < n; ++i)
    if (int c = compare_identifier(a.pre[i], b.pre[i]); c != 0) return c;
  if (a.pre.size() == b.pre.size()) return 0;
  return a.pre.size() < b.pre.size() ? -1 : 1;
}

std::string to_string(const Version& v) {
  std::string s = std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
  for (std::size_t i = 0; i < v.pre.size(); ++i) s += (i == 0 ? "-" : ".") + v.pre[i];
  if (!v.build.empty()) s += "+" + v.build;
  return s;
}

}  // namespace orv::semver
