// The start-timing report: one line per "ready" from the web client.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace orv::host {
class App;
}

namespace orv::shell {

using Clock = std::chrono::steady_clock;

// True exactly when ORVANET_PERF exists and its value is valid UTF-8; the value itself is not looked at.
bool measurement_flag(const char* value);

// Whole milliseconds between two readings, truncated; a reading before the start counts as zero.
std::uint64_t elapsed_ms(Clock::time_point start, Clock::time_point now);

// "cold_start_ms=<ms>\n" on the given stream, flushed; a missing or closed stream drops it.
void print_start_timing(std::uint64_t ms, std::FILE* out = stdout);

// The boot's phases as plain lines on a stream ("boot <phase>: <ms> ms", from the start instant), written only
// when ORVANET_PERF is set; the first "ready" closes the list.
class BootPhases {
 public:
  BootPhases(Clock::time_point start, bool on, std::FILE* out = stderr) : start_(start), on_(on), out_(out) {}
  void mark(const char* phase) const;
  // The page's first frame with content: once, and only while the list is open (a reload draws again).
  void first_render();
  // The window's first draw after that frame: WebKit's picture of it is on screen.
  void painted();
  void ready();

 private:
  Clock::time_point start_;
  bool on_;
  std::FILE* out_;
  std::atomic<bool> drawn_{false};
  std::atomic<bool> painted_{false};
  std::atomic<bool> ready_{false};
};

struct ReadyState {
  Clock::time_point start;
  bool measurement = false;
  BootPhases* phases = nullptr;
};

// Listener for "ready": prints the line and, in a measurement run, asks the application to exit with 0.
void on_ready(host::App& app, const ReadyState& state);

}  // namespace orv::shell
