#include "deep_link.hpp"

#include <algorithm>
#include <cctype>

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
  // Registering the handler touches the desktop's mime database; a failure leaves links unregistered, nothing more.
  app.platform().links.register_schemes(app.config().deep_link_schemes, app.config().identity.product_name);
  current_ = link_in(launch_argv_, app.config().deep_link_schemes);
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
