#include "deep_link.hpp"

#include <algorithm>
#include <cctype>

#include "lib/installation.hpp"

namespace orv::host {

std::optional<std::string> DeepLinkPlugin::link_in(const std::vector<std::string>& argv,
                                                   const std::vector<std::string>& schemes) {
  if (argv.size() != 2) return std::nullopt;
  const std::string& arg = argv[1];
  auto colon = arg.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string scheme = arg.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) return std::nullopt;
  return arg;
}

result<void> DeepLinkPlugin::start(App& app) {
  current_ = link_in(launch_argv_, app.config().deep_link_schemes);
  const auto& identity = app.config().identity;
  const auto where = install::locate(app.platform().folders.program(), identity.identifier);
  // An installed program's links come through the entry installed with it: it writes no desktop files at start.
  if (where.installed) return {};
  // A development build keeps an entry of its own. Registering touches the desktop's mime database; a failure leaves
  // links unregistered, nothing more.
  auto exec = install::exec_command(where.program.string());
  if (!exec) return {};
  platform::SchemeHandler handler;
  handler.desktop_id = install::application_id(where, identity.identifier);
  handler.name = identity.product_name;
  handler.exec = *exec + " %u";
  handler.wm_class = handler.desktop_id;
  handler.icon_png = app.config().default_icon_png;
  handler.schemes = app.config().deep_link_schemes;
  handler.replaces = {identity.identifier + ".handler"};
  app.platform().links.register_handler(handler);
  return {};
}

void DeepLinkPlugin::handle_argv(App& app, const std::vector<std::string>& argv) {
  auto link = link_in(argv, app.config().deep_link_schemes);
  if (!link) return;
  current_ = *link;
  app.emit(kDeepLinkEvent, json::array({*link}));
}

bool DeepLinkPlugin::invoke(App&, const std::string& command, const json&, const CallContext&, Reply& reply) {
  if (command != "get_current") return false;
  reply(current_ ? json::array({*current_}) : json(nullptr));
  return true;
}

}  // namespace orv::host
