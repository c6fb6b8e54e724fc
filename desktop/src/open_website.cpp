/*
 * Opens a link in the default browser only after a chain of checks passes: byte length,
 * characters, URL parsing, an http or https scheme, no credentials, no explicit port, and a host
 * that is a public IPv4 or IPv6 address or a dotted, non-local name. Every refusal shares one
 * message; only a browser failure has its own.
 */
#include "open_website.hpp"

#include <array>
#include <optional>

#include "base/utf8.hpp"

namespace orv::commands {

namespace {

// Compared with the raw byte length, before any decoding or parsing.
constexpr std::size_t kMaxLinkBytes = 2048;

// Controls, C1 controls, the space, and every other Unicode White_Space character.
bool refused_code_point(char32_t c) {
  if (c <= 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  switch (c) {
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// True when every code point is allowed; false also for text that is not UTF-8.
bool characters_allowed(std::string_view s) {
  return utf8::for_each(s, [](char32_t cp) { return !refused_code_point(cp); });
}

// Four dotted decimal numbers, as the parser writes an IPv4 host.
std::optional<url::Ipv4> dotted_quad(std::string_view s) {
  url::Ipv4 value = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (s.empty() || s.front() != '.') return std::nullopt;
      s.remove_prefix(1);
    }
    std::size_t digits = 0;
    unsigned n = 0;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9' && digits < 4) n = n * 10 + (s[digits++] - '0');
    if (digits == 0 || digits > 3 || n > 255) return std::nullopt;
    value = (value << 8) | n;
    s.remove_prefix(digits);
  }
  if (!s.empty()) return std::nullopt;
  return value;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A single label with no dot is refused along with the local suffixes.
bool public_name(std::string_view name) {
  return host_has_dot(name) && name != "localhost" && !ends_with(name, ".localhost") && !ends_with(name, ".local") &&
         !ends_with(name, ".internal");
}

}  // namespace

bool is_public_address(const IpAddress& address) {
  if (const auto* v4 = std::get_if<url::Ipv4>(&address)) {
    const unsigned a = *v4 >> 24, b = (*v4 >> 16) & 0xFF;
    if (a == 0 || a == 10 || a == 127 || a >= 224) return false;
    if (a == 169 && b == 254) return false;
    if (a == 100 && b >= 64 && b <= 127) return false;
    if (a == 172 && b >= 16 && b <= 31) return false;
    if (a == 192 && (b == 0 || b == 2 || b == 88 || b == 168)) return false;
    if (a == 198 && (b == 18 || b == 19 || b == 51)) return false;
    if (a == 203 && b == 0) return false;
    return true;
  }
  // Only the first group counts: public means 0x2000 to 0x3FFF, minus 0x2001, 0x2002 and 0x3FFF,
  // so ::1 (group 0) and 2001:db8:: are refused.
  const std::uint16_t g = std::get<url::Ipv6>(address)[0];
  return g >= 0x2000 && g <= 0x3FFF && g != 0x2001 && g != 0x2002 && g != 0x3FFF;
}

bool host_has_dot(std::string_view host) { return host.find('.') != std::string_view::npos; }

failure website_link_error() { return fail("Choose a public http or https website link."); }

result<std::string> require_link_host(const url::Url& link) {
  if (!link.host) return website_link_error();
  return link.host_text();
}

result<void> open_website(platform::Browser& browser, const std::string& link) {
  if (link.empty() || link.size() > kMaxLinkBytes) return website_link_error();
  if (!characters_allowed(link)) return website_link_error();
  auto parsed = url::parse(link);
  if (!parsed) return website_link_error();
  if (parsed->scheme != "http" && parsed->scheme != "https") return website_link_error();
  if (!parsed->username.empty() || !parsed->password.empty()) return website_link_error();
  if (parsed->port) return website_link_error();
  auto host = require_link_host(*parsed);
  if (!host) return host.error();

  // Brackets and trailing dots are stripped so that "[::1]" is checked as ::1 and "localhost." as
  // localhost.
  std::string_view trimmed = *host;
  while (!trimmed.empty() && trimmed.front() == '[') trimmed.remove_prefix(1);
  while (!trimmed.empty() && trimmed.back() == ']') trimmed.remove_suffix(1);
  while (!trimmed.empty() && trimmed.back() == '.') trimmed.remove_suffix(1);

  // The dotted quad is tried first, then IPv6, so a host that is neither falls through to the name
  // rules.
  if (auto v4 = dotted_quad(trimmed)) {
    if (!is_public_address(*v4)) return website_link_error();
  } else if (auto v6 = url::parse_ipv6(trimmed)) {
    if (!is_public_address(*v6)) return website_link_error();
  } else if (!public_name(trimmed)) {
    return website_link_error();
  }

  // The parser's normalised href is opened, not the text as given.
  if (!browser.open(parsed->href())) return fail("Could not open the default browser.");
  return {};
}

}  // namespace orv::commands
