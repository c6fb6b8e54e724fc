// Deterministic in-memory platform for tests: records what the shell asked of the desktop.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../platform.hpp"

namespace orv::platform::memory {

// Every window request, in order, as "label:request" (e.g. "main:show").
struct RequestLog {
  std::vector<std::string> entries;
  void add(std::string e) { entries.push_back(std::move(e)); }
  void clear() { entries.clear(); }
};

class MemoryWindow : public WebWindow {
 public:
  MemoryWindow(WindowSpec spec, WindowHandlers handlers, RequestLog& log);
  const std::string& label() const override { return spec_.label; }
  result<void> show() override;
  result<void> hide() override;
  result<void> unminimize() override;
  result<void> focus() override;
  result<void> set_urgent(bool urgent) override;
  result<void> set_icon_png(const std::vector<std::uint8_t>& png) override;
  result<void> set_overlay_png(const std::vector<std::uint8_t>& png) override;
  result<void> set_badge_count(std::optional<std::int64_t> count) override;
  bool visible() const override { return visible_; }
  bool minimized() const override { return minimized_; }
  void deliver_event(const std::string& event, const std::string& payload_json) override;
  std::string current_uri() const override { return uri_; }
  void reload() override { log_.add(spec_.label + ":reload"); }

  // Test controls.
  void set_uri(std::string uri) { uri_ = std::move(uri); }
  void minimize() { minimized_ = true; }
  void fail_requests(bool fail) { fail_ = fail; }
  // Sends a bridge message as the page would; returns the reply text once it arrives.
  void post_from_page(const std::string& message, std::function<void(std::string)> on_reply);
  // The same, with a long text beside the envelope.
  void post_from_page(const std::string& envelope, HeldText text, std::function<void(std::string)> on_reply);
  // Fires a window event (e.g. the close button) through the host's handler.
  WindowEvent fire(WindowEventKind kind);

  const WindowSpec& spec() const { return spec_; }
  std::vector<std::pair<std::string, std::string>> delivered;  // (event, payload JSON)
  bool urgent = false;
  std::vector<std::uint8_t> overlay_png;  // empty: no overlay
  std::optional<std::int64_t> badge_count;

 private:
  result<void> request(const char* what);
  WindowSpec spec_;
  WindowHandlers handlers_;
  RequestLog& log_;
  std::string uri_;
  bool visible_ = false;
  bool minimized_ = false;
  bool fail_ = false;
};

class MemoryWindowSystem : public WindowSystem {
 public:
  result<void> register_scheme(const std::string& scheme,
                               std::function<AssetResponse(const SchemeRequest&)> serve) override;
  result<std::unique_ptr<WebWindow>> create(const WindowSpec& spec, WindowHandlers handlers) override;
  result<void> set_theme(const std::optional<std::string>& t) override {
    theme = t;
    return {};
  }
  std::optional<std::string> theme;

  // Fetches a path through the registered scheme, as the web view would; from a window, as its page at the
  // window's current address.
  AssetResponse fetch(const std::string& path) const;
  AssetResponse fetch(const std::string& path, MemoryWindow& from) const;
  MemoryWindow* find(const std::string& label) const;

  RequestLog log;
  std::string scheme;
  bool fail_create = false;

 private:
  std::function<AssetResponse(const SchemeRequest&)> serve_;
  std::vector<MemoryWindow*> windows_;
};

class MemoryBrowser : public Browser {
 public:
  result<void> open(const std::string& url) override;
  std::vector<std::string> opened;
  std::optional<std::string> fail_with;
};

class MemoryFolders : public Folders {
 public:
  explicit MemoryFolders(std::filesystem::path root) : root_(std::move(root)) {}
  std::filesystem::path data_home() const override { return root_ / "data"; }
  std::filesystem::path config_home() const override { return root_ / "config"; }
  std::filesystem::path cache_home() const override { return root_ / "cache"; }
  std::filesystem::path state_home() const override { return root_ / "state"; }
  std::filesystem::path downloads() const override { return root_ / "Downloads"; }
  // A build folder's program unless a test places it elsewhere.
  std::filesystem::path program() const override {
    return program_path.empty() ? root_ / "build" / "orvanet" : program_path;
  }
  std::filesystem::path program_path;

 private:
  std::filesystem::path root_;
};

class MemoryInstanceLock : public InstanceLock {
 public:
  result<InstanceRole> acquire(const std::string& name, const std::vector<std::string>& argv,
                               SecondLaunch on_second_launch) override;
  void release() override { released = true; }
  // Simulates a later launch handing its arguments over.
  void second_launch(std::vector<std::string> argv, std::filesystem::path cwd);

  bool secondary = false;  // act as if another instance held the name
  bool released = false;
  std::string name;

 private:
  SecondLaunch on_second_;
};

class MemoryNotifier : public Notifier {
 public:
  result<void> show(const Toast& toast, ToastActivated on_activated) override;
  // Clicks the n-th shown toast (action "" for its body).
  void activate(std::size_t index, const std::string& action);
  std::vector<Toast> shown;
  std::optional<std::string> fail_with;

 private:
  std::vector<ToastActivated> callbacks_;
};

class MemoryTray : public Tray {
 public:
  result<void> build(TraySpec spec) override;
  void choose(const std::string& item_id);
  std::optional<TraySpec> built;
  std::optional<std::string> fail_with;
};

class MemoryShortcut : public Shortcut {
 public:
  result<void> register_chord(const Chord& chord, std::function<void(const Chord&, KeyState)> report) override;
  void unregister_all() override { registered.reset(); }
  void press(KeyState state);
  std::optional<Chord> registered;
  std::optional<std::string> fail_with;

 private:
  std::function<void(const Chord&, KeyState)> report_;
};

// Vault entries in a map, with failure injection. Test code may read and seed `entries` directly.
class MemoryVault : public Vault {
 public:
  result<std::unique_ptr<VaultEntry>> entry(const std::string& service, const std::string& account) override;

  struct Stored {
    std::vector<std::uint8_t> bytes;
    bool is_text = false;
  };
  std::map<std::pair<std::string, std::string>, Stored> entries;

  std::optional<std::string> unavailable;   // no entry handle can be made
  std::optional<std::string> locked;        // every read, write and removal fails with this text
  std::optional<std::string> write_fails;   // writes fail with this text and store nothing
  std::optional<std::string> remove_fails;  // removals fail with this text
  bool read_back_differs = false;           // reads of a found entry return altered bytes
  // Asked before every operation ("read_text", "read_secret", "write_text", "write_secret", "remove") with the
  // account; a returned text fails that operation. It may throw, standing for an unexpected internal error.
  // It must not call the vault.
  std::function<std::optional<std::string>(const std::string& op, const std::string& account)> fault;
  std::vector<std::string> calls;  // "op account", in order

  std::mutex mutex;
};

class MemorySchemeRegistry : public SchemeRegistry {
 public:
  void register_handler(const SchemeHandler& handler) override { registered.push_back(handler); }
  std::vector<SchemeHandler> registered;
};

// Owns one of each and hands them out as a Platform.
struct MemoryPlatform {
  explicit MemoryPlatform(std::filesystem::path root) : folders(std::move(root)) {}
  MemoryWindowSystem windows;
  MemoryBrowser browser;
  MemoryFolders folders;
  MemoryInstanceLock instance;
  MemoryNotifier notifier;
  MemoryTray tray;
  MemoryShortcut shortcut;
  MemoryVault vault;
  MemorySchemeRegistry links;
  Platform platform() { return Platform{windows, browser, folders, instance, notifier, tray, shortcut, vault, links}; }
};

}  // namespace orv::platform::memory
