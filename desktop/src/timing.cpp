/*
 * Turns clock readings into whole milliseconds since the start. It writes the "cold_start_ms" line
 * to standard output and the "boot" phase lines to the BootPhases stream, and on_ready ties the
 * two together on each "ready".
 */
#include "timing.hpp"

#include <cstring>
#include <string>

#include "base/utf8.hpp"
#include "host/app.hpp"

namespace orv::shell {

bool measurement_flag(const char* value) {
  if (value == nullptr) return false;
  return utf8::valid(value, std::strlen(value));
}

std::uint64_t elapsed_ms(Clock::time_point start, Clock::time_point now) {
  // A reading at or before the start gives zero rather than wrapping the unsigned result.
  if (now <= start) return 0;
  auto d = now - start;
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(d);
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - secs);
  // For example, 2.0037 s splits into 2 s and 3,700,000 ns, giving 2000 + 3 = 2003.
  return static_cast<std::uint64_t>(secs.count()) * 1000u + static_cast<std::uint64_t>(nanos.count()) / 1000000u;
}

void print_start_timing(std::uint64_t ms, std::FILE* out) {
  if (out == nullptr) return;
  std::string line = "cold_start_ms=" + std::to_string(ms) + "\n";
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

void BootPhases::mark(const char* phase) const {
  if (!on_ || out_ == nullptr) return;
  std::string line = std::string("boot ") + phase + ": " + std::to_string(elapsed_ms(start_, Clock::now())) + " ms\n";
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

void BootPhases::first_render() {
  // The exchange lets only the first call print, and it prints nothing once "ready" has closed the
  // list.
  if (!ready_.load() && !drawn_.exchange(true)) mark("first render");
}

void BootPhases::painted() {
  if (!ready_.load() && !painted_.exchange(true)) mark("painted");
}

void BootPhases::ready() {
  if (!ready_.exchange(true)) mark("ready");
}

void on_ready(host::App& app, const ReadyState& state) {
  print_start_timing(elapsed_ms(state.start, Clock::now()));
  if (state.phases != nullptr) state.phases->ready();
  // Exits only after the line is printed and the phase list is closed.
  if (state.measurement) app.exit(0);
}

}  // namespace orv::shell
