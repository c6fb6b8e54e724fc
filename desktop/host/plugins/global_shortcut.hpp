// System-wide shortcuts: one handler for every report; reports are posted onto the main loop.
#pragma once

#include <functional>

#include "../app.hpp"

namespace orv::host {

using ShortcutHandler = std::function<void(App&, const platform::Chord&, platform::KeyState)>;

class GlobalShortcutPlugin : public Plugin {
 public:
  explicit GlobalShortcutPlugin(ShortcutHandler handler) : handler_(std::move(handler)) {}
  std::string name() const override { return "global-shortcut"; }
  result<void> start(App& app) override {
    app_ = &app;
    return {};
  }
  void stop(App& app) override { app.platform().shortcut.unregister_all(); }
  bool invoke(App&, const std::string&, const json&, const CallContext&, Reply&) override { return false; }
  result<void> register_chord(const platform::Chord& chord);

 private:
  App* app_ = nullptr;
  ShortcutHandler handler_;
};

}  // namespace orv::host
