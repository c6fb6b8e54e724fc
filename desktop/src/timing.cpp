#include "timing.hpp"

#include <cstring>
#include <string>

#include "host/app.hpp"

namespace orv::shell {

namespace {
bool valid_utf8(const unsigned char* s, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    unsigned c = s[i];
    std::size_t len;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    static constexpr std::uint32_t min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}
}  // namespace

bool measurement_flag(const char* value) {
  if (value == nullptr) return false;
  return valid_utf8(reinterpret_cast<const unsigned char*>(value), std::strlen(value));
}

std::uint64_t elapsed_ms(Clock::time_point start, Clock::time_point now) {
  if (now <= start) return 0;
  auto d = now - start;
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(d);
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - secs);
  return static_cast<std::uint64_t>(secs.count()) * 1000u + static_cast<std::uint64_t>(nanos.count()) / 1000000u;
}

void print_start_timing(std::uint64_t ms, std::FILE* out) {
  if (out == nullptr) return;
  std::string line = "cold_start_ms=" + std::to_string(ms) + "\n";
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

void on_ready(host::App& app, const ReadyState& state) {
  print_start_timing(elapsed_ms(state.start, Clock::now()));
  if (state.measurement) app.exit(0);
}

}  // namespace orv::shell
