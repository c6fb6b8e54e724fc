/*
 * Serves the compiled-in, brotli-compressed client files over the app scheme. serve_asset maps a
 * request path to an Asset and decodes it, either directly with decode_asset or through an
 * AssetCache that keeps one shared decoded copy per path under a mutex. For HTML bodies it also
 * builds a per-response Content-Security-Policy: inline_script_hashes hashes each inline script,
 * the style placeholder is replaced by a nonce, and document_policy appends both to the configured
 * policy. fresh_nonce and base64 rest on OpenSSL.
 */
#include "assets.hpp"

#include <brotli/decode.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>

namespace orv::host {

namespace {

std::string base64(const unsigned char* data, std::size_t n) {
  // The string is sized for the padded base64 of n bytes, then trimmed to the length
  // EVP_EncodeBlock reports. A 32-byte SHA-256 digest gives 4*((32+2)/3) = 44 characters, and a
  // 16-byte nonce gives 24.
  std::string out(4 * ((n + 2) / 3), '\0');
  int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(n));
  out.resize(static_cast<std::size_t>(len));
  return out;
}

std::string lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

const Asset* find_asset(const AppConfig& config, std::string_view path) {
  for (const auto& a : config.assets)
    if (a.path == path) return &a;
  return nullptr;
}

bool has_extension(std::string_view path) {
  // Only the last path segment counts: "v1.2/page" has no extension, while "app.js" has one.
  auto slash = path.rfind('/');
  auto last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return last.find('.') != std::string_view::npos;
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that itself contains `from` is
  // not scanned again.
  for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
}

}  // namespace

std::vector<std::string> inline_script_hashes(std::string_view html) {
  std::vector<std::string> hashes;
  // Lowercasing keeps every byte at its offset, so positions found in lc also slice the original
  // html, whose script bodies are hashed with their case intact.
  std::string lc = lower(html);
  std::size_t pos = 0;
  while ((pos = lc.find("<script", pos)) != std::string::npos) {
    std::size_t tag_end = lc.find('>', pos);
    if (tag_end == std::string::npos) break;
    std::string_view tag(lc.data() + pos, tag_end - pos);
    std::size_t close = lc.find("</script", tag_end);
    if (close == std::string::npos) break;
    // A script counts as external only when "src=" follows a space, tab or line feed inside its
    // opening tag; external scripts are not hashed.
    bool external = tag.find(" src=") != std::string_view::npos || tag.find("\tsrc=") != std::string_view::npos ||
                    tag.find("\nsrc=") != std::string_view::npos;
    if (!external) {
      std::string_view body = html.substr(tag_end + 1, close - tag_end - 1);
      unsigned char digest[SHA256_DIGEST_LENGTH];
      SHA256(reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest);
      hashes.push_back("sha256-" + base64(digest, sizeof digest));
    }
    // 8 is the length of "</script", so the next search starts after this element's closing tag
    // name.
    pos = close + 8;
  }
  return hashes;
}

std::string document_policy(std::string_view base, const std::vector<std::string>& hashes, std::string_view nonce) {
  std::string out;
  std::size_t start = 0;
  // The policy is split on ';', with spaces trimmed and empty directives dropped. Using <= means
  // the text after the final ';' (or the whole text when there is none) is also read; an empty
  // base gives an empty result.
  while (start <= base.size()) {
    std::size_t end = base.find(';', start);
    if (end == std::string_view::npos) end = base.size();
    std::string_view d = base.substr(start, end - start);
    while (!d.empty() && d.front() == ' ') d.remove_prefix(1);
    while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
    if (!d.empty()) {
      std::string directive(d);
      // Every hash is appended, quoted, to each directive that starts with "default-src", e.g.
      // "default-src 'self' 'sha256-…'".
      if (d.starts_with("default-src"))
        for (const auto& h : hashes) directive += " '" + h + "'";
      if (d.starts_with("style-src") && !nonce.empty()) directive += " 'nonce-" + std::string(nonce) + "'";
      if (!out.empty()) out += "; ";
      out += directive;
    }
    start = end + 1;
  }
  return out;
}

std::string fresh_nonce() {
  unsigned char bytes[16];
  // An empty nonce means no random bytes were produced; document_policy then adds no nonce to
  // style-src.
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  return base64(bytes, sizeof bytes);
}

bool decode_asset(const Asset& asset, std::string& out) {
  // The output is presized to the recorded original size and Brotli writes into it. `size` comes
  // back as the number of bytes produced, and any count other than original_size is treated as
  // damage.
  out.assign(asset.original_size, '\0');
  std::size_t size = out.size();
  // Having no compressed bytes is valid only for an empty file.
  if (asset.size == 0) return asset.original_size == 0;
  auto rc = BrotliDecoderDecompress(asset.size, asset.data, &size, reinterpret_cast<std::uint8_t*>(out.data()));
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || size != asset.original_size) return false;
  return true;
}

std::shared_ptr<const std::string> AssetCache::decoded(const Asset& asset) {
  // The asset's path is the cache key, so each entry is shared by every request for that file.
  const std::string key(asset.path);
  {
    std::lock_guard lock(mutex_);
    if (auto it = decoded_.find(key); it != decoded_.end()) return it->second;
  }
  // Decoded outside the lock; when two threads race, both copies are equal and the first one kept wins.
  auto body = std::make_shared<std::string>();
  if (!decode_asset(asset, *body)) return nullptr;
  std::lock_guard lock(mutex_);
  return decoded_.try_emplace(key, std::move(body)).first->second;
}

void AssetCache::warm(const AppConfig& config) {
  (void)fresh_nonce();  // the random source seeds itself on first use
  // The results are dropped. Failures are not cached, so a damaged asset is decoded again on each
  // request.
  for (const auto& asset : config.assets) (void)decoded(asset);
}

platform::AssetResponse serve_asset(const AppConfig& config, std::string_view request_path,
                                    const std::function<std::string()>& make_nonce, AssetCache* cache) {
  std::string_view path = request_path;
  // "/settings?tab=2#top" becomes "settings" after this line and the next.
  if (auto q = path.find_first_of("?#"); q != std::string_view::npos) path = path.substr(0, q);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) path = config.window.document;

  const Asset* asset = find_asset(config, path);
  // An app route without a file extension falls back to the window's document, e.g.
  // "settings/profile" is served as "index.html". A missing "app.js" stays a 404.
  if (!asset && !has_extension(path)) asset = find_asset(config, config.window.document);
  if (!asset) return {404, "text/plain; charset=utf-8", {}, "Not found: /" + std::string(path)};

  platform::AssetResponse r;
  r.mime = std::string(asset->mime);
  bool sound = true;
  if (cache == nullptr) {
    sound = decode_asset(*asset, r.body);
  } else if (auto body = cache->decoded(*asset)) {
    // The cached string is copied into the response, because the nonce replacement below edits
    // r.body.
    r.body = *body;
  } else {
    sound = false;
  }
  if (!sound)
    return {500, "text/plain; charset=utf-8", {}, "The embedded file /" + std::string(asset->path) + " is damaged."};
  r.headers["Cache-Control"] = "no-cache";
  // The hashes are taken from the body before the placeholder is replaced. The same nonce then
  // goes into both the body and the policy.
  if (r.mime.starts_with("text/html")) {
    std::string nonce = make_nonce();
    auto hashes = inline_script_hashes(r.body);
    replace_all(r.body, kStyleNoncePlaceholder, nonce);
    r.headers["Content-Security-Policy"] = document_policy(config.csp, hashes, nonce);
  }
  return r;
}

}  // namespace orv::host
