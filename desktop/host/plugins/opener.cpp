#include "opener.hpp"

#include "../args.hpp"
#include "../glob.hpp"

namespace orv::host {

bool opener_allows(const Scope& scope, const std::string& url) {
  for (const auto& d : scope.deny)
    if (glob_match(d, url)) return false;
  for (const auto& a : scope.allow)
    if (glob_match(a, url)) return true;
  return false;
}

bool OpenerPlugin::invoke(App& app, const std::string& command, const json& args, const CallContext&, Reply& reply) {
  if (command != "open_url") return false;
  auto url = arg_string(args, "plugin:opener|open_url", "url");
  if (!url) return reply(url.error()), true;
  if (!opener_allows(app.config().opener, *url)) return reply(fail("Not allowed to open url " + *url)), true;
  auto opened = app.platform().browser.open(*url);
  reply(opened ? result<json>(json(nullptr)) : result<json>(opened.error()));
  return true;
}

}  // namespace orv::host
