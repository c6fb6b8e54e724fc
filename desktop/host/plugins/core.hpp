// The framework's built-in facilities that pages address like plug-ins: events, windows, application facts.
#pragma once

#include <memory>
#include <vector>

#include "../app.hpp"

namespace orv::host {

std::vector<std::unique_ptr<Plugin>> core_plugins();

}  // namespace orv::host
