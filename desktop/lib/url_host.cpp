// Host parsing for the URL parser: IPv4 number forms, IPv6, IDNA through ICU, and the forbidden code points.
#include <unicode/uidna.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include "url.hpp"
#include "base/utf8.hpp"
#include "url_internal.hpp"

namespace orv::url {

namespace {

// The explicit length of 17 keeps the leading NUL in the set; built from the bare literal, the
// view would stop at the NUL and be empty.
constexpr std::string_view kForbiddenHost{"\0\t\n\r #/:<>?@[\\]^|", 17};

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }
int hex_value(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// The domain check is the host set plus all C0 controls, '%' and DEL.
bool forbidden_domain_code_point(unsigned char c) {
  return forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// Always yields at least one part and keeps empty ones: "a." gives {"a", ""} and "" gives {""}.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = s.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, dot - start));
    start = dot + 1;
  }
}

// One IPv4 part in decimal, "0x" hexadecimal or leading-zero octal. Values past 2^32 saturate: the caller
// only compares them with limits at or below 2^32.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    radix = 16;
    input.remove_prefix(2);
  } else if (input.size() >= 2 && input[0] == '0') {
    radix = 8;
    input.remove_prefix(1);
  }
  // Only "0x" or "0X" with no digits reaches this, and reads as 0; a lone "0" stays decimal
  // because the octal prefix needs two characters.
  if (input.empty()) return 0;
  constexpr std::uint64_t kCap = (std::uint64_t{1} << 32) + 1;
  std::uint64_t value = 0;
  for (char ch : input) {
    int d = hex_value(static_cast<unsigned char>(ch));
    // hex_value accepts letters, so the radix check does the real filtering: "09" fails as octal,
    // "0x7F" gives 127 and "017" gives 15.
    if (d < 0 || d >= radix) return std::nullopt;
    value = std::min(kCap, value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d));
  }
  return value;
}

// Only the last non-empty label decides: "a.1." and "a.0x1f" give true, "a.b" gives false, and ""
// gives false.
bool ends_in_a_number(std::string_view input) {
  auto parts = split_dots(input);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  std::string_view last = parts.back();
  if (!last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return is_digit(c); })) return true;
  return parse_ipv4_number(last).has_value();
}

// The URL Standard's UTS #46 settings: CheckHyphens and VerifyDnsLength off, CheckBidi and CheckJoiners on,
// non-transitional, no STD3 rules (the forbidden code point check replaces them).
const UIDNA* uts46() {
  // The first caller opens the ICU object; if opening fails it stays null and every IDNA lookup
  // that needs ICU fails.
  static std::once_flag once;
  static UIDNA* idna = nullptr;
  std::call_once(once, [] {
    UErrorCode status = U_ZERO_ERROR;
    idna = uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
        &status);
    if (U_FAILURE(status)) idna = nullptr;
  });
  return idna;
}

// Errors ICU reports that the URL Standard's settings do not make failures.
constexpr std::uint32_t kIgnoredIdnaErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                             UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                             UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && (label[0] == 'x' || label[0] == 'X') && (label[1] == 'n' || label[1] == 'N') &&
         label[2] == '-' && label[3] == '-';
}

std::optional<std::string> idna_to_ascii(std::string_view domain) {
  // Pure-ASCII names with no "xn--" label are only lower-cased, without ICU; a non-ASCII byte or a
  // punycode label goes through UTS #46.
  bool ascii = std::all_of(domain.begin(), domain.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    auto labels = split_dots(domain);
    if (std::none_of(labels.begin(), labels.end(), starts_with_ace_prefix)) {
      std::string lower(domain);
      for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      return lower;
    }
  }
  const UIDNA* idna = uts46();
  // Keeps the input length within int32_t, the length type ICU takes.
  if (idna == nullptr || domain.size() > static_cast<std::size_t>(INT32_MAX / 4)) return std::nullopt;
  // A first guess at the room needed; on U_BUFFER_OVERFLOW_ERROR ICU returns the needed length n,
  // and the second attempt uses n + 1 bytes.
  std::string out(domain.size() * 4 + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t n = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                                       static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      out.assign(static_cast<std::size_t>(n) + 1, '\0');
      continue;
    }
    if (U_FAILURE(status)) return std::nullopt;
    // Errors outside the ignored set, such as bidi or joiner violations, fail even when status
    // reports success.
    if ((info.errors & ~kIgnoredIdnaErrors) != 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  return std::nullopt;
}

// Forbidden ASCII host code points fail ('%' is not among them); then only controls and non-ASCII
// are percent-encoded, so "é.x" gives "%C3%A9.x".
std::optional<Host> parse_opaque_host(std::u32string_view input) {
  for (char32_t c : input)
    if (c < 0x80 && forbidden_host_code_point(static_cast<unsigned char>(c))) return std::nullopt;
  std::string out;
  for (char32_t c : input) percent_encode(out, c, EncodeSet::c0_control);
  return Host{Name{std::move(out)}};
}

}  // namespace

bool forbidden_host_code_point(unsigned char c) {
  return kForbiddenHost.find(static_cast<char>(c)) != std::string_view::npos;
}

std::optional<std::string> domain_to_ascii(std::string_view domain) {
  auto ascii = idna_to_ascii(domain);
  if (!ascii || ascii->empty()) return std::nullopt;
  for (char c : *ascii)
    if (forbidden_domain_code_point(static_cast<unsigned char>(c))) return std::nullopt;
  return ascii;
}

std::optional<Ipv4> parse_ipv4(std::string_view input) {
  auto parts = split_dots(input);
  // One trailing dot is allowed, so "1.2.3.4." reads as four parts.
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (auto part : parts) {
    auto n = parse_ipv4_number(part);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
    if (numbers[i] > 255) return std::nullopt;
  // The last part fills all remaining bytes, so its limit is 2^(8 * (5 - n)): 256 for four parts,
  // 2^32 for one. E.g. "192.168.257" has n = 3 and limit 65536, and gives 0xC0A80101, i.e.
  // 192.168.1.1.
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::nullopt;
  std::uint64_t ipv4 = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) ipv4 += numbers[i] << (8 * (3 - i));
  return static_cast<Ipv4>(ipv4);
}

std::optional<Ipv6> parse_ipv6(std::string_view in) {
  Ipv6 address{};
  std::size_t piece = 0;
  std::optional<std::size_t> compress;
  std::size_t p = 0;
  // at() returns kEof past the end, so lookahead needs no bounds checks.
  auto at = [&](std::size_t i) -> char32_t { return i < in.size() ? static_cast<unsigned char>(in[i]) : kEof; };

  // A leading ':' must be doubled; compress records the piece index where the run of zeros will
  // go.
  if (at(p) == ':') {
    if (at(p + 1) != ':') return std::nullopt;
    p += 2;
    compress = ++piece;
  }
  while (at(p) != kEof) {
    // A ninth piece fails.
    if (piece == 8) return std::nullopt;
    if (at(p) == ':') {
      // A second "::" fails.
      if (compress) return std::nullopt;
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    // Reads at most four hex digits per piece; a fifth stops the loop and then fails as an
    // unexpected character.
    while (length < 4 && hex_value(at(p)) >= 0) {
      value = value * 16 + static_cast<unsigned>(hex_value(at(p)));
      ++p;
      ++length;
    }
    if (at(p) == '.') {
      if (length == 0) return std::nullopt;
      p -= length;
      if (piece > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(p) != kEof) {
        std::optional<unsigned> ipv4_piece;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4)
            ++p;
          else
            return std::nullopt;
        }
        if (!is_digit(at(p))) return std::nullopt;
        while (is_digit(at(p))) {
          unsigned number = static_cast<unsigned>(at(p) - '0');
          // A digit after a leading 0 fails, so an IPv4 part such as "01" is refused.
          if (!ipv4_piece)
            ipv4_piece = number;
          else if (*ipv4_piece == 0)
            return std::nullopt;
          else
            ipv4_piece = *ipv4_piece * 10 + number;
          if (*ipv4_piece > 255) return std::nullopt;
          ++p;
        }
        // Two numbers share a piece, the first as its high byte.
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (at(p) == ':') {
      ++p;
      // A trailing single ':' fails.
      if (at(p) == kEof) return std::nullopt;
    } else if (at(p) != kEof) {
      return std::nullopt;
    }
    address[piece] = static_cast<std::uint16_t>(value);
    ++piece;
  }
  // Moves the pieces written after compress to the end of the array and leaves zeros in the gap;
  // e.g. "1::2" ends as {1,0,0,0,0,0,0,2}. Without "::", exactly eight pieces are required.
  if (compress) {
    std::size_t swaps = piece - *compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[*compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return address;
}

std::string serialize_ipv4(Ipv4 address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::string serialize_ipv6(const Ipv6& address) {
  // Compress the first longest run of two or more zero pieces.
  std::optional<std::size_t> compress;
  // best starts at 1 so that only runs of two or more zeros are compressed, and the strict '>'
  // keeps the first of equally long runs; e.g. {1,0,0,1,0,0,1,1} gives "1::1:0:0:1:1".
  std::size_t best = 1;
  for (std::size_t i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best) {
      best = j - i;
      compress = i;
    }
    i = j;
  }
  std::string out;
  bool ignore0 = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (compress && *compress == i) {
      // At index 0 nothing comes before, so both colons are written; elsewhere the previous
      // piece's trailing ':' supplies the first one.
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    char buf[8];
    // Lower-case hex without leading zeros.
    std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(address[i]));
    out += buf;
    if (i != 7) out += ':';
  }
  return out;
}

std::string serialize_host(const Host& host) {
  if (auto* name = std::get_if<Name>(&host)) return name->text;
  if (auto* v4 = std::get_if<Ipv4>(&host)) return serialize_ipv4(*v4);
  return "[" + serialize_ipv6(std::get<Ipv6>(host)) + "]";
}

std::optional<Host> parse_host(std::u32string_view input, bool is_opaque) {
  // A bracketed host must be IPv6 with only ASCII inside; "[" alone or "[::1" fails.
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return std::nullopt;
    std::string inner;
    for (char32_t c : input.substr(1, input.size() - 2)) {
      if (c >= 0x80) return std::nullopt;
      inner += static_cast<char>(c);
    }
    auto v6 = parse_ipv6(inner);
    if (!v6) return std::nullopt;
    return Host{*v6};
  }
  // Non-special schemes skip decoding and IDNA altogether.
  if (is_opaque) return parse_opaque_host(input);

  // Percent-decode, then read the bytes as UTF-8; a sequence that is not UTF-8 would decode to U+FFFD,
  // which IDNA refuses anyway.
  std::string encoded;
  for (char32_t c : input) append_utf8(encoded, c);
  std::string decoded = percent_decode(encoded);
  if (!utf8::valid(decoded)) return std::nullopt;
  auto ascii = domain_to_ascii(decoded);
  if (!ascii) return std::nullopt;
  if (ends_in_a_number(*ascii)) {
    auto v4 = parse_ipv4(*ascii);
    if (!v4) return std::nullopt;
    return Host{*v4};
  }
  return Host{Name{std::move(*ascii)}};
}

}  // namespace orv::url
