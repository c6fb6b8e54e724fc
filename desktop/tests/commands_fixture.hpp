// An application on the memory platform with the shell's command handler, for calling commands as a page would.
#pragma once

#include <filesystem>
#include <string>

#include "memory_app.hpp"
#include "src/commands.hpp"

namespace orv::testing {

class CommandShell : public MemoryApp {
 public:
  CommandShell() : MemoryApp(make_temp_root("commands"), config(), description()) {}

  result<json> call(const std::string& label, const std::string& command, const json& args) {
    return send(label, command, args);
  }

  std::filesystem::path data_dir() const { return root() / "data"; }

 private:
  static host::AppConfig config() { return base_config("com.orvanet.desktop.test"); }
  static host::AppDescription description() {
    host::AppDescription desc;
    desc.command_handler = commands::invoke_handler;
    return desc;
  }
};

}  // namespace orv::testing
