// Orvanet's entry point: start instant, plug-ins in their fixed order, the generated configuration, the event loop.
#include <fcntl.h>
#include <gtk/gtk.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "allocator.hpp"
#include "commands.hpp"
#include "host/app.hpp"
#include "host/config.hpp"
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

namespace orv::host {
AppConfig base_context();
}

namespace {

using orv::shell::Painting;

constexpr const char* kHelp =
    "Usage: orvanet [--write | --queue | --quit | LINK]\n"
    "       orvanet --help | --version\n"
    "\n"
    "Starts Orvanet, or hands the request to the Orvanet that already runs and ends.\n"
    "\n"
    "Options:\n"
    "  --write    Write something: opens the Box.\n"
    "  --queue    Show my queue.\n"
    "  --quit     Quit Orvanet; starts nothing when it does not run.\n"
    "  --help     Print this help and end.\n"
    "  --version  Print the version and end.\n"
    "  LINK       An orvanet:// link, such as a sign-in link from the browser.\n"
    "\n"
    "Environment:\n"
    "  ORVANET_PERF      Set: prints how long each step of the start took and quits once the first screen shows.\n"
    "  ORVANET_PAINTING  cpu or gpu: paints the window on the CPU, or as WebKit chooses.\n";

// The command line's own answers, before anything of the application starts (no display, window or vault):
// --help and --version print and end with status 0, an option the program does not know ends it with status 2.
// Links, the launch actions and the driver's switch go on to the application.
std::optional<int> answer_command_line(int argc, char** argv) {
  bool help = false;
  bool version = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg.starts_with("-") && arg != "--automation" &&
               std::none_of(std::begin(orv::shell::kLaunchActions), std::end(orv::shell::kLaunchActions),
                            [&](const auto& a) { return arg == a.argument; })) {
      std::fprintf(stderr, "orvanet: unknown option %s (orvanet --help lists the options)\n", argv[i]);
      return 2;
    }
  }
  if (help) {
    std::fputs(kHelp, stdout);
  } else if (version) {
    const auto identity = orv::host::base_context().identity;
    std::printf("%s %s\n", identity.product_name.c_str(), identity.version.c_str());
  } else {
    return std::nullopt;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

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

// A launcher may start the program with standard input, output or error closed; the next file or connection
// opened would then take that number, and what is written to the stream would land in it.
void keep_standard_streams_open() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);  // the lowest free number: fd itself
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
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
  const orv::shell::QuitOnSignals end_of_session(app);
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
  // The start instant, before anything else; then the command line's own answers and the measurement flag.
  const auto start = orv::shell::Clock::now();
  keep_standard_streams_open();
  if (const auto answered = answer_command_line(argc, argv)) return *answered;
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
