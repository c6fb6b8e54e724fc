// Digests, the store key buffer and the sealed file format (AES-256-GCM through OpenSSL).
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <future>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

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

bool update_in_chunks(EVP_CIPHER_CTX* ctx, bool encrypt, const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
  while (size > 0) {
    int piece = static_cast<int>(std::min(size, kChunk));
    int written = 0;
    int ok =
        encrypt ? EVP_EncryptUpdate(ctx, out, &written, in, piece) : EVP_DecryptUpdate(ctx, out, &written, in, piece);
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

// Below this a sealed body is opened in one pass; above it the tag is checked beside the reading of the text.
constexpr std::size_t kOpenBesideBytes = std::size_t{1} << 20;
constexpr std::size_t kBlock = 16;

// The plaintext of `size` bytes of a sealed body, by AES-256-CTR from the counter at which GCM starts the data
// (2, after the nonce), in pieces side by side: the very bytes GCM decryption gives, not yet authenticated. A body
// of at most 128 MiB has fewer than 2^32 blocks, so the whole-block counter CTR steps never carries out of the
// 32 bits GCM steps.
bool ctr_plain(std::span<const std::uint8_t> key, const std::uint8_t* nonce, const std::uint8_t* body, std::size_t size,
               std::uint8_t* out) {
  const std::size_t blocks = (size + kBlock - 1) / kBlock;
  const std::size_t pieces = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  const std::size_t per = (blocks + pieces - 1) / pieces;
  auto piece = [&](std::size_t first) {
    const std::size_t from = first * kBlock;
    const std::size_t to = std::min(size, (first + per) * kBlock);
    std::uint8_t iv[16];
    std::memcpy(iv, nonce, kNonceBytes);
    const auto counter = static_cast<std::uint32_t>(2 + first);
    iv[12] = static_cast<std::uint8_t>(counter >> 24);
    iv[13] = static_cast<std::uint8_t>(counter >> 16);
    iv[14] = static_cast<std::uint8_t>(counter >> 8);
    iv[15] = static_cast<std::uint8_t>(counter);
    CipherCtx c;
    return c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_ctr(), nullptr, key.data(), iv) == 1 &&
           update_in_chunks(c.ctx, false, body + from, to - from, out + from);
  };
  std::vector<std::future<bool>> others;
  bool ok = true;
  for (std::size_t first = per; first < blocks; first += per) {
    try {
      others.push_back(std::async(std::launch::async, piece, first));
    } catch (const std::system_error&) {
      ok = piece(first) && ok;
    }
  }
  ok = piece(0) && ok;
  for (auto& other : others) ok = other.get() && ok;
  return ok;
}

// Whether the body and the namespace verify under the tag: one GCM pass whose plaintext goes to a scratch piece,
// wiped after use.
bool gcm_verifies(std::span<const std::uint8_t> key, std::string_view ns, const std::uint8_t* nonce,
                  const std::uint8_t* body, std::size_t size, const std::uint8_t* expected_tag) {
  CipherCtx c;
  std::uint8_t tag[kTagBytes];
  std::memcpy(tag, expected_tag, kTagBytes);
  if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) != 1 ||
      EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), nonce) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag) != 1 ||
      !add_associated_data(c.ctx, false, ns))
    return false;
  constexpr std::size_t kScratch = 256 * 1024;
  std::vector<std::uint8_t> scratch(kScratch);
  bool ok = true;
  for (std::size_t at = 0; ok && at < size; at += kScratch) {
    const std::size_t n = std::min(kScratch, size - at);
    ok = update_in_chunks(c.ctx, false, body + at, n, scratch.data());
  }
  OPENSSL_cleanse(scratch.data(), scratch.size());
  std::uint8_t final_out[16];
  int final_size = 0;
  return ok && EVP_DecryptFinal_ex(c.ctx, final_out, &final_size) == 1 && final_size == 0;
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

struct SealedStream::Cipher {
  CipherCtx c;
};

SealedStream::SealedStream(std::span<const std::uint8_t> key, std::string_view ns,
                           std::optional<std::string_view> expected)
    : cipher_(std::make_unique<Cipher>()), key_(key), ns_(ns), expected_(expected) {}

SealedStream::~SealedStream() {
  if (!plain_.empty()) OPENSSL_cleanse(plain_.data(), plain_.size());
}

void SealedStream::decrypt(const std::uint8_t* data, std::size_t size) {
  if (failed_ || size == 0) return;
  if (plain_.size() < size) {
    if (!plain_.empty()) OPENSSL_cleanse(plain_.data(), plain_.size());
    plain_.assign(size, 0);
  }
  if (!update_in_chunks(cipher_->c.ctx, false, data, size, plain_.data())) {
    failed_ = true;
    return;
  }
  if (expected_ && !differs_) {
    differs_ = plain_size_ + size > expected_->size() ||
               std::memcmp(plain_.data(), expected_->data() + plain_size_, size) != 0;
  }
  plain_size_ += size;
}

void SealedStream::feed(const std::uint8_t* data, std::size_t size) {
  total_ += size;
  // The magic and the nonce come first.
  const std::uint64_t before = total_ - size;
  if (before < sizeof header_) {
    std::size_t take = std::min<std::size_t>(size, sizeof header_ - before);
    std::memcpy(header_ + before, data, take);
    data += take;
    size -= take;
  }
  if (total_ < sizeof header_) return;
  if (!started_) {
    started_ = true;
    // Refusals that depend on the whole file are left to finish().
    EVP_CIPHER_CTX* ctx = cipher_->c.ctx;
    refused_ = !ctx || EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
               EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) != 1;
    failed_ = refused_ || std::memcmp(header_, kMagic, sizeof kMagic) != 0 || key_.size() != kStoreKeyBytes ||
              EVP_DecryptInit_ex(ctx, nullptr, nullptr, key_.data(), header_ + sizeof kMagic) != 1 ||
              !add_associated_data(ctx, false, ns_);
  }
  // Everything but the last 16 bytes seen so far is ciphertext.
  if (tail_size_ + size <= sizeof tail_) {
    std::memcpy(tail_ + tail_size_, data, size);
    tail_size_ += size;
    return;
  }
  const std::size_t release = tail_size_ + size - sizeof tail_;  // bytes that are certainly not the tag
  const std::size_t from_tail = std::min(release, tail_size_);
  decrypt(tail_, from_tail);
  decrypt(data, release - from_tail);
  // What stays held back: the rest of the tail, then the end of `data`.
  std::uint8_t kept[sizeof tail_];
  const std::size_t kept_from_tail = tail_size_ - from_tail;
  std::memcpy(kept, tail_ + from_tail, kept_from_tail);
  std::memcpy(kept + kept_from_tail, data + (release - from_tail), size - (release - from_tail));
  std::memcpy(tail_, kept, sizeof tail_);
  tail_size_ = sizeof tail_;
}

result<bool> SealedStream::finish() {
  if (total_ < kMinSealedFile || total_ > kMaxSealedFile || std::memcmp(header_, kMagic, sizeof kMagic) != 0)
    return fail(text::damaged);
  if (key_.size() != kStoreKeyBytes || refused_) return fail(text::invalid_key);
  std::uint8_t final_out[16];
  int final_size = 0;
  const bool ok = !failed_ &&
                  EVP_CIPHER_CTX_ctrl(cipher_->c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tail_) == 1 &&
                  EVP_DecryptFinal_ex(cipher_->c.ctx, final_out, &final_size) == 1 && final_size == 0;
  if (!ok) return fail(text::not_verified);
  return !expected_ || (!differs_ && plain_size_ == expected_->size());
}

}  // namespace detail

result<std::string> open_sealed_store(std::span<const std::uint8_t> key, std::string_view ns,
                                      std::span<const std::uint8_t> file) {
  // A large body is read to its text and checked while a GCM pass of its own checks the tag, side by side; the
  // text goes out only once the tag verified, and the refusals keep their order (tag, UTF-8, shape).
  if (file.size() >= kMinSealedFile + kOpenBesideBytes && file.size() <= kMaxSealedFile &&
      std::memcmp(file.data(), kMagic, sizeof kMagic) == 0 && key.size() == kStoreKeyBytes) {
    const std::uint8_t* nonce = file.data() + sizeof kMagic;
    const std::uint8_t* body = nonce + kNonceBytes;
    const std::size_t size = file.size() - kMinSealedFile;
    std::future<bool> verifying;
    try {
      verifying = std::async(std::launch::async, gcm_verifies, key, ns, nonce, body, size, body + size);
    } catch (const std::system_error&) {
    }
    if (verifying.valid()) {
      std::string plain;
      reserve_large(plain, size + kTextPadding);
      plain.resize(size);
      const bool produced = ctr_plain(key, nonce, body, size, reinterpret_cast<std::uint8_t*>(plain.data()));
      const bool utf8 = produced && valid_store_utf8(plain);
      std::optional<result<StoreFacts>> shape;
      if (utf8) shape = inspect_store_text(plain, plain.capacity());
      if (!verifying.get() || !produced) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return fail(text::not_verified);
      }
      if (!utf8) return fail(text::invalid_text);
      if (!*shape) return shape->error();
      return plain;
    }
  }
  auto opened = decrypt_sealed(key, ns, file);
  if (!opened) return opened.error();
  std::string plain = std::move(*opened);
  if (!valid_store_utf8(plain)) return fail(text::invalid_text);
  if (auto shape = inspect_store_text(plain, plain.capacity()); !shape) return shape.error();
  return plain;
}

}  // namespace orv::store
