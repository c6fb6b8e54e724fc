// Serving the embedded client: lookup, decompression and the per-document security policy.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/window.hpp"
#include "config.hpp"

namespace orv::host {

inline constexpr std::string_view kStyleNoncePlaceholder = "__ORVANET_STYLE_NONCE__";

// "sha256-<base64>" for each inline script (a script element without src) of an HTML document, in order.
std::vector<std::string> inline_script_hashes(std::string_view html);

// The configured policy with the document's script hashes added to default-src (which governs scripts here)
// and the style nonce added to style-src.
std::string document_policy(std::string_view base_policy, const std::vector<std::string>& script_hashes,
                            std::string_view nonce);

// A fresh nonce: 16 random bytes in base64.
std::string fresh_nonce();

// Answers one request path of the app scheme. Unknown app routes (no file extension) get index.html.
platform::AssetResponse serve_asset(const AppConfig& config, std::string_view request_path,
                                    const std::function<std::string()>& make_nonce = fresh_nonce);

// Decompresses one embedded asset; false when it is damaged.
bool decode_asset(const Asset& asset, std::string& out);

}  // namespace orv::host
