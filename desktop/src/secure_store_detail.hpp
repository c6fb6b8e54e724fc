// Pieces shared by the secure store's source files; not for other callers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace orv::store::detail {

// Every sentence the store answers with, in one table.
namespace text {
inline constexpr const char* invalid_namespace = "Invalid storage namespace.";
inline constexpr const char* folder_unavailable = "The storage folder is unavailable.";
inline constexpr const char* vault_unavailable = "The OS credential vault is unavailable.";
inline constexpr const char* key_invalid = "The stored encryption key is invalid. Existing files were preserved.";
inline constexpr const char* no_randomness = "Secure randomness is unavailable.";
inline constexpr const char* key_not_saved = "The encryption key could not be saved in the OS vault.";
inline constexpr const char* no_default_collection = "The OS credential vault has no default collection.";
inline constexpr const char* key_not_verifiable = "The saved encryption key could not be verified.";
inline constexpr const char* key_did_not_verify = "The saved encryption key did not verify.";
inline constexpr const char* unlock_vault =
    "Unlock the OS credential vault to access Orvanet. Existing files were preserved.";
inline constexpr const char* invalid_key = "Invalid encryption key.";
inline constexpr const char* not_encrypted = "The local store could not be encrypted.";
inline constexpr const char* damaged = "The encrypted local store is damaged.";
inline constexpr const char* not_verified = "The encrypted local store did not pass verification.";
inline constexpr const char* invalid_text = "The local store has invalid text.";
inline constexpr const char* text_too_large = "The local store exceeds its size limit.";
inline constexpr const char* not_json = "The local store is not valid JSON.";
inline constexpr const char* incomplete = "The local store is incomplete. Previous data was preserved.";
inline constexpr const char* not_inspectable = "The encrypted local store could not be inspected.";
inline constexpr const char* file_too_large = "The encrypted local store exceeds its size limit.";
inline constexpr const char* not_readable = "The encrypted local store could not be read.";
inline constexpr const char* both_unverified =
    "The encrypted store and its backup could not be verified. Both were preserved.";
inline constexpr const char* invalid_path = "Invalid storage path.";
inline constexpr const char* folder_not_created = "The secure storage folder could not be created.";
inline constexpr const char* temp_not_created = "A temporary encrypted store could not be created.";
inline constexpr const char* not_written = "The encrypted store could not be written. Previous data was preserved.";
inline constexpr const char* not_replaced = "The encrypted store could not be replaced. Previous data was preserved.";

inline constexpr const char* busy = "Secure storage is busy.";
inline constexpr const char* main_window_only = "Secure storage is available only to the main application window.";
inline constexpr const char* privacy_not_inspectable = "Privacy recovery state could not be inspected.";
inline constexpr const char* store_not_inspectable = "The secure store could not be inspected.";
inline constexpr const char* backup_not_inspectable = "The secure backup could not be inspected.";
inline constexpr const char* store_disappeared = "The encrypted store disappeared.";
inline constexpr const char* store_did_not_verify = "The saved store did not verify.";
inline constexpr const char* privacy_disappeared = "Privacy recovery copy disappeared.";
inline constexpr const char* privacy_did_not_verify = "Privacy recovery copy did not verify.";
inline constexpr const char* privacy_not_confirmed = "Privacy cleanup could not be confirmed. Try again.";
inline constexpr const char* not_removed = "Saved work could not be removed from this device.";
inline constexpr const char* removal_not_verified = "Storage removal could not be verified.";
inline constexpr const char* still_present = "Saved work is still present on this device.";
inline constexpr const char* unlock_to_sign_in = "Unlock the OS credential vault to sign in.";
inline constexpr const char* session_too_large = "The session is too large for the OS credential vault.";
inline constexpr const char* session_not_saved = "The session could not be saved in the OS credential vault.";
inline constexpr const char* session_not_verifiable = "The saved session could not be verified.";
inline constexpr const char* session_did_not_verify = "The saved session did not verify.";
inline constexpr const char* session_not_removed = "The session could not be removed from the OS credential vault.";
}  // namespace text

inline constexpr const char* kMainFile = "store.enc";
inline constexpr const char* kBackupFile = "store.backup.enc";
inline constexpr const char* kPrivacyFile = "store.privacy.enc";

// What the shape check learnt about a record besides its validity.
struct StoreFacts {
  bool privacy_cleanup_pending = false;  // the top-level member is the JSON value true
};
result<StoreFacts> inspect_store_text(std::string_view text);
// Well-formed UTF-8, exactly as utf8::valid judges it, checked with SIMD instructions where the processor has them.
bool valid_store_utf8(std::string_view text);
// Bytes a text's buffer must have past its end for the check to read it in place (simdjson's padding).
inline constexpr std::size_t kTextPadding = 64;
// The same check for a text whose buffer holds `readable` bytes from its start; with kTextPadding of them past the
// end the text is not copied.
result<StoreFacts> inspect_store_text(std::string_view text, std::size_t readable);
// The two paths of the check on their own, for comparing them: the streamed nlohmann check, and the simdjson walk
// (nullopt where it leaves the verdict to the streamed check).
result<StoreFacts> inspect_store_text_streamed(std::string_view text);
std::optional<result<StoreFacts>> inspect_store_text_walked(std::string_view text);

// The sealed file's length, magic and GCM tag only: the text of a file this key sealed was checked when it was
// written. Callers that hand the text out check it again (open_sealed_store).
result<std::string> decrypt_sealed(std::span<const std::uint8_t> key, std::string_view ns,
                                   std::span<const std::uint8_t> file);

// decrypt_sealed for a file fed in pieces, in order: holds one piece of plaintext at a time (wiped after use), so a
// check of a large file needs no buffer of its size.
class SealedStream {
 public:
  // `expected`: the text the file must hold; without it only the file's opening is checked.
  SealedStream(std::span<const std::uint8_t> key, std::string_view ns, std::optional<std::string_view> expected);
  ~SealedStream();
  SealedStream(const SealedStream&) = delete;
  SealedStream& operator=(const SealedStream&) = delete;
  void feed(const std::uint8_t* data, std::size_t size);
  // decrypt_sealed's refusal for the whole file fed, else whether its text is the expected one.
  result<bool> finish();

 private:
  void decrypt(const std::uint8_t* data, std::size_t size);
  struct Cipher;
  std::unique_ptr<Cipher> cipher_;
  std::span<const std::uint8_t> key_;
  std::string_view ns_;
  std::optional<std::string_view> expected_;
  std::uint8_t header_[20] = {};
  std::uint8_t tail_[16] = {};  // the last bytes fed, held back: at the end they are the tag
  std::size_t tail_size_ = 0;
  std::uint64_t total_ = 0;
  std::size_t plain_size_ = 0;
  bool started_ = false, refused_ = false, failed_ = false, differs_ = false;
  std::vector<std::uint8_t> plain_;
};

// read_sealed_file then decrypt_sealed through a small buffer, with their refusals in the same order: nullopt when
// there is no such file, else whether its text is `expected` (true when none is given).
result<std::optional<bool>> check_sealed_file(const std::filesystem::path& path, std::span<const std::uint8_t> key,
                                              std::string_view ns, std::optional<std::string_view> expected);

// Whether the file holds exactly `bytes`, read through a small buffer; false when it is missing or unreadable.
bool file_holds(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// What a write needs of the files already there: whether one verifies under the key, in the order of a load.
enum class Previous { none, main, recovered };
result<Previous> probe_previous(const std::filesystem::path& folder, std::span<const std::uint8_t> key,
                                std::string_view ns);

// The current main store becomes the backup without its bytes being copied: a second name for the same file,
// moved over the backup in one step, so that both names always exist.
result<void> rotate_into_backup(const std::filesystem::path& folder);

// Makes room for `size` bytes in a fresh buffer, asking for it to be backed by huge pages when it is large: a fresh
// 100 MiB buffer in 4 KiB pages costs some 25,000 page faults, more than encrypting it. Only a hint; contents and
// behaviour are the same without it.
void advise_huge_pages(const void* data, std::size_t size);
template <class Buffer>
void reserve_large(Buffer& buffer, std::size_t size) {
  buffer.reserve(size);
  advise_huge_pages(buffer.data(), buffer.capacity());
}

enum class Presence { absent, present, failed };
// Whether a path exists (following links); `failed` for any error other than its absence.
Presence presence_of(const std::filesystem::path& path);

}  // namespace orv::store::detail
