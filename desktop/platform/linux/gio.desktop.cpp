#include "gio.desktop.hpp"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "gobject.hpp"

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
  if (d && *d) return d;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

GioInstanceLock::~GioInstanceLock() {
  if (app_) g_object_unref(app_);
}

int GioInstanceLock::on_command_line(GApplication*, void* cmdline, void* data) {
  auto* self = static_cast<GioInstanceLock*>(data);
  auto* cl = static_cast<GApplicationCommandLine*>(cmdline);
  int argc = 0;
  gchar** argv = g_application_command_line_get_arguments(cl, &argc);
  std::vector<std::string> args(argv, argv + argc);
  g_strfreev(argv);
  const gchar* cwd = g_application_command_line_get_cwd(cl);
  if (self->on_second_) self->on_second_(std::move(args), cwd ? cwd : "");
  return 0;
}

result<InstanceRole> GioInstanceLock::acquire(const std::string& name, const std::vector<std::string>& argv,
                                              SecondLaunch on_second_launch) {
  name_ = name;
  on_second_ = std::move(on_second_launch);
  app_ = g_application_new(name.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);
  g_signal_connect(app_, "command-line", G_CALLBACK(on_command_line), this);
  GErrorBox err;
  if (!g_application_register(app_, nullptr, err.out())) {
    // No session bus: nothing to hand over to, so this launch runs on its own.
    return InstanceRole::primary;
  }
  if (g_application_get_is_remote(app_)) {
    std::vector<char*> cargv;
    std::vector<std::string> copy = argv;
    for (auto& a : copy) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    g_application_run(app_, static_cast<int>(copy.size()), cargv.data());
    return InstanceRole::secondary;
  }
  g_application_hold(app_);
  return InstanceRole::primary;
}

void GioInstanceLock::release() {
  if (!app_) return;
  GDBusConnection* bus = g_application_get_dbus_connection(app_);
  if (!bus) return;
  GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                            "org.freedesktop.DBus", "ReleaseName",
                                            g_variant_new("(s)", name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000,
                                            nullptr, nullptr);
  if (r) g_variant_unref(r);
  g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

void XdgSchemeRegistry::register_schemes(const std::vector<std::string>& schemes, const std::string& app_name) {
  if (schemes.empty()) return;
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return;
  exe[n] = '\0';
  std::string mime;
  for (const auto& s : schemes) mime += "x-scheme-handler/" + s + ";";
  std::ostringstream entry;
  entry << "[Desktop Entry]\nType=Application\nName=" << app_name << "\nExec=\"" << exe
        << "\" %u\nTerminal=false\nNoDisplay=true\nMimeType=" << mime << "\n";
  auto dir = data_home_ / "applications";
  auto file = dir / "com.orvanet.app.handler.desktop";
  std::string text = entry.str();
  {
    std::ifstream in(file);
    std::stringstream current;
    current << in.rdbuf();
    if (in && current.str() == text) {
      // Already ours; only make sure it is still the default.
      GAppInfo* def = g_app_info_get_default_for_uri_scheme(schemes.front().c_str());
      bool same = def && g_strcmp0(g_app_info_get_id(def), "com.orvanet.app.handler.desktop") == 0;
      if (def) g_object_unref(def);
      if (same) return;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  {
    std::ofstream out(file, std::ios::trunc);
    out << text;
    if (!out) return;
  }
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(file.c_str());
  if (!info) return;
  for (const auto& s : schemes) {
    std::string type = "x-scheme-handler/" + s;
    g_app_info_set_as_default_for_type(G_APP_INFO(info), type.c_str(), nullptr);
  }
  g_object_unref(info);
}

}  // namespace orv::platform::linux_
