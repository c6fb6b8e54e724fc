#include "opener.hpp"

#include "../args.hpp"
#include "../glob.hpp"
#include "lib/url.hpp"

namespace orv::host {

std::optional<std::string> opener_target(const Scope& scope, const std::string& url) {
  // The patterns judge the address as the browser will read it: raw text can hide a different host
  // ("https://evil.com%2f.myshopify.com/...") that the glob would take at face value.
  auto parsed = url::parse(url);
  if (!parsed) return std::nullopt;
  std::string normalised = parsed->href();
  for (const auto& d : scope.deny)
    if (glob_match(d, normalised)) return std::nullopt;
  for (const auto& a : scope.allow)
    if (glob_match(a, normalised)) return normalised;
  return std::nullopt;
}

bool opener_allows(const Scope& scope, const std::string& url) { return opener_target(scope, url).has_value(); }

bool OpenerPlugin::invoke(App& app, const std::string& command, const json& args, const CallContext&, Reply& reply) {
  if (command != "open_url") return false;
  auto url = arg_string(args, "plugin:opener|open_url", "url");
  if (!url) return reply(url.error()), true;
  auto target = opener_target(app.config().opener, *url);
  if (!target) return reply(fail("Not allowed to open url " + *url)), true;
  auto opened = app.platform().browser.open(*target);
  reply(opened ? result<json>(json(nullptr)) : result<json>(opened.error()));
  return true;
}

}  // namespace orv::host
