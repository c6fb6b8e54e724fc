// The desktop's credential vault: one value per (service, account), read and written as text or as secret bytes.
//
// Thread affinity: any thread. The vault itself does not order calls; the secure store serialises its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../base/result.hpp"
#include "../base/utf8.hpp"

namespace orv::platform {

// Overwrites memory with zeros through a volatile pointer so the stores are not optimised away.
inline void wipe_bytes(void* data, std::size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  while (size-- > 0) *p++ = 0;
}

// Secret bytes of a fixed size, overwritten with zeros before their memory is released. Never copied.
class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(std::size_t size) : bytes_(size) {}
  SecretBytes(const void* data, std::size_t size)
      : bytes_(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size) {}
  ~SecretBytes() { clear(); }
  SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) {}
  SecretBytes& operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
      clear();
      bytes_ = std::move(other.bytes_);
    }
    return *this;
  }
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  void clear() {
    wipe_bytes(bytes_.data(), bytes_.size());
    bytes_.clear();
    bytes_.shrink_to_fit();
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A write's failure message when the vault has no default collection to put a new entry in (a Secret Service
// whose person never made one, or a KeePassXC database that exposes none).
inline constexpr const char* kVaultNoDefaultCollection = "the credential vault has no default collection";

// Outcome of a read or a removal: `missing` is told apart from every other failure.
enum class VaultStatus { found, missing, failed };

struct VaultText {
  VaultStatus status = VaultStatus::missing;
  std::string text;
  std::string message;  // why it failed; for logs, never shown as is
};

struct VaultSecret {
  VaultStatus status = VaultStatus::missing;
  SecretBytes bytes;
  std::string message;
};

struct VaultRemoval {
  VaultStatus status = VaultStatus::missing;  // found: an entry existed and was removed
  std::string message;
};

// One (service, account) entry. A value written as text reads back as secret bytes too; a value that is not UTF-8
// text fails `read_text`.
class VaultEntry {
 public:
  virtual ~VaultEntry() = default;
  virtual VaultText read_text() = 0;
  virtual VaultSecret read_secret() = 0;
  virtual result<void> write_text(const std::string& text) = 0;
  virtual result<void> write_secret(const std::uint8_t* data, std::size_t size) = 0;
  virtual VaultRemoval remove() = 0;
};

class Vault {
 public:
  virtual ~Vault() = default;
  // A handle for one entry. Making it reads and writes nothing in the vault.
  virtual result<std::unique_ptr<VaultEntry>> entry(const std::string& service, const std::string& account) = 0;
  // Starts, in the background, whatever makes the first call cheaper (a connection to the vault's service).
  // Reads, writes and asks for nothing; a later call waits for it as it would for another call.
  virtual void prepare() {}
};

}  // namespace orv::platform
