// What the application fixtures share: an application on the memory platform in a temporary folder of its own,
// removed with it, and commands sent to it as a page would send them.
#pragma once

#include <glib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "host/app.hpp"
#include "test_support.hpp"
#include "platform/memory/memory.hpp"

namespace orv::testing {

class MemoryApp {
 public:
  MemoryApp(std::filesystem::path root, host::AppConfig config, host::AppDescription description)
      : root_(std::move(root)),
        mem(root_),
        platform_(mem.platform()),
        app(platform_, std::move(config), std::move(description)) {}
  ~MemoryApp() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  MemoryApp(const MemoryApp&) = delete;
  MemoryApp& operator=(const MemoryApp&) = delete;

  // Sends one command from the window `label` and waits for its answer, running the main loop meanwhile
  // (answers from the thread pool arrive through it).
  result<json> send(const std::string& label, const std::string& command, const json& args) {
    std::optional<result<json>> answer;
    app.dispatch(command, args, host::CallContext{label, true}, [&answer](result<json> r) { answer = std::move(r); });
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    return std::move(*answer);
  }

  // Runs what was posted onto the main loop.
  void drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  const std::filesystem::path& root() const { return root_; }

 protected:
  // What every fixture's configuration starts from: the app scheme on localhost and a main window.
  static host::AppConfig base_config(const std::string& identifier) {
    host::AppConfig cfg;
    cfg.identity.identifier = identifier;
    cfg.app_scheme = "orvanet";
    cfg.app_host = "localhost";
    cfg.window.label = "main";
    return cfg;
  }

 private:
  std::filesystem::path root_;

 public:
  platform::memory::MemoryPlatform mem;

 private:
  platform::Platform platform_;

 public:
  host::App app;
};

}  // namespace orv::testing
