// The machine's GL renderer, asked once at start in a short-lived child process: loading a GL driver takes tens
// of milliseconds and leaves its libraries in the process, so the shell starts the question first and takes the
// answer only when it creates its window, without keeping any of it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace orv::platform::linux_ {

class RendererProbe {
 public:
  // Forks the child that asks; call before any other thread exists.
  static RendererProbe start();
  RendererProbe() = default;
  RendererProbe(RendererProbe&&) noexcept;
  RendererProbe& operator=(RendererProbe&&) noexcept;
  ~RendererProbe();

  // The renderer's name, waiting for the child at most `bound`; empty when no GL answered. Asked once; later
  // calls answer the same.
  const std::string& name(std::chrono::milliseconds bound = std::chrono::milliseconds(1000));
  // How long the question took in all, and how much of it `name` waited for.
  std::chrono::microseconds asked_for() const { return asked_; }
  std::chrono::microseconds waited_for() const { return waited_; }
  // What starting the question cost the shell itself.
  std::chrono::microseconds start_cost() const { return forked_; }

 private:
  pid_t child_ = -1;
  int fd_ = -1;
  std::chrono::steady_clock::time_point started_{};
  std::optional<std::string> name_;
  std::chrono::microseconds asked_{0}, waited_{0}, forked_{0};
};

// The renderer's name, asked in this process (what the child runs); empty when no GL answers.
std::string gl_renderer_name();

}  // namespace orv::platform::linux_
