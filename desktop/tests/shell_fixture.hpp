// The shell on the memory platform: plug-ins, setup hook and close handler as the program wires them, with one
// ordered log of window requests and of the events the application emits.
#pragma once

#include <glib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/app.hpp"
#include "test_support.hpp"
#include "host/plugins/deep_link.hpp"
#include "host/plugins/global_shortcut.hpp"
#include "platform/memory/memory.hpp"
#include "src/shell.hpp"

namespace orv::testing {

inline std::filesystem::path make_shell_root() { return make_temp_root("shell"); }

class ShellFixture {
 public:
  explicit ShellFixture(bool measurement = false)
      : root_(make_shell_root()), mem(root_), platform_(mem.platform()), app(platform_, config(), description()) {
    params.start = std::chrono::steady_clock::now();
    params.measurement = measurement;
    for (const char* event : {"open-box", "notification-open", host::kDeepLinkEvent})
      app.listen(event, [this, event](const json& payload) {
        log().add(std::string("emit:") + event);
        emitted.emplace_back(event, payload);
      });
  }
  ~ShellFixture() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Plug-ins started, main window created, setup hook run.
  result<void> start() {
    if (auto built = app.build(); !built) return built;
    return app.start();
  }
  // Plug-ins started and setup hook run, but no window ever created.
  result<void> start_without_window() {
    if (auto built = app.build(); !built) return built;
    return shell::setup_shell(app, params);
  }

  // Runs what was posted onto the main loop.
  void drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }

  platform::memory::RequestLog& log() { return mem.windows.log; }
  platform::memory::MemoryWindow* main() { return mem.windows.find("main"); }
  std::vector<std::string> entries_after_create() {
    std::vector<std::string> out;
    for (auto& e : log().entries)
      if (e != "main:create") out.push_back(e);
    return out;
  }

  // Lays the program out as `make install` or the package does (<prefix>/bin/orvanet beside its desktop entry) and
  // runs it from there; call before start(). Returns the prefix.
  std::filesystem::path install(const std::string& package_type = "") {
    const auto prefix = root_ / "prefix";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share" / "applications");
    write(prefix / "bin" / "orvanet", "program");
    write(prefix / "share" / "applications" / "com.orvanet.desktop.desktop", "[Desktop Entry]\n");
    if (!package_type.empty()) {
      std::filesystem::create_directories(prefix / "share" / "orvanet");
      write(prefix / "share" / "orvanet" / "package-type", package_type + "\n");
    }
    mem.folders.program_path = prefix / "bin" / "orvanet";
    return prefix;
  }
  static void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

  static inline std::vector<std::uint8_t> kIcon{0x89, 'P', 'N', 'G', 1, 2, 3};
  shell::SetupParams params;

 private:
  host::AppConfig config() {
    host::AppConfig cfg;
    cfg.identity.product_name = "Orvanet";
    cfg.identity.identifier = "com.orvanet.desktop";
    cfg.app_scheme = "orvanet";
    cfg.app_host = "localhost";
    cfg.window.label = "main";
    cfg.window.document = "index.html";
    cfg.deep_link_schemes = {"orvanet"};
    cfg.default_icon_png = kIcon;
    return cfg;
  }
  host::AppDescription description() {
    host::AppDescription desc;
    desc.plugins.push_back(std::make_unique<host::DeepLinkPlugin>(std::vector<std::string>{"orvanet"}));
    desc.plugins.push_back(std::make_unique<host::GlobalShortcutPlugin>(shell::on_box_shortcut));
    desc.setup = [this](host::App& a) { return shell::setup_shell(a, params); };
    desc.window_events = shell::hide_on_close;
    return desc;
  }

  std::filesystem::path root_;

 public:
  platform::memory::MemoryPlatform mem;

 private:
  platform::Platform platform_;

 public:
  host::App app;
  std::vector<std::pair<std::string, json>> emitted;
};

}  // namespace orv::testing
