// The shell on the memory platform: plug-ins, setup hook and close handler as the program wires them, with one
// ordered log of window requests and of the events the application emits.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "memory_app.hpp"
#include "host/plugins/deep_link.hpp"
#include "host/plugins/global_shortcut.hpp"
#include "src/shell.hpp"

namespace orv::testing {

inline std::filesystem::path make_shell_root() { return make_temp_root("shell"); }

class ShellFixture : public MemoryApp {
 public:
  // The setup hook reads `params` only once the fixture is made.
  explicit ShellFixture(bool measurement = false) : MemoryApp(make_shell_root(), config(), description(this)) {
    params.start = std::chrono::steady_clock::now();
    params.measurement = measurement;
    for (const char* event : {"open-box", "notification-open", host::kDeepLinkEvent})
      app.listen(event, [this, event](const json& payload) {
        log().add(std::string("emit:") + event);
        emitted.emplace_back(event, payload);
      });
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
    const auto prefix = root() / "prefix";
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
  static host::AppConfig config() {
    auto cfg = base_config("com.orvanet.desktop");
    cfg.identity.product_name = "Orvanet";
    cfg.window.document = "index.html";
    cfg.deep_link_schemes = {"orvanet"};
    cfg.default_icon_png = kIcon;
    return cfg;
  }
  static host::AppDescription description(ShellFixture* self) {
    host::AppDescription desc;
    desc.plugins.push_back(std::make_unique<host::DeepLinkPlugin>(std::vector<std::string>{"orvanet"}));
    desc.plugins.push_back(std::make_unique<host::GlobalShortcutPlugin>(shell::on_box_shortcut));
    desc.setup = [self](host::App& a) { return shell::setup_shell(a, self->params); };
    desc.window_events = shell::on_window_event;
    return desc;
  }

 public:
  std::vector<std::pair<std::string, json>> emitted;
};

}  // namespace orv::testing
