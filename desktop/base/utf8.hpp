// The one UTF-8 reader of the shell: well-formed only (no overlong forms, no encoded surrogates, nothing above
// U+10FFFF). Pure and thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orv::utf8 {

// Reads the code point starting at `at` into `cp` and moves `at` past it; false when the bytes there are not one
// well-formed code point.
inline bool next(std::string_view s, std::size_t& at, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[at + k]); };
  const unsigned char c = byte(0);
  if (c < 0x80) {
    cp = c;
    ++at;
    return true;
  }
  std::size_t extra;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    cp = c & 0x0F;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    cp = c & 0x07;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return false;
  }
  if (s.size() - at <= extra) return false;
  if (byte(1) < lo || byte(1) > hi) return false;
  for (std::size_t k = 1; k <= extra; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (byte(k) & 0x3F);
  }
  at += extra + 1;
  return true;
}

// Calls `each(code point)` in order; false when the text is not well-formed UTF-8 or `each` returns false.
template <class Each>
bool for_each(std::string_view s, Each&& each) {
  char32_t cp = 0;
  for (std::size_t at = 0; at < s.size();) {
    if (!next(s, at, cp) || !each(cp)) return false;
  }
  return true;
}

inline bool valid(std::string_view s) {
  std::size_t at = 0;
  char32_t cp = 0;
  while (at < s.size()) {
    // ASCII runs, eight bytes at a time.
    while (at + 8 <= s.size()) {
      std::uint64_t chunk;
      std::memcpy(&chunk, s.data() + at, 8);
      if (chunk & 0x8080808080808080ULL) break;
      at += 8;
    }
    if (at >= s.size()) break;
    if (!next(s, at, cp)) return false;
  }
  return true;
}

inline bool valid(const void* data, std::size_t size) {
  return valid(std::string_view(static_cast<const char*>(data), size));
}

}  // namespace orv::utf8
