// The shell's one JSON type.
#pragma once
#include <nlohmann/json.hpp>

namespace orv {
using json = nlohmann::json;
}
