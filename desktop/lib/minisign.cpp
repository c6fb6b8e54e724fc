/*
 * Parses minisign key and signature text and checks signatures with OpenSSL's Ed25519. Key text
 * must be exactly two lines and signature text exactly four. Their base64 lines are decoded and
 * split by byte offset into fixed-size arrays. verify checks the key id, then the signature over
 * the message (or over its BLAKE2b-512 digest for the prehashed form), then the global signature
 * over the signature bytes followed by the trusted comment. verify_trusted_comment runs only the
 * key-id and global checks. trusted_field reads values out of the comment.
 */
#include "minisign.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "base64.hpp"

namespace orv::minisign {

namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";
// minisign's own limits for comments, with room for the labels.
constexpr std::size_t kMaxSignatureText = 16 * 1024;
constexpr std::size_t kMaxKeyText = 4 * 1024;

failure unreadable_key() { return fail("The update key could not be read."); }
failure unreadable_signature() { return fail("The update signature could not be read."); }

// Splits on "\n" (a trailing "\r" is dropped from each line); a final line break is optional.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    // A final newline ends the loop without adding an empty line, so "a\nb\n" gives two lines. A
    // blank line inside the text still counts as a line, so one extra line makes the exact
    // line-count checks below fail.
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

// Copies exactly N bytes starting at offset with no bounds check, so callers verify the vector's
// size first.
template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& to, const std::vector<std::uint8_t>& from, std::size_t offset) {
  std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(offset), N, to.begin());
}

struct PkeyFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};

// Returns false for a setup failure as well as for a bad signature. Ed25519 takes the whole
// message at once, hence the null digest and the one-shot EVP_DigestVerify.
bool ed25519_verify(const std::array<std::uint8_t, 32>& key, std::span<const std::uint8_t> sig,
                    std::span<const std::uint8_t> message) {
  std::unique_ptr<EVP_PKEY, PkeyFree> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!pkey || !ctx) return false;
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), sig.data(), sig.size(), message.data(), message.size()) == 1;
}

std::optional<std::array<std::uint8_t, 64>> blake2b512(std::span<const std::uint8_t> message) {
  std::array<std::uint8_t, 64> out{};
  unsigned int n = 0;
  if (EVP_Digest(message.data(), message.size(), out.data(), &n, EVP_blake2b512(), nullptr) != 1 || n != 64)
    return std::nullopt;
  return out;
}

}  // namespace

result<PublicKey> parse_public_key(std::string_view text) {
  if (text.size() > kMaxKeyText) return unreadable_key();
  auto lines = lines_of(text);
  if (lines.size() != 2 || !lines[0].starts_with(kUntrusted)) return unreadable_key();
  auto raw = base64::decode(lines[1]);
  // The decoded key line is the 2 algorithm bytes "Ed", an 8-byte key id and the 32-byte key, 42
  // bytes in all.
  if (!raw || raw->size() != 2 + 8 + 32 || (*raw)[0] != 'E' || (*raw)[1] != 'd') return unreadable_key();
  PublicKey key;
  copy_into(key.key_id, *raw, 2);
  copy_into(key.key, *raw, 10);
  return key;
}

result<PublicKey> decode_public_key(std::string_view base64_text) {
  auto text = base64::decode(base64_text);
  if (!text) return unreadable_key();
  return parse_public_key(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
}

result<Signature> parse_signature(std::string_view text) {
  if (text.size() > kMaxSignatureText) return unreadable_signature();
  auto lines = lines_of(text);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
    return unreadable_signature();
  auto raw = base64::decode(lines[1]);
  auto global = base64::decode(lines[3]);
  // The signature line holds 2 algorithm bytes, an 8-byte key id and a 64-byte signature (74
  // bytes); the global signature is a bare 64 bytes.
  if (!raw || raw->size() != 2 + 8 + 64 || !global || global->size() != 64) return unreadable_signature();
  Signature sig;
  if ((*raw)[0] != 'E') return unreadable_signature();
  // "ED" marks a signature over the BLAKE2b-512 digest and "Ed" one over the file itself; any
  // other second byte is refused.
  if ((*raw)[1] == 'D')
    sig.prehashed = true;
  else if ((*raw)[1] != 'd')
    return unreadable_signature();
  copy_into(sig.key_id, *raw, 2);
  copy_into(sig.signature, *raw, 10);
  // The comment is kept byte for byte after its label, since the global signature covers exactly
  // these bytes.
  sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  std::copy(global->begin(), global->end(), sig.global_signature.begin());
  return sig;
}

result<void> verify_trusted_comment(const PublicKey& key, const Signature& sig) {
  if (sig.key_id != key.key_id) return fail("The update was signed with another key.");
  std::vector<std::uint8_t> covered(sig.signature.begin(), sig.signature.end());
  covered.insert(covered.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
  if (!ed25519_verify(key.key, sig.global_signature, covered))
    return fail("The update's signed comment does not match its signature.");
  return {};
}

std::optional<std::string> trusted_field(const Signature& sig, std::string_view name) {
  std::optional<std::string> found;
  std::string_view rest = sig.trusted_comment;
  for (;;) {
    std::size_t tab = rest.find('\t');
    std::string_view field = rest.substr(0, tab);
    // The name must be followed directly by ':'. With name "version", the field "version:1.2"
    // yields "1.2", while "versions:x" and a bare "version" do not match.
    if (field.size() > name.size() && field.starts_with(name) && field[name.size()] == ':') {
      if (found) return std::nullopt;  // named twice: neither can be trusted to be the one meant
      found = std::string(field.substr(name.size() + 1));
    }
    if (tab == std::string_view::npos) break;
    rest.remove_prefix(tab + 1);
  }
  return found;
}

result<void> verify(const PublicKey& key, const Signature& sig, std::span<const std::uint8_t> message) {
  if (sig.key_id != key.key_id) return fail("The update was signed with another key.");
  bool ok = false;
  // For the prehashed form, the signature covers the 64-byte digest rather than the message
  // itself.
  if (sig.prehashed) {
    auto digest = blake2b512(message);
    ok = digest && ed25519_verify(key.key, sig.signature, *digest);
  } else {
    ok = ed25519_verify(key.key, sig.signature, message);
  }
  if (!ok) return fail("The update's signature does not match it.");
  std::vector<std::uint8_t> covered(sig.signature.begin(), sig.signature.end());
  covered.insert(covered.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
  if (!ed25519_verify(key.key, sig.global_signature, covered))
    return fail("The update's signed comment does not match its signature.");
  return {};
}

std::string key_id_text(const KeyId& id) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  // Bytes are read from last to first, so the id prints as a little-endian number. For example,
  // bytes 01 followed by seven zero bytes give "0000000000000001", which is trimmed to "1".
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    out += hex[*it >> 4];
    out += hex[*it & 15];
  }
  // minisign prints the id as a plain hexadecimal number, without leading zeros.
  const auto first = out.find_first_not_of('0');
  return first == std::string::npos ? "0" : out.substr(first);
}

}  // namespace orv::minisign
