/*
 * GLib-based implementations of the platform interfaces. `GioBrowser` launches the default handler
 * for a URI, and `XdgFolders` answers with GLib's per-user XDG folders. `GioInstanceLock`
 * registers a `GApplication` under a bus name: a later launch forwards its arguments and working
 * folder to the owner through the "command-line" signal. `release` drops the name only when
 * `acquire` made `app_`. `XdgSchemeRegistry` writes a hidden desktop entry and icon under the data
 * home and claims scheme defaults.
 */
#include "gio.desktop.hpp"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "lib/installation.hpp"
#include "lib/program_install.hpp"

namespace orv::platform::linux_ {

result<void> GioBrowser::open(const std::string& url) {
  GErrorBox err;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, err.out())) return fail(err.message());
  return {};
}

std::filesystem::path XdgFolders::data_home() const { return g_get_user_data_dir(); }
std::filesystem::path XdgFolders::config_home() const { return g_get_user_config_dir(); }
std::filesystem::path XdgFolders::cache_home() const { return g_get_user_cache_dir(); }
std::filesystem::path XdgFolders::state_home() const { return g_get_user_state_dir(); }
std::filesystem::path XdgFolders::downloads() const {
  const char* d = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // The special folder can be unset or empty, so home/Downloads is the fallback.
  if (d && *d) return d;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}
std::filesystem::path XdgFolders::program() const { return update::running_program(); }

GioInstanceLock::~GioInstanceLock() = default;

// Runs in the primary for each forwarded launch. The arguments are copied into strings, and a
// missing working folder becomes an empty string.
int GioInstanceLock::on_command_line(GApplication*, void* cmdline, void* data) {
  auto* self = static_cast<GioInstanceLock*>(data);
  auto* cl = static_cast<GApplicationCommandLine*>(cmdline);
  int argc = 0;
  const GCharsArray argv(g_application_command_line_get_arguments(cl, &argc));
  std::vector<std::string> args(argv.get(), argv.get() + argc);
  const gchar* cwd = g_application_command_line_get_cwd(cl);
  if (self->on_second_) self->on_second_(std::move(args), cwd ? cwd : "");
  return 0;
}

result<InstanceRole> GioInstanceLock::acquire(const std::string& name, const std::vector<std::string>& argv,
                                              SecondLaunch on_second_launch) {
  name_ = name;
  on_second_ = std::move(on_second_launch);
  app_ = GRef<GApplication>(g_application_new(name.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE));
  g_signal_connect(app_.get(), "command-line", G_CALLBACK(on_command_line), this);
  GErrorBox err;
  // Registration fails without a session bus.
  if (!g_application_register(app_.get(), nullptr, err.out())) {
    // No session bus: nothing to hand over to, so this launch runs on its own.
    return InstanceRole::primary;
  }
  // Another process owns the name. g_application_run sends it this command line; it needs mutable,
  // null-terminated `char*`, hence the copy.
  if (g_application_get_is_remote(app_.get())) {
    std::vector<char*> cargv;
    std::vector<std::string> copy = argv;
    for (auto& a : copy) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    g_application_run(app_.get(), static_cast<int>(copy.size()), cargv.data());
    return InstanceRole::secondary;
  }
  // Raises the application's use count.
  g_application_hold(app_.get());
  return InstanceRole::primary;
}

void GioInstanceLock::release() {
  if (!app_) return;
  GDBusConnection* bus = g_application_get_dbus_connection(app_.get());
  if (!bus) return;
  // Asks the bus daemon to drop the name so a re-executed program can claim it, waiting at most
  // 2000 ms. The reply is ignored, and the flush sends everything before the process goes on.
  const GVariantRef answer(g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
      g_variant_new("(s)", name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr));
  g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

namespace {

// A file that cannot be opened reads as empty.
std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

// Replaced by rename, so a launcher never reads half a file; nothing happens when the content is already there.
bool write_if_changed(const std::filesystem::path& file, std::string_view content) {
  if (read_all(file) == content) return true;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // The temporary file sits in the same folder, so the rename stays on one filesystem.
  const auto temp = file.parent_path() / ("." + file.filename().string() + ".new");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) return false;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace

void XdgSchemeRegistry::register_handler(const SchemeHandler& handler) {
  // Without schemes or an id there is nothing to register.
  if (handler.schemes.empty() || handler.desktop_id.empty()) return;
  std::vector<std::string> earlier;
  // The ".desktop" suffix is added because GIO application ids are desktop file names.
  for (const auto& r : handler.replaces) earlier.push_back(r + ".desktop");

  // Which schemes this entry takes: asked before anything is written, so the answer is the desktop's as it was.
  std::vector<std::string> take;
  for (const auto& s : handler.schemes) {
    GRef<GAppInfo> current(g_app_info_get_default_for_uri_scheme(s.c_str()));
    const char* id = current ? g_app_info_get_id(current.get()) : nullptr;
    // A scheme is taken when it has no handler, or when its handler is a replaced entry. For
    // example, with schemes a and b, where a is unhandled and b belongs to another program, only a
    // is taken.
    if (!current || (id && std::find(earlier.begin(), earlier.end(), id) != earlier.end())) take.push_back(s);
  }

  const auto dir = data_home_ / "applications";
  const auto icon = install::development_icon(data_home_, handler.desktop_id);
  if (!handler.icon_png.empty())
    write_if_changed(icon,
                     std::string_view(reinterpret_cast<const char*>(handler.icon_png.data()), handler.icon_png.size()));
  std::string mime;
  // For schemes a and b this yields "x-scheme-handler/a;x-scheme-handler/b;".
  for (const auto& s : handler.schemes) mime += "x-scheme-handler/" + s + ";";
  std::ostringstream entry;
  // Name, Icon and StartupWMClass pass through `entry_string`; Exec comes already written for the
  // format.
  entry << "[Desktop Entry]\nType=Application\nName=" << install::entry_string(handler.name)
        << "\nExec=" << handler.exec << "\nIcon=" << install::entry_string(icon.string())
        << "\nTerminal=false\nNoDisplay=true\nStartupWMClass=" << install::entry_string(handler.wm_class)
        << "\nMimeType=" << mime << "\n";
  const auto file = dir / (handler.desktop_id + ".desktop");
  // If the entry cannot be written, the replaced entries are kept, so the desktop never loses its
  // handler.
  if (!write_if_changed(file, entry.str())) return;
  std::error_code ec;
  for (const auto& r : handler.replaces) std::filesystem::remove(dir / (r + ".desktop"), ec);
  if (take.empty()) return;

  // The default is set from the entry just written. Failures are ignored, per the best-effort
  // rule.
  GRef<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(file.c_str()));
  if (!info) return;
  for (const auto& s : take) {
    const std::string type = "x-scheme-handler/" + s;
    g_app_info_set_as_default_for_type(G_APP_INFO(info.get()), type.c_str(), nullptr);
  }
}

}  // namespace orv::platform::linux_
