// Absolute URL parsing and serialisation as browsers do it (the WHATWG URL Standard, no base URL).
// Used by open_website and by the updater's feed check; pure and thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::url {

using Ipv4 = std::uint32_t;
using Ipv6 = std::array<std::uint16_t, 8>;

// A parsed host. `Name` holds a domain (lower-case ASCII after IDNA), an opaque host of a non-special
// scheme (percent-encoded), or the empty host ("file:///", "foo://").
struct Name {
  std::string text;
  bool operator==(const Name&) const = default;
};
using Host = std::variant<Name, Ipv4, Ipv6>;

struct Url {
  std::string scheme;    // lower case, without ":"
  std::string username;  // percent-encoded
  std::string password;  // percent-encoded
  std::optional<Host> host;
  std::optional<std::uint16_t> port;       // absent when none was written or it was the scheme's default
  std::vector<std::string> path;           // segments, percent-encoded
  std::optional<std::string> opaque_path;  // "mailto:x" style URLs carry this instead of segments
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  bool special() const;
  // The host as the URL serialises it ("" when there is none): IPv6 in brackets.
  std::string host_text() const;
  // The whole URL in its normalised form.
  std::string href() const;
};

// Parses `input` (UTF-8) as an absolute URL. Fails on anything a browser's URL parser refuses, and on
// input that is not valid UTF-8.
std::optional<Url> parse(std::string_view input);

// The host parser's pieces, for callers that classify host text themselves.
std::optional<Ipv4> parse_ipv4(std::string_view input);  // the URL forms: hex, octal, fewer than four parts
std::optional<Ipv6> parse_ipv6(std::string_view input);  // without brackets
std::string serialize_ipv4(Ipv4 address);
std::string serialize_ipv6(const Ipv6& address);
std::string serialize_host(const Host& host);

// Domain to ASCII with the URL Standard's UTS #46 settings (ICU). Fails when IDNA refuses the name or the
// result is empty or holds a forbidden domain code point.
std::optional<std::string> domain_to_ascii(std::string_view domain);

}  // namespace orv::url
