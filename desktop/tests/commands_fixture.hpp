// An application on the memory platform with the shell's command handler, for calling commands as a page would.
#pragma once

#include <glib.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host/app.hpp"
#include "test_support.hpp"
#include "platform/memory/memory.hpp"
#include "src/commands.hpp"

namespace orv::testing {

class CommandShell {
 public:
  CommandShell()
      : root_(make_temp_root("commands")),
        mem(root_),
        platform_(mem.platform()),
        app(platform_, config(), description()) {}
  ~CommandShell() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Sends one command from the window `label` and waits for its answer, running the main loop meanwhile
  // (answers from the thread pool arrive through it).
  result<json> call(const std::string& label, const std::string& command, const json& args) {
    std::optional<result<json>> answer;
    app.dispatch(command, args, host::CallContext{label, true}, [&answer](result<json> r) { answer = std::move(r); });
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    return std::move(*answer);
  }

  std::filesystem::path data_dir() const { return root_ / "data"; }

 private:
  static host::AppConfig config() {
    host::AppConfig cfg;
    cfg.identity.identifier = "com.orvanet.desktop.test";
    cfg.app_scheme = "orvanet";
    cfg.app_host = "localhost";
    cfg.window.label = "main";
    return cfg;
  }
  static host::AppDescription description() {
    host::AppDescription desc;
    desc.command_handler = commands::invoke_handler;
    return desc;
  }

  std::filesystem::path root_;

 public:
  platform::memory::MemoryPlatform mem;

 private:
  platform::Platform platform_;

 public:
  host::App app;
};

}  // namespace orv::testing
