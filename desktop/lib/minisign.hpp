// minisign public keys and signatures: parsing, and Ed25519 verification through OpenSSL.
// Both signature forms are accepted: "Ed" signs the file itself, "ED" signs its BLAKE2b-512 digest.
// Pure and thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace orv::minisign {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = false;
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // without its "trusted comment: " label
  std::array<std::uint8_t, 64> global_signature{};
};

// The text of a public-key file: an "untrusted comment:" line, then the key line.
result<PublicKey> parse_public_key(std::string_view text);
// The configured form: standard base64 of that text.
result<PublicKey> decode_public_key(std::string_view base64_text);
// The text of a .minisig file: untrusted comment, signature line, trusted comment, global signature line.
result<Signature> parse_signature(std::string_view text);

// Checks the key id, the signature over the message and the global signature over the signature and its
// trusted comment. Nothing of the message is trusted unless this succeeds.
result<void> verify(const PublicKey& key, const Signature& sig, std::span<const std::uint8_t> message);

// Checks the key id and the global signature only: the trusted comment can be relied on before the file itself
// is at hand.
result<void> verify_trusted_comment(const PublicKey& key, const Signature& sig);

// The value of a "name:value" field of the trusted comment (fields are separated by tabs), if present once.
std::optional<std::string> trusted_field(const Signature& sig, std::string_view name);

// The key id as minisign prints it (upper-case hex, most significant byte first, no leading zeros).
std::string key_id_text(const KeyId& id);

}  // namespace orv::minisign
