/*
 * Runs the desktop host: it registers the app-scheme handler and starts plug-ins, creates windows,
 * runs a GLib main loop, and routes page bridge messages to plug-ins or the program's command
 * handler. A page message enters handle_page_message, which rejects remote pages, parses the
 * envelope and calls dispatch; dispatch wraps the responder so each call is answered once and on
 * the main thread. Large replies are gzipped on the worker pool and stashed in replies_, which
 * serve_reply hands back when the page fetches the token. Posted tasks share alive_, so they do
 * nothing once the App is destroyed, and build must precede start or run.
 */
#include "app.hpp"

#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "../base/gobject.hpp"
#include "args.hpp"
#include "assets.hpp"
#include "bridge.hpp"
#include "grant.hpp"
#include "gzip.hpp"
#include "plugins/core.hpp"
#include "thread_pool.hpp"

namespace orv::host {

// Exit status and request are atomics because exit may be called from any thread while the loop
// thread reads them.
struct App::Loop {
  GMainLoopRef loop;
  std::atomic<int> status{0};
  std::atomic<bool> exit_requested{false};
};

namespace {

constexpr const char* kUnexpectedError = "An unexpected error stopped this request. Nothing was changed.";

// Owned by the GLib source; free_posted deletes it once the source is removed.
struct PostedTask {
  std::function<void()> task;
  std::shared_ptr<std::atomic<bool>> alive;
};

gboolean run_posted(gpointer data) {
  auto* p = static_cast<PostedTask*>(data);
  // A task that arrives after the application is gone does nothing.
  if (p->alive->load()) p->task();
  // Removing the source makes each posted task run at most once.
  return G_SOURCE_REMOVE;
}

void free_posted(gpointer data) { delete static_cast<PostedTask*>(data); }

// Exactly one answer per call, on the main thread, whoever answers.
// Replies with a text this long are compressed ahead, on the workers.
constexpr std::size_t kCompressAheadBytes = 1u << 20;

// A string member of at least `bytes`.
bool has_text_over(const json& value, std::size_t bytes) {
  // Only top-level string members count; a long string nested deeper, or a non-object answer, is
  // never compressed ahead.
  if (!value.is_object()) return false;
  for (const auto& member : value)
    if (member.is_string() && member.get_ref<const std::string&>().size() >= bytes) return true;
  return false;
}

// The main thread is taken as the thread that calls this, so dispatch must run on the main thread.
// The answered flag's exchange lets only the first answer through; later ones, from any thread,
// are dropped.
Reply once_on_main(App& app, std::shared_ptr<std::atomic<bool>> alive, std::function<void(result<json>)> deliver) {
  auto answered = std::make_shared<std::atomic<bool>>(false);
  auto main_thread = std::this_thread::get_id();
  return [&app, alive, answered, main_thread, deliver = std::move(deliver)](result<json> answer) {
    if (answered->exchange(true)) return;
    if (std::this_thread::get_id() == main_thread) {
      deliver(std::move(answer));
      return;
    }
    // The posted lambda holds only a pointer to the answer, which is moved out once when the task
    // runs.
    auto shared = std::make_shared<result<json>>(std::move(answer));
    app.post([deliver, shared] { deliver(std::move(*shared)); });
  };
}

}  // namespace

App::App(platform::Platform platform, AppConfig config, AppDescription description)
    : platform_(platform),
      config_(std::move(config)),
      desc_(std::move(description)),
      pool_(std::make_unique<ThreadPool>(std::max(2u, std::thread::hardware_concurrency()))),
      serial_(std::make_unique<ThreadPool>(1)),
      assets_(std::make_unique<AssetCache>()),
      loop_(std::make_unique<Loop>()),
      alive_(std::make_shared<std::atomic<bool>>(true)) {
  core_plugins_ = core_plugins();
}

App::~App() {
  // Cleared first so that tasks already posted but not yet run do nothing; plug-ins then stop in
  // reverse registration order.
  alive_->store(false);
  for (auto it = desc_.plugins.rbegin(); it != desc_.plugins.rend(); ++it) (*it)->stop(*this);
  serial_.reset();  // finishes queued blocking work before the windows go
  pool_.reset();
  windows_.clear();
}

result<void> App::build() {
  auto scheme = platform_.windows.register_scheme(config_.app_scheme, [this](const platform::SchemeRequest& request) {
    // Reply tokens are served before any asset lookup, so that path never reaches the asset cache.
    if (request.path.starts_with(kReplyPath)) return serve_reply(request);
    auto answer = serve_asset(config_, request.path, fresh_nonce, assets_.get());
    if (answer.status == 200 && answer.mime.starts_with("text/html")) {
      // A new document in a window: what its last page did not fetch is not for this one.
      if (request.window) replies_.drop_window(request.window->label());
      // The document_served_ flag makes "page load" reported only for the first HTML document.
      boot_phase("page load", &document_served_);
    }
    return answer;
  });
  if (!scheme) return scheme;
  for (auto& plugin : desc_.plugins) {
    auto started = plugin->start(*this);
    if (!started) return fail("plug-in " + plugin->name() + ": " + started.message());
    if (loop_->exit_requested.load()) break;  // e.g. a second launch handed over
  }
  // The client's files are decoded while the window and its web view start, before the page asks for them.
  if (!loop_->exit_requested.load()) spawn_blocking([this] { assets_->warm(config_); });
  return {};
}

void App::boot_phase(const char* phase, std::atomic<bool>* once) {
  // Returns early without a hook, or when the once flag was already set; exchange sets it, so
  // concurrent callers report a phase at most once.
  if (!desc_.boot_phase || (once != nullptr && once->exchange(true))) return;
  desc_.boot_phase(phase);
}

bool App::exit_requested() const { return loop_->exit_requested.load(); }
int App::exit_status() const { return loop_->status.load(); }

result<void> App::start() {
  auto main = create_window(config_.window);
  if (!main) return main.error();
  boot_phase("window");
  if (desc_.setup) {
    auto setup = desc_.setup(*this);
    if (!setup) return setup;
  }
  return {};
}

int App::run_loop() {
  // If exit came before the loop existed, no loop is created and the stored status is returned at
  // once.
  if (loop_->exit_requested.load()) return loop_->status.load();
  loop_->loop.reset(g_main_loop_new(nullptr, FALSE));
  g_main_loop_run(loop_->loop.get());
  return loop_->status.load();
}

result<int> App::run() {
  if (loop_->exit_requested.load()) return loop_->status.load();
  auto started = start();
  if (!started) return started.error();
  return run_loop();
}

void App::post(std::function<void()> task) {
  auto* p = new PostedTask{std::move(task), alive_};
  // GLib owns p from here and calls free_posted after run_posted removes the source.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted, p, free_posted);
}

void App::post_after(std::chrono::milliseconds delay, std::function<void()> task) {
  auto* p = new PostedTask{std::move(task), alive_};
  // The delay is passed as whole milliseconds, cast to guint.
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_posted, p, free_posted);
}

void App::spawn_blocking(std::function<void()> task) { pool_->submit(std::move(task)); }

void App::spawn_serial(std::function<void()> task) { serial_->submit(std::move(task)); }

void App::exit(int status) {
  loop_->status.store(status);
  // The status is stored before the flag, so a reader that sees the request also sees its status.
  loop_->exit_requested.store(true);
  // Quitting is posted because exit may run off the main thread; if no loop exists yet, the quit
  // does nothing and run_loop's own check returns.
  post([this] {
    if (loop_->loop) g_main_loop_quit(loop_->loop.get());
  });
}

platform::WebWindow* App::window(const std::string& label) {
  for (auto& w : windows_)
    if (w->label() == label) return w.get();
  return nullptr;
}

result<platform::WebWindow*> App::create_window(const WindowConfig& cfg) {
  platform::WindowSpec spec;
  spec.label = cfg.label;
  spec.title = cfg.title;
  spec.url = app_origin() + "/" + cfg.document;
  spec.bridge_origin = app_origin();
  spec.bridge_world = kBridgeWorld;
  spec.bridge_page_script = bridge_script();
  spec.bridge_world_script = bridge_world_script();
  spec.width = cfg.width;
  spec.height = cfg.height;
  spec.min_width = cfg.min_width;
  spec.min_height = cfg.min_height;
  spec.centered = cfg.centered;
  spec.resizable = cfg.resizable;
  spec.native_file_drop = cfg.native_file_drop;
  spec.visible = cfg.visible;
  spec.icon_png = config_.default_icon_png;
  // Automation is enabled only for the main window's label.
  spec.automation = desc_.automation && cfg.label == config_.window.label;

  platform::WindowHandlers handlers;
  handlers.on_event = [this](platform::WebWindow& w, platform::WindowEvent& ev) {
    // Stashed replies a destroyed window never fetched are dropped with it.
    if (ev.kind == platform::WindowEventKind::destroyed) replies_.drop_window(w.label());
    if (desc_.window_events) desc_.window_events(*this, w, ev);
  };
  handlers.on_message = [this](platform::WebWindow& w, const std::string& message, platform::HeldText text,
                               const std::string& uri, platform::Responder respond) {
    handle_page_message(w, message, std::move(text), uri, respond);
  };
  auto created = platform_.windows.create(spec, std::move(handlers));
  if (!created) return created.error();
  windows_.push_back(std::move(created.value()));
  return windows_.back().get();
}

std::string App::app_origin() const { return config_.app_scheme + "://" + config_.app_host; }

bool App::is_embedded_uri(const std::string& uri) const {
  std::string origin = app_origin();
  return uri == origin || uri.starts_with(origin + "/") || uri.starts_with(origin + "?") ||
         uri.starts_with(origin + "#");
}

void App::emit(const std::string& event, const json& payload) {
  // The replace handler turns invalid UTF-8 into replacement characters instead of throwing while
  // dumping.
  deliver(event, payload, payload.dump(-1, ' ', false, json::error_handler_t::replace));
}

void App::emit_text(const std::string& event, const std::string& text) {
  // Parsed without exceptions; text that is not valid JSON is dropped and reaches no listener.
  json payload = json::parse(text, nullptr, false);
  if (!payload.is_discarded()) deliver(event, payload, text);
}

void App::deliver(const std::string& event, const json& payload, const std::string& text) {
  // Copy first: a listener may add or remove listeners.
  std::vector<EventListener> matching;
  for (auto& [id, entry] : listeners_)
    if (entry.first == event) matching.push_back(entry.second);
  for (auto& l : matching) l(payload);
  for (auto& w : windows_) {
    auto it = page_listeners_.find(w->label());
    // Pages get the original text only when their window's label has subscribed; page_listen
    // stores 1 however often it is called, so one page_unlisten ends it.
    if (it != page_listeners_.end() && it->second.contains(event)) w->deliver_event(event, text);
  }
}

int App::listen(const std::string& event, EventListener listener) {
  // Ids start at 1 and only grow, so an id is never reused after unlisten.
  int id = next_listener_++;
  listeners_[id] = {event, std::move(listener)};
  return id;
}

void App::unlisten(int id) { listeners_.erase(id); }

void App::page_listen(const std::string& label, const std::string& event) { page_listeners_[label][event] = 1; }

bool App::page_listens(const std::string& label, const std::string& event) const {
  auto it = page_listeners_.find(label);
  return it != page_listeners_.end() && it->second.contains(event);
}

void App::page_unlisten(const std::string& label, const std::string& event) {
  auto it = page_listeners_.find(label);
  if (it != page_listeners_.end()) it->second.erase(event);
}

Plugin* App::find_plugin(const std::string& name) {
  // The description's plug-ins are searched first, so one of them shadows a core plug-in of the
  // same name.
  for (auto& p : desc_.plugins)
    if (p->name() == name) return p.get();
  for (auto& p : core_plugins_)
    if (p->name() == name) return p.get();
  return nullptr;
}

void App::add_core_plugin(std::unique_ptr<Plugin> plugin) { core_plugins_.push_back(std::move(plugin)); }

std::optional<std::string> App::keep_reply(const std::string& window_label, std::string&& text, bool gzipped) {
  auto token = replies_.keep(window_label, std::move(text), gzipped);
  // An unfetched text is freed soon after its time is up, not at the next request.
  if (token) post_after(ReplyStash::kLifetime + std::chrono::seconds(1), [this] { replies_.sweep(); });
  return token;
}

platform::AssetResponse App::serve_reply(const platform::SchemeRequest& request) {
  // The token is whatever follows the reply path; take is given the window's label (empty without
  // one) and whether the request came from an embedded page.
  const std::string_view token = std::string_view(request.path).substr(kReplyPath.size());
  bool gzipped = false;
  auto text = replies_.take(token, request.window ? request.window->label() : std::string(),
                            request.window != nullptr && is_embedded_uri(request.page_uri), &gzipped);
  // 404 whenever take yields nothing, with no-store so the refusal is not cached.
  if (!text) return {404, "text/plain; charset=utf-8", {{"Cache-Control", "no-store"}}, "Not found"};
  platform::AssetResponse r{
      200, "text/plain; charset=utf-8", {{"Cache-Control", "no-store"}}, std::move(*text), !gzipped};
  r.gzipped = gzipped;
  return r;
}

// Batch is shared so a helper that starts after this returns still reads valid counters; it then
// fetches an index past size and never dereferences list. With 4 tasks, 3 helpers are submitted
// and this thread works too; with none, the wait ends at once.
void App::run_all(std::vector<std::function<void()>>& tasks) {
  struct Batch {
    std::size_t size = 0;
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::mutex mutex;
    std::condition_variable cv;
  };
  auto batch = std::make_shared<Batch>();
  batch->size = tasks.size();
  auto* list = &tasks;
  // Each hand takes the next task until none is left; a helper that comes late finds none and touches nothing.
  auto work = [batch, list] {
    // fetch_add hands out each index exactly once, whichever thread takes it.
    for (std::size_t i; (i = batch->next.fetch_add(1)) < batch->size;) {
      (*list)[i]();
      std::lock_guard lock(batch->mutex);
      if (++batch->done == batch->size) batch->cv.notify_all();
    }
  };
  for (std::size_t i = 1; i < tasks.size(); i++) pool_->submit(work);
  work();
  std::unique_lock lock(batch->mutex);
  batch->cv.wait(lock, [&] { return batch->done == batch->size; });
}

void App::handle_page_message(platform::WebWindow& window, const std::string& message, platform::HeldText text,
                              const std::string& page_uri, platform::Responder respond) {
  // A long text member is kept for the page to fetch through the app scheme rather than sent down the channel.
  // One of megabytes (a record) is compressed ahead on the workers, in pieces side by side, so that neither its
  // compression nor its many pieces hold up this loop, which answers the page's other calls meanwhile.
  auto deliver = [this, label = window.label(), respond](result<json> answer) {
    // Only successful answers with a top-level string of at least 1048576 bytes take this path.
    if (answer.ok() && has_text_over(answer.value(), kCompressAheadBytes)) {
      auto shared = std::make_shared<result<json>>(std::move(answer));
      spawn_blocking([this, label, respond, shared] {
        RunAll run = [this](std::vector<std::function<void()>>& tasks) { run_all(tasks); };
        std::string reply = reply_envelope(std::move(*shared), [this, &label, &run](std::string&& text) {
          std::string gz = gzip_pieces(text, run);
          // The uncompressed text is released as soon as its compressed copy exists, before the
          // stash keeps it.
          std::string().swap(text);
          return keep_reply(label, std::move(gz), true);
        });
        auto out = std::make_shared<std::string>(std::move(reply));
        // The finished envelope is handed to the responder on the main thread.
        post([respond, out] { respond(std::move(*out)); });
      });
      return;
    }
    // Smaller answers are enveloped here, with long members kept uncompressed.
    respond(reply_envelope(std::move(answer),
                           [this, &label](std::string&& text) { return keep_reply(label, std::move(text)); }));
  };
  // Remote pages get nothing, the program's own commands included.
  if (!is_embedded_uri(page_uri)) {
    deliver(fail("This page may not call the shell."));
    return;
  }
  // A text beside the envelope (a save's record) is only held here: the command's own thread reads it.
  auto call = text ? parse_bridge_message(message, std::move(text)) : parse_bridge_message(message);
  if (!call) {
    deliver(call.error());
    return;
  }
  boot_phase("first shell call", &page_called_);
  // The page is marked embedded because remote pages were refused above.
  CallContext ctx{window.label(), true, std::move(call->pending)};
  dispatch(call->command, std::move(call->args), ctx, deliver);
}

void App::dispatch(const std::string& command, json args, const CallContext& ctx, Reply deliver) {
  // Every branch below answers through this wrapper, so a second answer is dropped.
  Reply reply = once_on_main(*this, alive_, std::move(deliver));
  if (auto addressed = split_plugin_command(command)) {
    const auto& [plugin_name, cmd] = *addressed;
    // An address with an empty plug-in name is an unknown command.
    if (plugin_name.empty()) {
      reply(unknown_command(command));
      return;
    }
    // The grant is checked before lookup, so a refused name is answered as not allowed even if no
    // such plug-in exists.
    if (!grant_allows(config_.grant, ctx.window_label, ctx.embedded_page, plugin_name, cmd)) {
      reply(fail(not_allowed_message(plugin_name, cmd)));
      return;
    }
    Plugin* plugin = find_plugin(plugin_name);
    if (!plugin) {
      reply(fail("plugin " + plugin_name + " not found"));
      return;
    }
    // The plug-ins' calls are short: what the page sent beside one is read here.
    if (auto taken = take_pending(args, ctx.pending); !taken) {
      reply(taken.error());
      return;
    }
    try {
      // False means the plug-in has no such command; an exception gets the generic message,
      // dropped if the plug-in had already answered.
      if (!plugin->invoke(*this, cmd, args, ctx, reply)) reply(unknown_command(command));
    } catch (...) {
      reply(fail(kUnexpectedError));
    }
    return;
  }
  // An exception escaping a command body must not end the program; the call is still answered once.
  try {
    // A handler returning false falls through to the unknown-command answer below.
    if (desc_.command_handler && desc_.command_handler(*this, command, std::move(args), ctx, reply)) return;
  } catch (...) {
    reply(fail(kUnexpectedError));
    return;
  }
  reply(unknown_command(command));
}

}  // namespace orv::host
