// Standard base64 (RFC 4648, with padding), strict on input. Pure and thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::base64 {

std::string encode(std::span<const std::uint8_t> bytes);
// Refuses anything but the standard alphabet with correct padding: no white space, no missing padding, no
// stray bits in the last group.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace orv::base64
