// Orvanet's entry point: start instant, plug-ins in their fixed order, the generated configuration, the event loop.
#include <gtk/gtk.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "allocator.hpp"
#include "commands.hpp"
#include "host/app.hpp"
#include "host/plugins/deep_link.hpp"
#include "host/plugins/fs.hpp"
#include "host/plugins/global_shortcut.hpp"
#include "host/plugins/notification.hpp"
#include "host/plugins/opener.hpp"
#include "host/plugins/process.hpp"
#include "host/plugins/single_instance.hpp"
#include "host/plugins/updater.hpp"
#include "lib/installation.hpp"
#include "lib/program_install.hpp"
#include "painting.hpp"
#include "platform/linux/egl.renderer.hpp"
#include "platform/linux/linux.hpp"
#include "shell.hpp"
#include "timing.hpp"

namespace {

using orv::shell::Painting;

// How the page paints: asked of the machine's GL in a child process while the shell starts (before any thread),
// taken when the window is made. ORVANET_PAINTING=cpu or gpu decides instead.
std::function<bool()> ask_how_to_paint(bool measurement) {
  const auto painting_set = orv::shell::painting_override(std::getenv("ORVANET_PAINTING"));
  static orv::platform::linux_::RendererProbe renderer;
  if (!painting_set) renderer = orv::platform::linux_::RendererProbe::start();
  return [painting_set, measurement] {
    if (painting_set) {
      if (measurement)
        std::fprintf(stderr, "painting: %s, as ORVANET_PAINTING says\n",
                     *painting_set == Painting::cpu ? "on the CPU" : "WebKit's default");
      return *painting_set == Painting::cpu;
    }
    const std::string& name = renderer.name();
    const auto painting = orv::shell::painting_for(name);
    if (measurement)
      std::fprintf(stderr,
                   "painting: %s for the renderer \"%s\"; asked in %lld ms, of which the window waited %lld ms "
                   "(starting the question took %.2f ms)\n",
                   painting == Painting::cpu ? "on the CPU" : "WebKit's default", name.c_str(),
                   static_cast<long long>(renderer.asked_for().count() / 1000),
                   static_cast<long long>(renderer.waited_for().count() / 1000),
                   static_cast<double>(renderer.start_cost().count()) / 1000.0);
    return painting == Painting::cpu;
  };
}

// Takes the automation switch out of the arguments the plug-ins see; whether it was given.
bool take_automation_switch(std::vector<std::string>& args) {
  bool automation = false;
  for (auto it = args.begin() + 1; it != args.end();) {
    if (*it == "--automation") {
      automation = true;
      it = args.erase(it);
    } else {
      ++it;
    }
  }
  return automation;
}

// The description: plug-ins in their fixed order, then the command handler, setup hook and window events.
orv::host::AppDescription describe_app(const std::vector<std::string>& args, bool automation,
                                       const orv::shell::SetupParams& params) {
  orv::host::AppDescription desc;
  desc.automation = automation;
  desc.plugins.push_back(std::make_unique<orv::host::SingleInstancePlugin>(args, nullptr));
  desc.plugins.push_back(std::make_unique<orv::host::DeepLinkPlugin>(args));
  desc.plugins.push_back(std::make_unique<orv::host::NotificationPlugin>());
  desc.plugins.push_back(std::make_unique<orv::host::FsPlugin>());
  desc.plugins.push_back(std::make_unique<orv::host::UpdaterPlugin>());
  desc.plugins.push_back(std::make_unique<orv::host::ProcessPlugin>(args));
  desc.plugins.push_back(std::make_unique<orv::host::OpenerPlugin>());
  desc.plugins.push_back(std::make_unique<orv::host::GlobalShortcutPlugin>(orv::shell::on_box_shortcut));
  desc.command_handler = orv::commands::invoke_handler;
  desc.boot_phase = [phases = params.phases](const char* phase) { phases->mark(phase); };
  desc.setup = [params](orv::host::App& app) { return orv::shell::setup_shell(app, params); };
  desc.window_events = orv::shell::on_window_event;
  return desc;
}

struct ConfigJob {
  orv::host::AppConfig config;
  bool panicked = false;
};

void* build_config(void* data) {
  auto* job = static_cast<ConfigJob*>(data);
  try {
    job->config = orv::host::generate_context();
  } catch (...) {
    job->panicked = true;
  }
  return nullptr;
}

// The generated configuration, built on a thread with an 8 MiB stack; none when building it threw.
std::optional<orv::host::AppConfig> generate_config() {
  ConfigJob job;
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, 8u * 1024u * 1024u) != 0 ||
      pthread_create(&thread, &attr, build_config, &job) != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack\n");
    std::abort();
  }
  pthread_setname_np(thread, "gen-config");
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  if (job.panicked) return std::nullopt;
  return std::move(job.config);
}

// The desktop ties the windows, toasts and badge to the entry of this name (X11 class, Wayland application id);
// people, and the screen reader, know the program by its product name.
void name_program(const orv::host::Identity& identity) {
  const auto where = orv::install::locate(orv::update::running_program(), identity.identifier);
  g_set_prgname(orv::install::application_id(where, identity.identifier).c_str());
  g_set_application_name(identity.product_name.c_str());
}

// GTK, given the program's name alone; false when no display could be opened.
bool open_display(char* argv0) {
  int gtk_argc = 1;
  char** gtk_argv = &argv0;
  return gtk_init_check(&gtk_argc, &gtk_argv);
}

// Builds the application (plug-ins start in order) and runs its loop; the status to exit with.
int build_and_run(orv::platform::Platform platform, orv::host::AppConfig config, orv::host::AppDescription desc,
                  const std::optional<std::string>& launch_action) {
  // The second-launch callback needs the application, which exists only from here on.
  orv::host::App* running = nullptr;
  static_cast<orv::host::SingleInstancePlugin&>(*desc.plugins[0])
      .set_callback([&running](std::vector<std::string> a, std::filesystem::path cwd) {
        if (running) orv::shell::on_second_instance(*running, std::move(a), std::move(cwd));
      });
  orv::host::App app(platform, std::move(config), std::move(desc));
  running = &app;
  auto built = app.build();
  if (!built) {
    std::fprintf(stderr, "Orvanet failed to start: %s\n", built.message().c_str());
    return 1;
  }
  // "Quit Orvanet" from the application menu while nothing runs: nothing to start.
  if (!app.exit_requested() && launch_action == "quit") return 0;
  // The page's first question is for the session in the vault; its connection opens while the window starts.
  if (!app.exit_requested()) app.platform().vault.prepare();
  auto status = app.run();
  if (!status) {
    std::fprintf(stderr, "Orvanet failed to start: %s\n", status.message().c_str());
    return 1;
  }
  // The loop has ended with the requested status.
  return *status;
}

}  // namespace

int main(int argc, char** argv) {
  // The start instant, before anything else; then the measurement flag.
  const auto start = orv::shell::Clock::now();
  const bool measurement = orv::shell::measurement_flag(std::getenv("ORVANET_PERF"));
  // With the flag, the boot's phases go to standard error (the measurement line stays alone on standard output).
  static orv::shell::BootPhases phases(start, measurement);
  phases.mark("shell start");
  orv::shell::map_large_blocks_apart();
  auto paint_on_cpu = ask_how_to_paint(measurement);

  // A closed standard output must never end the program.
  signal(SIGPIPE, SIG_IGN);

  std::vector<std::string> args(argv, argv + argc);
  const bool automation = take_automation_switch(args);
  const orv::shell::SetupParams params{start, orv::shell::box_chord(), measurement, &phases,
                                       orv::shell::launch_action(args)};
  auto desc = describe_app(args, automation, params);

  auto config = generate_config();
  if (!config) {
    std::fprintf(stderr, "The generated configuration panicked during creation.\n");
    return 101;
  }
  name_program(config->identity);
  if (!open_display(argv[0])) {
    std::fprintf(stderr, "Orvanet failed to start: no display could be opened\n");
    return 1;
  }
  auto platform = orv::platform::linux_::make_platform(automation, std::move(paint_on_cpu));
  return build_and_run(platform->platform(), std::move(*config), std::move(desc), params.launch_action);
}
