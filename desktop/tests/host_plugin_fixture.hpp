// An application on the memory platform with chosen plug-ins and a grant for them, for calling plug-in commands
// as a page would.
#pragma once

#include <glib.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/app.hpp"
#include "test_support.hpp"
#include "platform/memory/memory.hpp"

namespace orv::testing {

inline std::filesystem::path make_plugin_root() { return make_temp_root("plugins"); }

class PluginShell {
 public:
  // `configure` may change the configuration before the application is made.
  PluginShell(std::vector<std::unique_ptr<host::Plugin>> plugins, std::filesystem::path root,
              const std::function<void(host::AppConfig&)>& configure = {})
      : root_(std::move(root)),
        mem(root_),
        platform_(mem.platform()),
        app(platform_, config(configure), describe(std::move(plugins))) {}
  ~PluginShell() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Sends one command from the window `label` and waits for its answer, running the main loop meanwhile.
  result<json> call(const std::string& command, const json& args, const std::string& label = "main") {
    std::optional<result<json>> answer;
    app.dispatch(command, args, host::CallContext{label, true}, [&answer](result<json> r) { answer = std::move(r); });
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    drain();
    return std::move(*answer);
  }
  void drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  platform::memory::MemoryWindow* window(const std::string& label) { return mem.windows.find(label); }
  const std::filesystem::path& root() const { return root_; }

 private:
  static host::AppConfig config(const std::function<void(host::AppConfig&)>& configure) {
    host::AppConfig cfg;
    cfg.identity.product_name = "Orvanet";
    cfg.identity.version = "1.0.76";
    cfg.identity.identifier = "com.orvanet.plugins.test";
    cfg.app_scheme = "orvanet";
    cfg.app_host = "localhost";
    cfg.window.label = "main";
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

  std::filesystem::path root_;

 public:
  platform::memory::MemoryPlatform mem;

 private:
  platform::Platform platform_;

 public:
  host::App app;
};

}  // namespace orv::testing
