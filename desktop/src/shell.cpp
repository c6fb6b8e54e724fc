#include "shell.hpp"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>

#include <cstdio>

#include "host/app.hpp"
#include "host/plugins/deep_link.hpp"
#include "host/plugins/global_shortcut.hpp"
#include "native_notify.hpp"
#include "shell_texts.hpp"
#include "timing.hpp"

namespace orv::shell {

namespace {

struct PaintWatch {
  bool asked = false;    // the page's first "ready" came, and the window's next paint is awaited
  bool painted = false;  // ... and it came (or the bound passed)
  std::vector<std::function<void()>> waiting;
};

// Started from a menu, nobody reads standard error: the person is told where they look, in their language, which
// program-wide setting the desktop's locale gives (the page's own choice is not readable before it runs).
void tell_shortcut_taken(host::App& app) {
  std::vector<std::string> names;
  for (const char* const* n = g_get_language_names(); n != nullptr && *n != nullptr; ++n) names.emplace_back(*n);
  const auto language = text_language(names);
  const auto* texts = &texts::kShortcutTaken[0];
  for (const auto& t : texts::kShortcutTaken)
    if (language == t.language) texts = &t;
  notify::ToastRequest notice;
  notice.title = texts->title;
  notice.body = texts->body;
  notice.urgent = true;
  if (auto shown = notify::notify_native(app, notice); !shown)
    std::fprintf(stderr, "The notice could not be shown: %s\n", shown.message().c_str());
}

}  // namespace

QuitOnSignals::QuitOnSignals(host::App& app) : app_(app) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    sources_.push_back(g_unix_signal_add(signal, &QuitOnSignals::on_signal, this));
}

QuitOnSignals::~QuitOnSignals() {
  for (auto id : sources_) g_source_remove(id);
}

int QuitOnSignals::on_signal(void* data) {
  auto* self = static_cast<QuitOnSignals*>(data);
  if (self->quitting_) {
    self->app_.exit(0);
  } else {
    self->quitting_ = true;
    quit_after_last_save(self->app_, kQuitSaveBound);
  }
  return G_SOURCE_CONTINUE;
}

std::string text_language(const std::vector<std::string>& language_names) {
  for (const auto& name : language_names) {
    const auto primary = name.substr(0, name.find_first_of("_.@-"));
    for (const auto& t : texts::kShortcutTaken)
      if (primary == t.language) return primary;
  }
  return "en";
}

platform::Chord box_chord() {
  platform::Chord c;
  c.control = true;
  c.shift = true;
  c.key = "Space";
  return c;
}

std::optional<std::string> launch_action(const std::vector<std::string>& argv) {
  if (argv.size() != 2) return std::nullopt;
  for (const auto& a : kLaunchActions)
    if (argv[1] == a.argument) return std::string(a.tray_item);
  return std::nullopt;
}

result<void> setup_shell(host::App& app, const SetupParams& params) {
  auto* shortcuts = app.plugin<host::GlobalShortcutPlugin>("global-shortcut");
  if (shortcuts == nullptr) return fail("The global shortcut plug-in is not running.");
  if (auto r = shortcuts->register_chord(params.chord); !r) {
    tell_shortcut_taken(app);
    return r;
  }

  // The page says "ready" on the frame after the one that drew its first screen, by which time WebKit has
  // rendered that frame; the line is printed once the window has drawn it. A window that does not draw (hidden)
  // is not waited for beyond the bound. Later page loads report at once.
  ReadyState ready{params.start, params.measurement, params.phases};
  auto watch = std::make_shared<PaintWatch>();
  if (params.phases != nullptr)
    app.listen(kFirstRenderEvent, [phases = params.phases](const json&) { phases->first_render(); });
  app.listen(kReadyEvent, [&app, ready, watch](const json&) {
    if (watch->painted) return on_ready(app, ready);
    watch->waiting.push_back([&app, ready] { on_ready(app, ready); });
    if (watch->asked) return;
    watch->asked = true;
    auto painted = [watch, phases = ready.phases] {
      if (watch->painted) return;
      watch->painted = true;
      if (phases != nullptr) phases->painted();
      auto waiting = std::move(watch->waiting);
      watch->waiting.clear();
      for (auto& report : waiting) report();
    };
    if (auto* w = get_main_window(app))
      w->after_next_paint(painted);
    else
      painted();
    app.post_after(kPaintBound, painted);
  });
  if (params.launch_action == "write") {
    auto id = std::make_shared<int>(0);
    *id = app.listen(kReadyEvent, [&app, id](const json&) {
      app.unlisten(*id);
      open_box(app);
    });
  }

  platform::TraySpec tray;
  tray.id = kTrayId;
  tray.title = app.config().identity.product_name;
  tray.icon_png = app.config().default_icon_png;
  tray.items = {{"write", "Write something"}, {"queue", "Show my queue"}, {"quit", "Quit Orvanet"}};
  tray.menu_on_left_click = false;
  tray.on_menu = [&app](const std::string& id) { on_tray_menu_event(app, id); };
  return app.platform().tray.build(std::move(tray));
}

void quit_after_last_save(host::App& app, std::chrono::milliseconds bound) {
  auto* w = get_main_window(app);
  if (!w || !app.page_listens(w->label(), kQuitRequestedEvent)) {
    app.exit(0);
    return;
  }
  // The page flushes its pending saves and answers; a page that does not answer in time is not waited for.
  auto id = std::make_shared<int>(0);
  *id = app.listen(kQuitReadyEvent, [&app, id](const json&) {
    app.unlisten(*id);
    app.exit(0);
  });
  app.post_after(bound, [&app] { app.exit(0); });
  app.emit(kQuitRequestedEvent, nullptr);
}

void on_tray_menu_event(host::App& app, const std::string& item_id) {
  if (item_id == "quit") {
    quit_after_last_save(app, kQuitSaveBound);
  } else if (item_id == "write") {
    open_box(app);
  } else if (item_id == "queue") {
    if (auto* w = get_main_window(app)) show_unminimize_focus(*w);
  }
}

void on_box_shortcut(host::App& app, const platform::Chord&, platform::KeyState state) {
  if (state == platform::KeyState::pressed) open_box(app);
}

void open_box(host::App& app) {
  auto* w = get_main_window(app);
  if (w == nullptr) return;
  show_unminimize_focus(*w);
  app.emit(kOpenBoxEvent, nullptr);
}

void hide_on_close(host::App&, platform::WebWindow& window, platform::WindowEvent& event) {
  if (event.kind != platform::WindowEventKind::close_requested) return;
  event.prevent_default = true;
  (void)window.hide();
}

void on_window_event(host::App& app, platform::WebWindow& window, platform::WindowEvent& event) {
  if (event.kind == platform::WindowEventKind::quit_requested) return on_tray_menu_event(app, "quit");
  hide_on_close(app, window, event);
}

void on_second_instance(host::App& app, std::vector<std::string> argv, std::filesystem::path) {
  if (auto action = launch_action(argv)) return on_tray_menu_event(app, *action);
  // The link goes over before the window is raised, so the page hears it first.
  if (auto* links = app.plugin<host::DeepLinkPlugin>("deep-link")) links->handle_argv(app, argv);
  if (auto* w = get_main_window(app)) unminimize_show_focus(*w);
}

platform::WebWindow* get_main_window(host::App& app) { return app.window(kMainWindow); }

void show_unminimize_focus(platform::WebWindow& window) {
  (void)window.show();
  (void)window.unminimize();
  (void)window.focus();
}

void unminimize_show_focus(platform::WebWindow& window) {
  (void)window.unminimize();
  (void)window.show();
  (void)window.focus();
}

}  // namespace orv::shell
