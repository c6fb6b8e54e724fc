// Whole-text glob matching for the opener and file-system scopes.
#pragma once

#include <string_view>

namespace orv::host {

struct GlobOptions {
  // Opener: "*" is any run of characters. File system: "*" stops at "/", "**" crosses it.
  bool star_crosses_slash = true;
  bool case_insensitive = false;
};

// "*", "**" and bracketed sets ("[abc]", "[a-z]", "[!x]"); everything else, "?" included, is literal.
bool glob_match(std::string_view pattern, std::string_view text, GlobOptions options = {});

}  // namespace orv::host
