// The compiled-in permission set for plug-in commands.
#pragma once

#include <string>

#include "config.hpp"

namespace orv::host {

// Whether a page in window `label` (embedded client or not) may call plugin:<plugin>|<command>.
bool grant_allows(const Grant& grant, const std::string& label, bool embedded_page, const std::string& plugin,
                  const std::string& command);

// The host's refusal for a command outside the grant.
std::string not_allowed_message(const std::string& plugin, const std::string& command);

}  // namespace orv::host
