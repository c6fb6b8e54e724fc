/*
 * Builds the tray icon: `build` moves the spec into a fresh `State`, writes the PNG into a private
 * folder, fills a GTK menu whose items each carry a heap `Item` pointing back at that `State`,
 * then creates the indicator from that folder, or from a stock icon name when there is no image.
 * The `State` owns the indicator, menu, item data and folder, and its destructor frees them in
 * that order. Any failure returns early, so the partial `State` and its folder are dropped. Only a
 * complete `State` replaces `state_`.
 */
#include "appindicator.tray.hpp"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <cerrno>
#include <vector>

#include "../../base/gobject.hpp"

namespace orv::platform {

namespace {
constexpr const char* kIconName = "orvanet-tray";
}

std::string make_tray_icon_folder(std::string& error) {
  // The user's own runtime folder where the session has one: the shared temporary folder is everyone's.
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  // The runtime folder is used only when it is an absolute path to an existing directory;
  // otherwise the system temporary folder is used.
  const bool own = runtime != nullptr && runtime[0] == '/' && g_file_test(runtime, G_FILE_TEST_IS_DIR);
  // g_mkdtemp replaces the six X's with a unique suffix and creates the directory with mode 0700.
  GChars dir(g_build_filename(own ? runtime : g_get_tmp_dir(), "orvanet-tray-XXXXXX", nullptr));
  if (g_mkdtemp(dir.get()) == nullptr) {
    error = g_strerror(errno);
    // An empty path is the failure signal that `write_icon` tests for.
    return "";
  }
  return dir.get();
}

struct AppIndicatorTray::State {
  struct Item {
    std::string id;
    State* owner = nullptr;
  };
  TraySpec spec;
  std::vector<std::unique_ptr<Item>> items;
  GRef<GtkWidget> menu;
  GRef<AppIndicator> indicator;
  std::string icon_dir;  // a private folder holding the icon file the tray host reads

  // Indicator and menu go first. The icon file must be removed before the folder, because g_rmdir
  // only removes an empty directory.
  ~State() {
    indicator = {};
    menu = {};
    if (!icon_dir.empty()) {
      g_remove((icon_dir + "/" + kIconName + ".png").c_str());
      g_rmdir(icon_dir.c_str());
    }
  }

  // `data` is an `Item` owned by `items`, so it lives as long as the menu that calls it. `on_menu`
  // may be unset, which is checked.
  static void activated(GtkMenuItem*, gpointer data) {
    auto* item = static_cast<Item*>(data);
    if (item->owner->spec.on_menu) item->owner->spec.on_menu(item->id);
  }

  // The tray host loads icons by name from a theme folder, so the image goes into one of our own.
  result<void> write_icon() {
    // With no image, `icon_dir` stays empty and `build` falls back to a stock icon name.
    if (spec.icon_png.empty()) return {};
    std::string why;
    icon_dir = make_tray_icon_folder(why);
    if (icon_dir.empty()) return fail("The tray icon could not be prepared: " + why);
    GErrorBox error;
    const std::string file = icon_dir + "/" + kIconName + ".png";
    // If the write fails, `icon_dir` is already set, so the destructor still removes the folder.
    if (!g_file_set_contents(file.c_str(), reinterpret_cast<const gchar*>(spec.icon_png.data()),
                             static_cast<gssize>(spec.icon_png.size()), error.out()))
      return fail("The tray icon could not be prepared: " + error.message());
    return {};
  }
};

AppIndicatorTray::AppIndicatorTray() = default;
AppIndicatorTray::~AppIndicatorTray() = default;

result<void> AppIndicatorTray::build(TraySpec spec) {
  auto state = std::make_unique<State>();
  state->spec = std::move(spec);
  if (auto r = state->write_icon(); !r) return r;

  GtkWidget* menu = gtk_menu_new();
  if (menu == nullptr) return fail("The tray menu could not be created.");
  // g_object_ref_sink turns the menu's floating reference into the one `GRef` owns.
  state->menu = GRef<GtkWidget>(GTK_WIDGET(g_object_ref_sink(menu)));
  for (const auto& entry : state->spec.items) {
    GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
    if (item == nullptr) return fail("The tray menu could not be created.");
    // Each `Item` is heap-held, so its address, which is passed to the signal, survives the vector
    // growing. `state.get()` also stays valid after `state` is moved into `state_`.
    auto data = std::make_unique<State::Item>(State::Item{entry.id, state.get()});
    g_signal_connect(item, "activate", G_CALLBACK(&State::activated), data.get());
    state->items.push_back(std::move(data));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  gtk_widget_show_all(menu);

  const char* icon = state->icon_dir.empty() ? "application-x-executable" : kIconName;
  AppIndicator* indicator =
      state->icon_dir.empty()
          ? app_indicator_new(state->spec.id.c_str(), icon, APP_INDICATOR_CATEGORY_COMMUNICATIONS)
          : app_indicator_new_with_path(state->spec.id.c_str(), icon, APP_INDICATOR_CATEGORY_COMMUNICATIONS,
                                        state->icon_dir.c_str());
  if (indicator == nullptr) return fail("The tray icon could not be created.");
  state->indicator = GRef<AppIndicator>(indicator);
  if (!state->spec.title.empty()) app_indicator_set_title(indicator, state->spec.title.c_str());
  app_indicator_set_menu(indicator, GTK_MENU(menu));
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);

  // Assigned only after every step succeeded, so a failed `build` leaves any earlier tray
  // untouched.
  state_ = std::move(state);
  return {};
}

}  // namespace orv::platform
