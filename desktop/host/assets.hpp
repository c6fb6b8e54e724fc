// Serving the embedded client: lookup, decompression and the per-document security policy.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Embedded assets decoded once and then kept: every load asks for the same parts, and decoding them on the main
// loop holds up the page's other requests. Any thread.
class AssetCache {
 public:
  // The decoded text of `asset`, or null when it is damaged (which is not kept: it is decoded again next time).
  std::shared_ptr<const std::string> decoded(const Asset& asset);
  // Decodes every asset of `config` ahead of its first request and readies the random source of the nonces.
  void warm(const AppConfig& config);

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const std::string>> decoded_;
};

// Answers one request path of the app scheme. Unknown app routes (no file extension) get index.html. With a
// cache, decoded bodies come from it; every document still gets its own nonce.
platform::AssetResponse serve_asset(const AppConfig& config, std::string_view request_path,
                                    const std::function<std::string()>& make_nonce = fresh_nonce,
                                    AssetCache* cache = nullptr);

// Decompresses one embedded asset; false when it is damaged.
bool decode_asset(const Asset& asset, std::string& out);

}  // namespace orv::host
