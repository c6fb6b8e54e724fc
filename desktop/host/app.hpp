// The small desktop host: plug-ins, commands, events, windows and the event loop.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../base/json.hpp"
#include "../base/result.hpp"
#include "../platform/platform.hpp"
#include "bridge.hpp"
#include "config.hpp"
#include "reply_stash.hpp"

namespace orv::host {

class App;
class AssetCache;
class ThreadPool;

// Who sent a page command.
struct CallContext {
  CallContext() = default;
  CallContext(std::string label, bool embedded, std::shared_ptr<const PendingText> text = nullptr)
      : window_label(std::move(label)), embedded_page(embedded), pending(std::move(text)) {}
  std::string window_label;
  bool embedded_page = false;  // the page is the embedded client, not a remote address
  // An argument still to be read from the text the page sent beside it (take_pending), on the command's thread.
  std::shared_ptr<const PendingText> pending = nullptr;
};

// Answers a command exactly once; may be called from any thread.
using Reply = std::function<void(result<json>)>;

// The program's own commands. Returns false when `command` is not one of them.
// The arguments are handed over, not copied: a page's argument tree can be large.
using CommandHandler = std::function<bool(App&, const std::string& command, json args, const CallContext&, Reply&)>;
using SetupHook = std::function<result<void>(App&)>;
using WindowEventHandler = std::function<void(App&, platform::WebWindow&, platform::WindowEvent&)>;
using EventListener = std::function<void(const json& payload)>;
// Told once each when the main window exists ("window"), its document is first served ("page load") and a page
// first calls the shell ("first shell call"); may be called from any thread.
using BootPhaseHook = std::function<void(const char* phase)>;

class Plugin {
 public:
  virtual ~Plugin() = default;
  // The name pages address it by: "plugin:<name>|<command>".
  virtual std::string name() const = 0;
  virtual result<void> start(App&) { return {}; }
  virtual void stop(App&) {}
  // Returns false when `command` is not one of this plug-in's.
  virtual bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) = 0;
};

// What main assembles before the configuration exists.
struct AppDescription {
  std::vector<std::unique_ptr<Plugin>> plugins;
  CommandHandler command_handler;
  SetupHook setup;
  WindowEventHandler window_events;
  BootPhaseHook boot_phase;
  bool automation = false;
};

class App {
 public:
  App(platform::Platform platform, AppConfig config, AppDescription description);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Starts the plug-ins in registration order (stops early once a plug-in asked to exit).
  result<void> build();
  // Creates the main window, then runs the setup hook.
  result<void> start();
  // Runs the event loop until exit; returns the requested status.
  int run_loop();
  // start() then run_loop().
  result<int> run();
  bool exit_requested() const;
  int exit_status() const;

  const AppConfig& config() const { return config_; }
  platform::Platform& platform() { return platform_; }

  // Any thread.
  void post(std::function<void()> task);
  // Runs the task on the main loop after the delay.
  void post_after(std::chrono::milliseconds delay, std::function<void()> task);
  void spawn_blocking(std::function<void()> task);
  // Blocking work that must keep its order: one worker runs these tasks one after another, as submitted.
  void spawn_serial(std::function<void()> task);
  void exit(int status);

  // Main thread.
  platform::WebWindow* window(const std::string& label);
  void emit(const std::string& event, const json& payload);
  // The same, with the payload's JSON text handed to pages exactly as given (key order kept).
  void emit_text(const std::string& event, const std::string& payload_json);
  int listen(const std::string& event, EventListener listener);
  void unlisten(int id);
  template <class T>
  T* plugin(const std::string& name) {
    return dynamic_cast<T*>(find_plugin(name));
  }
  Plugin* find_plugin(const std::string& name);
  // The framework's built-in facilities (events, windows, application facts), addressed like plug-ins.
  void add_core_plugin(std::unique_ptr<Plugin> plugin);

  // A page's bridge message (JSON text) from a window; answers through the responder.
  void handle_page_message(platform::WebWindow& window, const std::string& message, platform::HeldText text,
                           const std::string& page_uri, platform::Responder respond);
  // Runs one command as if a page had sent it (tests, and the bridge itself).
  void dispatch(const std::string& command, json args, const CallContext& ctx, Reply reply);
  bool is_embedded_uri(const std::string& uri) const;
  std::string app_origin() const;

  // Events a page has asked to hear, per window label.
  void page_listen(const std::string& label, const std::string& event);
  void page_unlisten(const std::string& label, const std::string& event);
  bool page_listens(const std::string& label, const std::string& event) const;

  // Creates a window from the configuration (run() calls it for the main window).
  result<platform::WebWindow*> create_window(const WindowConfig& cfg);

 private:
  void deliver(const std::string& event, const json& payload, const std::string& text);
  std::optional<std::string> keep_reply(const std::string& window_label, std::string&& text, bool gzipped = false);
  // Runs the tasks on the worker pool and this thread together; returns when all are done.
  void run_all(std::vector<std::function<void()>>& tasks);
  platform::AssetResponse serve_reply(const platform::SchemeRequest& request);
  platform::Platform platform_;
  AppConfig config_;
  AppDescription desc_;
  std::vector<std::unique_ptr<Plugin>> core_plugins_;
  std::vector<std::unique_ptr<platform::WebWindow>> windows_;
  std::map<int, std::pair<std::string, EventListener>> listeners_;
  std::map<std::string, std::map<std::string, int>> page_listeners_;  // label -> event -> count
  int next_listener_ = 1;
  std::unique_ptr<ThreadPool> pool_;
  std::unique_ptr<ThreadPool> serial_;
  std::unique_ptr<AssetCache> assets_;
  struct Loop;
  std::unique_ptr<Loop> loop_;
  std::shared_ptr<std::atomic<bool>> alive_;
  ReplyStash replies_;
  std::atomic<bool> document_served_{false};
  std::atomic<bool> page_called_{false};
  void boot_phase(const char* phase, std::atomic<bool>* once = nullptr);
};

}  // namespace orv::host
