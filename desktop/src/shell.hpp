// The ways back to the main window: tray, Box shortcut, close-to-tray and a second launch.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "shell_contract.hpp"
#include "platform/shortcut.hpp"
#include "platform/window.hpp"

namespace orv::host {
class App;
}

namespace orv::shell {

class BootPhases;

inline constexpr const char* kMainWindow = "main";
inline constexpr const char* kTrayId = "orvanet";
inline constexpr const char* kOpenBoxEvent = contract::kOpenBoxEvent;
inline constexpr const char* kFirstRenderEvent = contract::kFirstRenderEvent;
inline constexpr const char* kReadyEvent = contract::kReadyEvent;
// "Quit Orvanet" asks the page to finish its last save first, within a short bound.
inline constexpr const char* kQuitRequestedEvent = contract::kQuitRequestedEvent;
inline constexpr const char* kQuitReadyEvent = contract::kQuitReadyEvent;
inline constexpr std::chrono::milliseconds kQuitSaveBound{3000};
// How long "ready" waits for the window to paint the page's first screen.
inline constexpr std::chrono::milliseconds kPaintBound{1000};

// Ctrl+Shift+Space.
platform::Chord box_chord();

// The desktop entry's actions mirror the tray menu, for desktops without a tray: a launch whose single argument is
// one of these does what the tray item of that id does.
struct LaunchAction {
  const char* argument;
  const char* tray_item;
};
inline constexpr LaunchAction kLaunchActions[] = {{"--write", "write"}, {"--queue", "queue"}, {"--quit", "quit"}};

// The tray item a launch's argument list asks for, if any.
std::optional<std::string> launch_action(const std::vector<std::string>& argv);

struct SetupParams {
  std::chrono::steady_clock::time_point start;  // the first reading of main
  platform::Chord chord = box_chord();
  bool measurement = false;
  BootPhases* phases = nullptr;              // outlives the application
  std::optional<std::string> launch_action;  // this launch's own action, when it starts the program
};

// The setup hook: shortcut, the boot listeners ("first render", "ready"), tray, in that order; the first failure
// aborts start-up. A first launch from "Write something" opens the Box once the page is ready.
result<void> setup_shell(host::App& app, const SetupParams& params);

void on_tray_menu_event(host::App& app, const std::string& item_id);
// Exits with 0 once the page has answered "quit-ready", or after `bound`, or at once when no page listens.
void quit_after_last_save(host::App& app, std::chrono::milliseconds bound);
// SIGTERM (a desktop log-out), SIGINT and SIGHUP quit as "Quit Orvanet" does, through the main loop, so the page's
// pending saves are written first and the tray's files go with the application; a second signal stops the wait.
// The handlers last as long as the value.
class QuitOnSignals {
 public:
  explicit QuitOnSignals(host::App& app);
  ~QuitOnSignals();
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

 private:
  static int on_signal(void* self);
  host::App& app_;
  bool quitting_ = false;
  std::vector<unsigned int> sources_;
};

// The first of the desktop's language names (most preferred first, as the locale settings give them) that the
// program's texts are written in; "en" when none is.
std::string text_language(const std::vector<std::string>& language_names);

// Runs on the main loop (the global-shortcut plug-in posts its reports there).
void on_box_shortcut(host::App& app, const platform::Chord& chord, platform::KeyState state);
void open_box(host::App& app);
// Installed for every window: a close request hides the window instead.
void hide_on_close(host::App& app, platform::WebWindow& window, platform::WindowEvent& event);
// Every window's events: a close request as hide_on_close, the window's quit key as "Quit Orvanet".
void on_window_event(host::App& app, platform::WebWindow& window, platform::WindowEvent& event);
// A launch action does what its tray item does; any other launch hands its arguments to the link handling and
// raises the window.
void on_second_instance(host::App& app, std::vector<std::string> argv, std::filesystem::path cwd);
// The web-view window labelled "main", or null.
platform::WebWindow* get_main_window(host::App& app);

// Window requests never fail an operation: each failing step is ignored and the next one runs.
void show_unminimize_focus(platform::WebWindow& window);
void unminimize_show_focus(platform::WebWindow& window);

}  // namespace orv::shell
