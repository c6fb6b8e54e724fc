// The basic URL parser without a base URL, and URL serialisation.
#include "url.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "url_internal.hpp"

namespace orv::url {

namespace {

// Widens UTF-8 into code points; nullopt when utf8::for_each reports the input invalid, since the
// callback itself always asks to continue.
std::optional<std::u32string> decode_utf8(std::string_view in) {
  std::u32string out;
  out.reserve(in.size());
  if (!utf8::for_each(in, [&out](char32_t cp) {
        out += cp;
        return true;
      }))
    return std::nullopt;
  return out;
}

bool in_encode_set(char32_t c, EncodeSet set) {
  // Every code point below space or above '~' (DEL and all non-ASCII) is encoded in every set; the
  // sets differ only in the printable ASCII they add.
  if (c < 0x20 || c > 0x7E) return true;
  auto any_of = [c](std::string_view chars) { return chars.find(static_cast<char>(c)) != std::string_view::npos; };
  switch (set) {
    case EncodeSet::c0_control:
      return false;
    case EncodeSet::fragment:
      return any_of(" \"<>`");
    case EncodeSet::query:
      return any_of(" \"#<>");
    case EncodeSet::special_query:
      return any_of(" \"#<>'");
    case EncodeSet::path:
      return any_of(" \"#<>?^`{}");
    case EncodeSet::userinfo:
      return any_of(" \"#<>?`{}/:;=@[\\]^|");
  }
  return true;
}

bool is_ascii_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
char32_t ascii_lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

bool is_special_scheme(std::string_view scheme) {
  return scheme == "ftp" || scheme == "file" || scheme == "http" || scheme == "https" || scheme == "ws" ||
         scheme == "wss";
}

// Accepts '|' as well as ':' ("C|"), as raw input may; the normalized form, checked on stored path
// segments, accepts only ':'.
bool is_windows_drive_letter(std::u32string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}
bool is_normalized_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

std::string lower_ascii(std::string s) {
  for (char& c : s) c = static_cast<char>(ascii_lower(static_cast<unsigned char>(c)));
  return s;
}
// Segments are compared after percent-encoding, so "%2e" and "%2E" count as dots too.
bool is_single_dot(const std::string& s) {
  auto l = lower_ascii(s);
  return l == "." || l == "%2e";
}
bool is_double_dot(const std::string& s) {
  auto l = lower_ascii(s);
  return l == ".." || l == ".%2e" || l == "%2e." || l == "%2e%2e";
}

enum class State {
  scheme_start,
  scheme,
  special_authority_slashes,
  special_authority_ignore_slashes,
  path_or_authority,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

// Strips leading and trailing C0 controls and spaces and removes every tab and line break.
std::u32string preprocess(std::u32string in) {
  // One test covers both the C0 controls and space.
  auto c0_or_space = [](char32_t c) { return c <= 0x20; };
  auto first = std::find_if_not(in.begin(), in.end(), c0_or_space);
  // For input made only of such characters, first lands at the end and last at the beginning, so
  // the loop copies nothing.
  auto last = std::find_if_not(in.rbegin(), in.rend(), c0_or_space).base();
  std::u32string out;
  for (auto it = first; it < last; ++it)
    if (*it != '\t' && *it != '\n' && *it != '\r') out += *it;
  return out;
}

}  // namespace

// Picks the UTF-8 length (1 to 4 bytes) from the code point's range; e.g. U+00E9 gives C3 A9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Code points outside the set go out unchanged (in_encode_set lets only printable ASCII through);
// the rest become "%XX" per UTF-8 byte in upper-case hex, e.g. 'é' gives "%C3%A9" and space gives
// "%20".
void percent_encode(std::string& out, char32_t c, EncodeSet set) {
  if (!in_encode_set(c, set)) {
    out += static_cast<char>(c);
    return;
  }
  std::string bytes;
  append_utf8(bytes, c);
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
}

std::string percent_decode(std::string_view in) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && i + 2 < in.size() && hex(in[i + 1]) >= 0 && hex(in[i + 2]) >= 0) {
      out += static_cast<char>(hex(in[i + 1]) * 16 + hex(in[i + 2]));
      // Skips the two hex digits just consumed.
      i += 2;
    } else {
      out += in[i];
    }
  }
  return out;
}

bool Url::special() const { return is_special_scheme(scheme); }

std::string Url::host_text() const { return host ? serialize_host(*host) : std::string(); }

std::string Url::href() const {
  std::string out = scheme + ":";
  if (host) {
    out += "//";
    // The "@" is written only when there is some userinfo, and the ':' only when there is a
    // password.
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += serialize_host(*host);
    // The port is absent when it was the scheme's default, so a default port is never written.
    if (port) out += ":" + std::to_string(*port);
  }
  if (opaque_path) {
    out += *opaque_path;
  } else {
    // Keeps "web+demo:/.//not-a-host/" from reading back with a host.
    if (!host && path.size() > 1 && path[0].empty()) out += "/.";
    for (const auto& segment : path) out += "/" + segment;
  }
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

// Runs the state machine over code points with the pointer p. A state that wants the next state to
// read the current code point again does --p, and the loop's ++p lands on it once more. kEof is
// fed once past the end, and the loop stops after the step that handles it.
std::optional<Url> parse(std::string_view raw) {
  auto decoded = decode_utf8(raw);
  if (!decoded) return std::nullopt;
  const std::u32string input = preprocess(std::move(*decoded));

  Url url;
  State state = State::scheme_start;
  std::u32string buffer;
  std::string segment;  // the path state's buffer, already percent-encoded
  // at_sign_seen records an earlier '@' in the authority, inside_brackets keeps an IPv6 ':' from
  // starting the port, and password_token_seen records that the first ':' of the userinfo has been
  // passed.
  bool at_sign_seen = false, inside_brackets = false, password_token_seen = false;
  const auto size = static_cast<std::ptrdiff_t>(input.size());

  // Looks one code point past p; false at the end of the input.
  auto remaining_starts_with = [&](std::ptrdiff_t p, char32_t c) { return p + 1 < size && input[p + 1] == c; };

  for (std::ptrdiff_t p = 0;; ++p) {
    const char32_t c = p < size ? input[p] : kEof;
    // Recomputed on each step because the scheme is known only once its ':' has been read.
    const bool special = url.special();
    const bool slash = c == '/' || (special && c == '\\');
    switch (state) {
      case State::scheme_start:
        // Input such as "/path" or "1http:" fails here.
        if (!is_ascii_alpha(c)) return std::nullopt;  // no base URL to be relative to
        buffer += ascii_lower(c);
        state = State::scheme;
        break;

      case State::scheme:
        if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
          buffer += ascii_lower(c);
        } else if (c == ':') {
          // The buffer holds only lower-cased ASCII at this point, so narrowing each code point
          // keeps it intact.
          for (char32_t b : buffer) url.scheme += static_cast<char>(b);
          buffer.clear();
          if (url.scheme == "file") {
            state = State::file;
          } else if (url.special()) {
            state = State::special_authority_slashes;
          } else if (remaining_starts_with(p, '/')) {
            state = State::path_or_authority;
            ++p;
          } else {
            // E.g. "mailto:x" takes an opaque path instead of segments.
            url.opaque_path = "";
            state = State::opaque_path;
          }
        } else {
          return std::nullopt;
        }
        break;

      case State::special_authority_slashes:
        state = State::special_authority_ignore_slashes;
        // Exactly "//" is skipped (++p plus the loop's step); otherwise --p hands the same code
        // point to the ignore-slashes state, which skips any mix of '/' and '\\'.
        if (c == '/' && remaining_starts_with(p, '/'))
          ++p;
        else
          --p;
        break;

      case State::special_authority_ignore_slashes:
        if (c != '/' && c != '\\') {
          state = State::authority;
          --p;
        }
        break;

      case State::path_or_authority:
        if (c == '/') {
          state = State::authority;
        } else {
          state = State::path;
          --p;
        }
        break;

      case State::authority:
        if (c == '@') {
          if (at_sign_seen) buffer.insert(0, U"%40");
          at_sign_seen = true;
          // The first ':' separates username from password; later ones are in the userinfo set and
          // are percent-encoded into the password.
          for (char32_t cp : buffer) {
            if (cp == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            percent_encode(password_token_seen ? url.password : url.username, cp, EncodeSet::userinfo);
          }
          buffer.clear();
        } else if (c == kEof || slash || c == '?' || c == '#') {
          if (at_sign_seen && buffer.empty()) return std::nullopt;
          p -= static_cast<std::ptrdiff_t>(buffer.size()) + 1;
          buffer.clear();
          state = State::host;
        } else {
          buffer += c;
        }
        break;

      case State::host:
        if (c == ':' && !inside_brackets) {
          if (buffer.empty()) return std::nullopt;
          // Non-special schemes get opaque hosts; special ones go through IDNA and the IPv4 check.
          auto host = parse_host(buffer, !special);
          if (!host) return std::nullopt;
          url.host = std::move(*host);
          buffer.clear();
          state = State::port;
        } else if (c == kEof || slash || c == '?' || c == '#') {
          --p;
          if (special && buffer.empty()) return std::nullopt;
          auto host = parse_host(buffer, !special);
          if (!host) return std::nullopt;
          url.host = std::move(*host);
          buffer.clear();
          state = State::path_start;
        } else {
          if (c == '[') inside_brackets = true;
          if (c == ']') inside_brackets = false;
          buffer += c;
        }
        break;

      case State::port:
        if (is_ascii_digit(c)) {
          buffer += c;
        } else if (c == kEof || slash || c == '?' || c == '#') {
          if (!buffer.empty()) {
            std::uint32_t port = 0;
            for (char32_t d : buffer) {
              port = port * 10 + (d - '0');
              if (port > 65535) return std::nullopt;
            }
            if (default_port(url.scheme) != port) url.port = static_cast<std::uint16_t>(port);
            buffer.clear();
          }
          state = State::path_start;
          --p;
        } else {
          // A non-digit in the port, as in "h:8x", fails.
          return std::nullopt;
        }
        break;

      case State::file:
        // File URLs always get a host, which stays empty unless file_host names one.
        url.host = Host{Name{}};
        if (c == '/' || c == '\\') {
          state = State::file_slash;
        } else {
          state = State::path;
          --p;
        }
        break;

      case State::file_slash:
        if (c == '/' || c == '\\') {
          state = State::file_host;
        } else {
          state = State::path;
          --p;
        }
        break;

      case State::file_host:
        if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --p;
          if (is_windows_drive_letter(buffer)) {
            // "file://C:/x" is a drive letter, not a host; the path state takes the buffer over.
            for (char32_t b : buffer) percent_encode(segment, b, EncodeSet::path);
            buffer.clear();
            state = State::path;
          } else if (buffer.empty()) {
            url.host = Host{Name{}};
            state = State::path_start;
          } else {
            auto host = parse_host(buffer, false);
            if (!host) return std::nullopt;
            if (auto* name = std::get_if<Name>(&*host); name && name->text == "localhost") name->text.clear();
            url.host = std::move(*host);
            buffer.clear();
            state = State::path_start;
          }
        } else {
          buffer += c;
        }
        break;

      case State::path_start:
        if (special) {
          state = State::path;
          // For special schemes one leading '/' or '\\' is the separator before the first segment;
          // any other code point is read again as the start of that segment.
          if (c != '/' && c != '\\') --p;
        } else if (c == '?') {
          url.query = "";
          state = State::query;
        } else if (c == '#') {
          url.fragment = "";
          state = State::fragment;
        } else if (c != kEof) {
          state = State::path;
          if (c != '/') --p;
        }
        break;

      case State::path:
        if (c == kEof || slash || c == '?' || c == '#') {
          if (is_double_dot(segment)) {
            bool keep_drive =
                url.scheme == "file" && url.path.size() == 1 && is_normalized_windows_drive_letter(url.path[0]);
            if (!url.path.empty() && !keep_drive) url.path.pop_back();
            if (!slash) url.path.emplace_back();
          } else if (is_single_dot(segment)) {
            if (!slash) url.path.emplace_back();
          } else {
            // The first segment of a file URL, such as "C|", is normalized to "C:".
            if (url.scheme == "file" && url.path.empty() && segment.size() == 2 &&
                is_ascii_alpha(static_cast<unsigned char>(segment[0])) && (segment[1] == ':' || segment[1] == '|'))
              segment[1] = ':';
            url.path.push_back(segment);
          }
          segment.clear();
          if (c == '?') {
            url.query = "";
            state = State::query;
          } else if (c == '#') {
            url.fragment = "";
            state = State::fragment;
          }
        } else {
          // The segment is built already encoded, which is why the dot checks compare encoded
          // text.
          percent_encode(segment, c, EncodeSet::path);
        }
        break;

      case State::opaque_path:
        if (c == '?') {
          url.query = "";
          state = State::query;
        } else if (c == '#') {
          url.fragment = "";
          state = State::fragment;
        } else if (c == ' ' && (remaining_starts_with(p, '?') || remaining_starts_with(p, '#'))) {
          // An opaque path never ends in a bare space, so the URL reads back the same without its query or
          // fragment.
          *url.opaque_path += "%20";
        } else if (c != kEof) {
          // Only controls and non-ASCII are encoded in an opaque path.
          percent_encode(*url.opaque_path, c, EncodeSet::c0_control);
        }
        break;

      case State::query:
        if (c == '#') {
          url.fragment = "";
          state = State::fragment;
        } else if (c != kEof) {
          // Special schemes also encode "'" in the query.
          percent_encode(*url.query, c, special ? EncodeSet::special_query : EncodeSet::query);
        }
        break;

      case State::fragment:
        if (c != kEof) percent_encode(*url.fragment, c, EncodeSet::fragment);
        break;
    }
    // Stops after the step that handled kEof; a state that rewinds at that point sets p to size -
    // 1, so the next state sees kEof too.
    if (p >= size) break;  // the pointer is at the end of the input
  }
  return url;
}

}  // namespace orv::url
