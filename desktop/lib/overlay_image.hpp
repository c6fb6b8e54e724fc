// The taskbar overlay image a page sends: a small PNG, checked before any desktop code sees it.
// Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace orv::overlay {

inline constexpr std::size_t kMaxBytes = 64 * 1024;
inline constexpr int kMaxSide = 256;

struct Size {
  int width = 0;
  int height = 0;
};

// The image's size, once its header is within bounds and gdk-pixbuf has decoded the whole of it as PNG.
// A malformed, truncated, oversized or non-PNG image is refused with one sentence.
result<Size> check_png(std::span<const std::uint8_t> png);

// Base64 text as the bridge carries it, decoded and checked as above.
result<std::vector<std::uint8_t>> decode_png(std::string_view base64_text);

}  // namespace orv::overlay
