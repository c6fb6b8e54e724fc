/*
 * Holds texts in a map keyed by random token under one mutex. keep stores each with a deadline
 * kLifetime after the injected clock's now; take removes it and hands it back once; drop_window
 * and sweep erase entries by window or by deadline.
 */
#include "reply_stash.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>

namespace orv::host {

std::optional<std::string> ReplyStash::keep(const std::string& window_label, std::string&& text, bool gzipped) {
  std::array<unsigned char, 16> bytes{};
  // No token and no entry when the random generator fails; text is untouched because nothing has
  // moved it yet.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
  // Two hex digits per byte, high nibble first, so 16 bytes give a 32-character token.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  token.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 0xf];
  }
  // Wipes the raw random bytes; only the hex token remains, as the map key.
  OPENSSL_cleanse(bytes.data(), bytes.size());
  std::lock_guard lock(mutex_);
  // A clashing token would overwrite the earlier entry.
  kept_.insert_or_assign(token, Kept{window_label, std::move(text), now_() + kLifetime, gzipped});
  return token;
}

std::optional<std::string> ReplyStash::take(std::string_view token, const std::string& window_label, bool app_page,
                                            bool* gzipped) {
  std::lock_guard lock(mutex_);
  auto it = kept_.find(token);
  if (it == kept_.end()) return std::nullopt;
  // Erased before the checks, so a wrong window, a page other than the app's or a late request
  // uses the token up too.
  Kept kept = std::move(it->second);
  kept_.erase(it);
  if (!app_page || kept.window_label != window_label || now_() >= kept.expires) return std::nullopt;
  if (gzipped != nullptr) *gzipped = kept.gzipped;
  return std::move(kept.text);
}

void ReplyStash::drop_window(const std::string& window_label) {
  std::lock_guard lock(mutex_);
  std::erase_if(kept_, [&](const auto& entry) { return entry.second.window_label == window_label; });
}

void ReplyStash::sweep() {
  std::lock_guard lock(mutex_);
  const auto now = now_();
  std::erase_if(kept_, [&](const auto& entry) { return now >= entry.second.expires; });
}

std::size_t ReplyStash::size() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

}  // namespace orv::host
