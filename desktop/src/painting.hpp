// How the web view paints: WebKit's own choice (on the GPU where it can), or on the CPU where the machine's GL is
// a software renderer, which paints slower through WebKit's GPU path than the CPU path does by itself.
#pragma once

#include <optional>
#include <string_view>

namespace orv::shell {

enum class Painting { webkit_default, cpu };

// A GL renderer string that names a software renderer (llvmpipe, softpipe, SwiftShader), in any case.
bool software_renderer(std::string_view renderer);

// ORVANET_PAINTING: "cpu" or "gpu" (WebKit's own choice) decides; anything else, or nothing, leaves it to the
// renderer.
std::optional<Painting> painting_override(const char* value);

// The renderer's answer: an empty name (no GL could be asked) keeps WebKit's default.
Painting painting_for(std::string_view renderer);

}  // namespace orv::shell
