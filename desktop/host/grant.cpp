/*
 * Checks a plug-in call against the compiled-in grant: embedded-only grants refuse remote pages,
 * the window label must be listed, and the exact plugin and command pair must appear.
 * not_allowed_message formats the refusal.
 */
#include "grant.hpp"

#include <algorithm>

namespace orv::host {

bool grant_allows(const Grant& grant, const std::string& label, bool embedded_page, const std::string& plugin,
                  const std::string& command) {
  if (grant.embedded_only && !embedded_page) return false;
  if (std::find(grant.windows.begin(), grant.windows.end(), label) == grant.windows.end()) return false;
  return std::any_of(grant.commands.begin(), grant.commands.end(),
                     [&](const GrantEntry& e) { return e.plugin == plugin && e.command == command; });
}

std::string not_allowed_message(const std::string& plugin, const std::string& command) {
  return plugin + "." + command + " not allowed for this window";
}

}  // namespace orv::host
