// The store key, the process-wide store lock and the six storage command bodies.
#include "secure_store.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <future>
#include <system_error>

#include "secure_store_detail.hpp"

namespace orv::store {

using namespace detail;
namespace fs = std::filesystem;

namespace {

// Runs a command body: the window check before the lock, then the body under the lock. An exception escaping the
// body breaks the lock before it is released, so waiting commands see it broken.
template <class Body>
auto run_command(const StoreContext& ctx, Body&& body) -> decltype(body()) {
  if (auto window = require_main_window(ctx.window_label); !window) return window.error();
  auto guard = store_lock().acquire();
  if (!guard) return guard.error();
  try {
    return body();
  } catch (...) {
    store_lock().mark_broken();
    throw;
  }
}

// Stops at the first file present. Returns whether one was found.
result<bool> any_store_file(const fs::path& folder) {
  const std::pair<const char*, const char*> probes[] = {{kPrivacyFile, text::privacy_not_inspectable},
                                                        {kMainFile, text::store_not_inspectable},
                                                        {kBackupFile, text::backup_not_inspectable}};
  for (const auto& [file, refusal] : probes) {
    Presence p = presence_of(folder / file);
    if (p == Presence::failed) return fail(refusal);
    if (p == Presence::present) return true;
  }
  return false;
}

// Holds the folder's own lock (flock on the folder, released when the process dies), so another process writing
// the same folder is waited for and its temporary file is never taken for a stale one.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// A write killed between creating its temporary file and renaming it leaves the file behind; with both locks held
// no write is in progress, so every one left is stale. Best effort: a file that stays is removed next time.
void remove_stale_temporaries(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(".store") && name.ends_with(".tmp")) ::unlink(it->path().c_str());
  }
}

// Reads back a file just written and compares its text with what was meant to be there; the text itself was
// checked before it was sealed, so the tag and the comparison are all that is left to verify. A file that holds
// exactly the sealed bytes opens to `value`, so only one that does not is opened to find which refusal it earns.
result<void> verify_written(const fs::path& file, std::span<const std::uint8_t> key, std::string_view ns,
                            const std::string& value, std::span<const std::uint8_t> sealed, const char* if_missing,
                            const char* if_different) {
  if (file_holds(file, sealed)) return {};
  auto same = check_sealed_file(file, key, ns, value);
  if (!same) return same.error();
  if (!*same) return fail(if_missing);
  if (!**same) return fail(if_different);
  return {};
}

result<void> write_normal(const fs::path& folder, const StoreKey& key, std::string_view ns, const std::string& value,
                          std::span<const std::uint8_t> sealed, Previous previous) {
  // Only a main store that opened becomes the backup; after a recovered load the backup is the good copy.
  if (previous == Previous::main) {
    if (auto r = rotate_into_backup(folder); !r) return r;
  }
  if (auto r = replace_file_atomically(folder / kMainFile, sealed); !r) return r;
  return verify_written(folder / kMainFile, key.bytes(), ns, value, sealed, text::store_disappeared,
                        text::store_did_not_verify);
}

result<void> write_privacy(const fs::path& folder, const StoreKey& key, std::string_view ns, const std::string& value,
                           std::span<const std::uint8_t> sealed) {
  for (const char* file : {kPrivacyFile, kBackupFile, kMainFile}) {
    if (auto r = replace_file_atomically(folder / file, sealed); !r) return r;
  }
  for (const char* file : {kMainFile, kBackupFile}) {
    if (auto r = verify_written(folder / file, key.bytes(), ns, value, sealed, text::privacy_disappeared,
                                text::privacy_did_not_verify);
        !r)
      return r;
  }
  if (::unlink((folder / kPrivacyFile).c_str()) != 0) return fail(text::privacy_not_confirmed);
  return {};
}

}  // namespace

result<StoreLock::Guard> StoreLock::acquire() {
  if (broken()) return fail(text::busy);
  Guard guard(mutex_);
  // It may have broken while this command waited.
  if (broken()) return fail(text::busy);
  return guard;
}

StoreLock& store_lock() {
  static StoreLock lock;
  return lock;
}

result<void> require_main_window(const std::string& window_label) {
  if (window_label != "main") return fail(text::main_window_only);
  return {};
}

result<fs::path> store_folder(const StoreContext& ctx, std::string_view ns) {
  if (ctx.app_local_data.empty() || !ctx.app_local_data.is_absolute()) return fail(text::folder_unavailable);
  auto digest = namespace_digest(ns);
  if (!digest) return digest.error();
  return ctx.app_local_data / "secure" / *digest;
}

result<VaultEntryHandle> open_vault_entry(platform::Vault& vault, std::string_view prefix, std::string_view ns) {
  auto digest = namespace_digest(ns);
  if (!digest) return digest.error();
  std::string account = std::string(prefix) + ":" + *digest;
  auto entry = vault.entry(kVaultService, account);
  if (!entry) return fail(text::vault_unavailable);
  return VaultEntryHandle{std::move(*digest), std::move(account), std::move(*entry)};
}

result<StoreKey> obtain_store_key(platform::Vault& vault, std::string_view ns, bool must_exist) {
  auto handle = open_vault_entry(vault, "key", ns);
  if (!handle) return handle.error();
  platform::VaultEntry& entry = *handle->entry;

  platform::VaultSecret stored = entry.read_secret();
  if (stored.status == platform::VaultStatus::found) {
    if (stored.bytes.size() != kStoreKeyBytes) return fail(text::key_invalid);
    StoreKey key;
    std::memcpy(key.data(), stored.bytes.data(), kStoreKeyBytes);
    return key;
  }
  // A store whose key cannot be read never gets a second key: its files would be sealed over under it.
  if (stored.status == platform::VaultStatus::failed || must_exist) return fail(text::unlock_vault);

  StoreKey key;  // wiped on every way out
  if (RAND_bytes(key.data(), static_cast<int>(kStoreKeyBytes)) != 1) return fail(text::no_randomness);
  if (auto written = entry.write_secret(key.data(), kStoreKeyBytes); !written)
    return fail(written.message() == platform::kVaultNoDefaultCollection ? text::no_default_collection
                                                                         : text::key_not_saved);
  platform::VaultSecret back = entry.read_secret();  // wiped when it goes out of scope
  if (back.status != platform::VaultStatus::found) return fail(text::key_not_verifiable);
  if (back.bytes.size() != kStoreKeyBytes || CRYPTO_memcmp(back.bytes.data(), key.data(), kStoreKeyBytes) != 0)
    return fail(text::key_did_not_verify);
  return key;
}

result<void> write_store(const StoreContext& ctx, const std::string& ns, const std::string& value) {
  return run_command(ctx, [&]() -> result<void> {
    auto facts = inspect_store_text(value, value.capacity());
    if (!facts) return facts.error();
    auto folder = store_folder(ctx, ns);
    if (!folder) return folder.error();
    FolderLock folder_lock(*folder);
    remove_stale_temporaries(*folder);
    auto found = any_store_file(*folder);
    if (!found) return found.error();
    auto key = obtain_store_key(ctx.vault, ns, *found);
    if (!key) return key.error();
    // Refuses while the recovery copy, or both the main store and its backup, fail to open: nothing is written
    // over data that does not verify. The probe only reads, so it runs while the text is sealed, on a thread of
    // its own when one can be had.
    auto probe = [&] { return probe_previous(*folder, key->bytes(), ns); };
    std::future<result<Previous>> probing;
    try {
      probing = std::async(std::launch::async, probe);
    } catch (const std::system_error&) {
    }
    auto sealed = seal_store(key->bytes(), ns, value);
    auto previous = probing.valid() ? probing.get() : probe();
    if (!sealed) return sealed.error();
    if (!previous) return previous.error();

    bool privacy = facts->privacy_cleanup_pending;
    if (!privacy) {
      Presence p = presence_of(*folder / kPrivacyFile);
      if (p == Presence::failed) return fail(text::privacy_not_inspectable);
      privacy = p == Presence::present;
    }
    if (privacy) return write_privacy(*folder, *key, ns, value, *sealed);
    return write_normal(*folder, *key, ns, value, *sealed, *previous);
  });
}

result<json> read_store(const StoreContext& ctx, const std::string& ns) {
  return run_command(ctx, [&]() -> result<json> {
    json none = json::object();
    none["value"] = nullptr;
    none["recovered"] = false;
    auto folder = store_folder(ctx, ns);
    if (!folder) return folder.error();
    auto found = any_store_file(*folder);
    if (!found) return found.error();
    if (!*found) return none;  // the vault is not opened
    auto key = obtain_store_key(ctx.vault, ns, /*must_exist=*/true);
    if (!key) return key.error();
    auto loaded = load_store(*folder, key->bytes(), ns);
    if (!loaded) return loaded.error();
    if (!*loaded) return none;
    json answer = json::object();
    answer["value"] = std::move((*loaded)->text);
    answer["recovered"] = (*loaded)->recovered;
    return answer;
  });
}

result<void> clear_store(const StoreContext& ctx, const std::string& ns) {
  return run_command(ctx, [&]() -> result<void> {
    auto folder = store_folder(ctx, ns);
    if (!folder) return folder.error();
    std::error_code ec;
    fs::remove_all(*folder, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return fail(text::not_removed);
    Presence p = presence_of(*folder);
    if (p == Presence::failed) return fail(text::removal_not_verified);
    if (p == Presence::present) return fail(text::still_present);
    return {};
  });
}

result<std::optional<std::string>> read_session(const StoreContext& ctx, const std::string& ns) {
  return run_command(ctx, [&]() -> result<std::optional<std::string>> {
    auto handle = open_vault_entry(ctx.vault, "session", ns);
    if (!handle) return handle.error();
    platform::VaultText stored = handle->entry->read_text();
    if (stored.status == platform::VaultStatus::missing) return std::optional<std::string>{};
    if (stored.status == platform::VaultStatus::failed) return fail(text::unlock_to_sign_in);
    return std::optional<std::string>(std::move(stored.text));
  });
}

result<void> write_session(const StoreContext& ctx, const std::string& ns, const std::string& value) {
  return run_command(ctx, [&]() -> result<void> {
    if (value.size() > kMaxSessionBytes) return fail(text::session_too_large);
    auto handle = open_vault_entry(ctx.vault, "session", ns);
    if (!handle) return handle.error();
    if (auto written = handle->entry->write_text(value); !written)
      return fail(written.message() == platform::kVaultNoDefaultCollection ? text::no_default_collection
                                                                           : text::session_not_saved);
    platform::VaultText back = handle->entry->read_text();
    if (back.status != platform::VaultStatus::found) return fail(text::session_not_verifiable);
    if (back.text != value) return fail(text::session_did_not_verify);
    return {};
  });
}

result<void> delete_session(const StoreContext& ctx, const std::string& ns) {
  return run_command(ctx, [&]() -> result<void> {
    auto handle = open_vault_entry(ctx.vault, "session", ns);
    if (!handle) return handle.error();
    platform::VaultRemoval removal = handle->entry->remove();
    if (removal.status == platform::VaultStatus::failed) return fail(text::session_not_removed);
    return {};
  });
}

}  // namespace orv::store
