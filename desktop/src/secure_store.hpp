// Sealed per-namespace stores and vault sessions behind the six storage commands.
//
// A namespace's folder is <local application data>/secure/<SHA-256 of the namespace, lower-case hex>, holding
// "store.enc", "store.backup.enc", "store.privacy.enc" and transient temporary files. A sealed file is "ORVANET1",
// a 12-byte nonce, the AES-256-GCM ciphertext of the record text (the namespace as associated data) and the 16-byte
// tag. The key of a namespace lives only in the vault.
//
// Thread affinity: every function may run on any thread. The six command bodies take `store_lock` for their whole
// run; the building blocks below them take no lock and expect the caller to hold it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "platform/vault.hpp"
#include "shell_contract.hpp"

namespace orv::store {

inline constexpr const char* kVaultService = "com.orvanet.secure-storage.v1";
inline constexpr std::size_t kMaxNamespaceBytes = contract::kNamespaceMaxBytes;
inline constexpr std::size_t kMaxSessionBytes = contract::kSessionValueMaxBytes;
inline constexpr std::size_t kStoreKeyBytes = 32;
inline constexpr std::size_t kNonceBytes = 12;
inline constexpr std::size_t kTagBytes = 16;
inline constexpr std::size_t kMaxStoreText = contract::kStoreTextMaxBytes;     // 128 MiB
inline constexpr std::size_t kMinSealedFile = 8 + kNonceBytes + kTagBytes;     // 36
inline constexpr std::size_t kMaxSealedFile = kMaxStoreText + kMinSealedFile;  // 134,217,764

// What each storage command is handed: the caller's window, the vault and the local application-data folder
// (the XDG data home followed by the application identifier).
struct StoreContext {
  std::string window_label;
  platform::Vault& vault;
  std::filesystem::path app_local_data;
};

// A namespace's 32-byte store key, overwritten with zeros (OPENSSL_cleanse) whenever it is released or moved from.
class StoreKey {
 public:
  StoreKey() = default;
  ~StoreKey();
  StoreKey(StoreKey&& other) noexcept;
  StoreKey& operator=(StoreKey&& other) noexcept;
  StoreKey(const StoreKey&) = delete;
  StoreKey& operator=(const StoreKey&) = delete;

  std::uint8_t* data() { return bytes_.data(); }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, kStoreKeyBytes> bytes_{};
};

// An entry handle of the vault for (service, "<prefix>:<digest>").
struct VaultEntryHandle {
  std::string digest;
  std::string account;
  std::unique_ptr<platform::VaultEntry> entry;
};

// A loaded record; `recovered` is true when it came from the privacy copy or the backup.
struct LoadedStore {
  std::string text;
  bool recovered = false;
};

using Bytes = std::vector<std::uint8_t>;

// Building blocks. Each answers its value or one sentence for the user, which callers pass on unchanged.
result<std::string> namespace_digest(std::string_view ns);
result<std::filesystem::path> store_folder(const StoreContext& ctx, std::string_view ns);  // creates nothing
result<VaultEntryHandle> open_vault_entry(platform::Vault& vault, std::string_view prefix, std::string_view ns);
// `must_exist`: some store file of the namespace exists, so a missing key must never be replaced by a new one.
result<StoreKey> obtain_store_key(platform::Vault& vault, std::string_view ns, bool must_exist);
result<Bytes> seal_store(std::span<const std::uint8_t> key, std::string_view ns, std::string_view text);
result<std::string> open_sealed_store(std::span<const std::uint8_t> key, std::string_view ns,
                                      std::span<const std::uint8_t> file);
// Accepts every text JSON.stringify produces, escaped lone surrogates included.
result<void> check_store_shape(std::string_view text);
result<std::optional<Bytes>> read_sealed_file(const std::filesystem::path& path);  // nullopt: no such file
result<std::optional<LoadedStore>> load_store(const std::filesystem::path& folder, std::span<const std::uint8_t> key,
                                              std::string_view ns);  // nullopt: nothing to load
// Temporary file in the target's folder, written and fsynced, renamed over the target, then the folder fsynced.
result<void> replace_file_atomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// The one lock of every store and session command in the process. An exception escaping a command body while it
// is held leaves it broken: from then on every command answers "Secure storage is busy." at once.
class StoreLock {
 public:
  using Guard = std::unique_lock<std::mutex>;
  // Waits with no time-out.
  result<Guard> acquire();
  void mark_broken() { broken_.store(true); }
  bool broken() const { return broken_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> broken_{false};
};

StoreLock& store_lock();

result<void> require_main_window(const std::string& window_label);

// The six command bodies. Each checks the caller's window first (before the lock), then holds `store_lock` to its
// end. An unexpected internal error escapes as an exception, after breaking the lock; for `write_store`, which the
// dispatcher runs on the thread pool, that is the task ending without a result.
result<json> read_store(const StoreContext& ctx, const std::string& ns);  // {"value": text|null, "recovered": bool}
result<void> write_store(const StoreContext& ctx, const std::string& ns, const std::string& value);
result<void> clear_store(const StoreContext& ctx, const std::string& ns);
result<std::optional<std::string>> read_session(const StoreContext& ctx, const std::string& ns);
result<void> write_session(const StoreContext& ctx, const std::string& ns, const std::string& value);
result<void> delete_session(const StoreContext& ctx, const std::string& ns);

}  // namespace orv::store
