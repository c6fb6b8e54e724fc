// Digests, the store key buffer and the sealed file format (AES-256-GCM through OpenSSL).
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <cstring>
#include <stdexcept>

#include "secure_store.hpp"
#include "secure_store_detail.hpp"

namespace orv::store {

using namespace detail;

namespace {

constexpr char kMagic[8] = {'O', 'R', 'V', 'A', 'N', 'E', 'T', '1'};
// EVP takes int lengths; larger inputs go through in pieces.
constexpr std::size_t kChunk = std::size_t{1} << 30;

struct CipherCtx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }  // frees and cleanses the expanded key
};

bool update_in_chunks(EVP_CIPHER_CTX* ctx, bool encrypt, const std::uint8_t* in, std::size_t size,
                      std::uint8_t* out) {
  while (size > 0) {
    int piece = static_cast<int>(std::min(size, kChunk));
    int written = 0;
    int ok = encrypt ? EVP_EncryptUpdate(ctx, out, &written, in, piece)
                     : EVP_DecryptUpdate(ctx, out, &written, in, piece);
    if (ok != 1 || written != piece) return false;
    in += piece;
    out += piece;
    size -= static_cast<std::size_t>(piece);
  }
  return true;
}

bool add_associated_data(EVP_CIPHER_CTX* ctx, bool encrypt, std::string_view ns) {
  int ignored = 0;
  auto data = reinterpret_cast<const unsigned char*>(ns.data());
  int size = static_cast<int>(ns.size());  // a namespace is at most 2,048 bytes
  return (encrypt ? EVP_EncryptUpdate(ctx, nullptr, &ignored, data, size)
                  : EVP_DecryptUpdate(ctx, nullptr, &ignored, data, size)) == 1;
}

}  // namespace

StoreKey::~StoreKey() { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

StoreKey::StoreKey(StoreKey&& other) noexcept : bytes_(other.bytes_) {
  OPENSSL_cleanse(other.bytes_.data(), other.bytes_.size());
}

StoreKey& StoreKey::operator=(StoreKey&& other) noexcept {
  if (this != &other) {
    bytes_ = other.bytes_;
    OPENSSL_cleanse(other.bytes_.data(), other.bytes_.size());
  }
  return *this;
}

result<std::string> namespace_digest(std::string_view ns) {
  if (ns.empty() || ns.size() > kMaxNamespaceBytes) return fail(text::invalid_namespace);
  unsigned char digest[32];
  unsigned int size = 0;
  if (EVP_Digest(ns.data(), ns.size(), digest, &size, EVP_sha256(), nullptr) != 1 || size != sizeof digest)
    throw std::runtime_error("SHA-256 is unavailable");
  static constexpr char hex[] = "0123456789abcdef";
  std::string out(64, '0');
  for (std::size_t i = 0; i < 32; ++i) {
    out[2 * i] = hex[digest[i] >> 4];
    out[2 * i + 1] = hex[digest[i] & 0x0F];
  }
  return out;
}

result<Bytes> seal_store(std::span<const std::uint8_t> key, std::string_view ns, std::string_view text) {
  if (key.size() != kStoreKeyBytes) return fail(text::invalid_key);
  CipherCtx c;
  if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1)
    return fail(text::invalid_key);

  Bytes out;
  reserve_large(out, kMinSealedFile + text.size());
  out.resize(kMinSealedFile + text.size());
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  std::uint8_t* nonce = out.data() + sizeof kMagic;
  if (RAND_bytes(nonce, static_cast<int>(kNonceBytes)) != 1) return fail(text::no_randomness);

  std::uint8_t* body = nonce + kNonceBytes;
  std::uint8_t* tag = body + text.size();
  int final_size = 0;
  bool ok = EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
            EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
            add_associated_data(c.ctx, true, ns) &&
            update_in_chunks(c.ctx, true, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), body) &&
            EVP_EncryptFinal_ex(c.ctx, tag, &final_size) == 1 && final_size == 0 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag) == 1;
  if (!ok) return fail(text::not_encrypted);
  return out;
}

namespace detail {

result<std::string> decrypt_sealed(std::span<const std::uint8_t> key, std::string_view ns,
                                   std::span<const std::uint8_t> file) {
  if (file.size() < kMinSealedFile || file.size() > kMaxSealedFile ||
      std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
    return fail(text::damaged);
  if (key.size() != kStoreKeyBytes) return fail(text::invalid_key);
  CipherCtx c;
  if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) != 1)
    return fail(text::invalid_key);

  const std::uint8_t* nonce = file.data() + sizeof kMagic;
  const std::uint8_t* body = nonce + kNonceBytes;
  std::size_t body_size = file.size() - kMinSealedFile;
  // EVP takes the expected tag as non-const; it only reads it.
  std::uint8_t tag[kTagBytes];
  std::memcpy(tag, body + body_size, kTagBytes);

  // Sized exactly, with room for the shape check's padding so that it reads the text in place.
  std::string plain;
  reserve_large(plain, body_size + kTextPadding);
  plain.resize(body_size);
  std::uint8_t final_out[16];
  int final_size = 0;
  // EVP_DecryptFinal_ex compares the tag with CRYPTO_memcmp, in constant time.
  bool ok = EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), nonce) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag) == 1 &&
            add_associated_data(c.ctx, false, ns) &&
            update_in_chunks(c.ctx, false, body, body_size, reinterpret_cast<std::uint8_t*>(plain.data())) &&
            EVP_DecryptFinal_ex(c.ctx, final_out, &final_size) == 1 && final_size == 0;
  if (!ok) {
    // Unverified plaintext is never handed out, nor left in freed memory.
    OPENSSL_cleanse(plain.data(), plain.size());
    return fail(text::not_verified);
  }
  return plain;
}

}  // namespace detail

result<std::string> open_sealed_store(std::span<const std::uint8_t> key, std::string_view ns,
                                      std::span<const std::uint8_t> file) {
  auto opened = decrypt_sealed(key, ns, file);
  if (!opened) return opened.error();
  std::string plain = std::move(*opened);
  if (!utf8::valid(plain))
    return fail(text::invalid_text);
  if (auto shape = inspect_store_text(plain, plain.capacity()); !shape) return shape.error();
  return plain;
}

}  // namespace orv::store
