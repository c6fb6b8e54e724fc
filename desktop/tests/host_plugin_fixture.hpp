// An application on the memory platform with chosen plug-ins and a grant for them, for calling plug-in commands
// as a page would.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "memory_app.hpp"

namespace orv::testing {

inline std::filesystem::path make_plugin_root() { return make_temp_root("plugins"); }

class PluginShell : public MemoryApp {
 public:
  // `configure` may change the configuration before the application is made.
  PluginShell(std::vector<std::unique_ptr<host::Plugin>> plugins, std::filesystem::path root,
              const std::function<void(host::AppConfig&)>& configure = {})
      : MemoryApp(std::move(root), config(configure), describe(std::move(plugins))) {}

  // Also runs what the command posted onto the main loop after its answer.
  result<json> call(const std::string& command, const json& args, const std::string& label = "main") {
    auto answer = send(label, command, args);
    drain();
    return answer;
  }
  platform::memory::MemoryWindow* window(const std::string& label) { return mem.windows.find(label); }

 private:
  static host::AppConfig config(const std::function<void(host::AppConfig&)>& configure) {
    auto cfg = base_config("com.orvanet.plugins.test");
    cfg.identity.product_name = "Orvanet";
    cfg.identity.version = "1.0.76";
    cfg.window.document = "index.html";
    cfg.grant.windows = {"main", "other"};
    for (const char* c : {"check", "download", "install", "download_and_install"})
      cfg.grant.commands.push_back({"updater", c});
    for (const char* c : {"set_overlay_icon", "set_badge_count", "request_user_attention"})
      cfg.grant.commands.push_back({"window", c});
    if (configure) configure(cfg);
    return cfg;
  }
  static host::AppDescription describe(std::vector<std::unique_ptr<host::Plugin>> plugins) {
    host::AppDescription desc;
    desc.plugins = std::move(plugins);
    return desc;
  }
};

}  // namespace orv::testing
