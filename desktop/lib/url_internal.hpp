// Pieces the URL parser's two source files share; not for other callers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "url.hpp"

namespace orv::url {

inline constexpr char32_t kEof = 0xFFFFFFFF;

enum class EncodeSet { c0_control, fragment, query, special_query, path, userinfo };

void append_utf8(std::string& out, char32_t c);
// Appends c as UTF-8, percent-encoding each byte that the set holds.
void percent_encode(std::string& out, char32_t c, EncodeSet set);
std::string percent_decode(std::string_view in);
bool forbidden_host_code_point(unsigned char c);
std::optional<Host> parse_host(std::u32string_view input, bool is_opaque);

}  // namespace orv::url
