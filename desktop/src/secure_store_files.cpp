// Sealed files on disk: whole-file reads, atomic and durable replacement, and the recovery order of a load.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "secure_store.hpp"
#include "secure_store_detail.hpp"

namespace orv::store {

using namespace detail;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPiece = std::size_t{256} << 10;  // what a streamed read takes at a time

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Closes now and reports whether the close succeeded (a deferred write error shows up here).
  bool close() {
    int f = fd;
    fd = -1;
    return ::close(f) == 0;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a directory's entries (a rename, a new subfolder) durable. Best effort, as SQLite does: some file systems
// refuse fsync on a directory, and by then the data itself is already in place.
void sync_directory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::fsync(fd) != 0 && errno == EINTR) {
  }
  ::close(fd);
}

std::string random_suffix() {
  unsigned char raw[8];
  if (RAND_bytes(raw, sizeof raw) != 1) return {};
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 0x0F]);
  }
  return out;
}

}  // namespace

namespace detail {

void advise_huge_pages(const void* data, std::size_t size) {
  constexpr std::size_t kLarge = std::size_t{4} << 20;  // below this, few pages are saved
  if (size < kLarge) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (start + page - 1) / page * page, end = (start + size) / page * page;
  if (end > begin) (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // best effort
}

Presence presence_of(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return Presence::present;
  return errno == ENOENT ? Presence::absent : Presence::failed;
}

}  // namespace detail

result<std::optional<Bytes>> read_sealed_file(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::optional<Bytes>{};
    return fail(text::not_inspectable);
  }
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kMaxSealedFile) return fail(text::file_too_large);

  Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (f.fd < 0) return fail(text::not_readable);
  // Sized to the file as it was looked up; it grows only if the file grew meanwhile, so the limit holds for what
  // is actually read.
  Bytes bytes;
  reserve_large(bytes, static_cast<std::size_t>(st.st_size));
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t have = 0;
  for (;;) {
    std::uint8_t probe;
    std::uint8_t* into = have < bytes.size() ? bytes.data() + have : &probe;
    const std::size_t room = have < bytes.size() ? bytes.size() - have : 1;
    ssize_t n = ::read(f.fd, into, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(text::not_readable);
    }
    if (n == 0) break;
    if (into == &probe) {
      if (bytes.size() >= kMaxSealedFile + 1) return fail(text::file_too_large);
      bytes.push_back(probe);
    }
    have += static_cast<std::size_t>(n);
  }
  if (have > kMaxSealedFile) return fail(text::file_too_large);
  bytes.resize(have);
  return std::optional<Bytes>(std::move(bytes));
}

namespace detail {

result<std::optional<bool>> check_sealed_file(const fs::path& path, std::span<const std::uint8_t> key,
                                              std::string_view ns, std::optional<std::string_view> expected) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::optional<bool>{};
    return fail(text::not_inspectable);
  }
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kMaxSealedFile) return fail(text::file_too_large);

  Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (f.fd < 0) return fail(text::not_readable);
  SealedStream stream(key, ns, expected);
  auto piece = std::make_unique_for_overwrite<std::uint8_t[]>(kPiece);  // no need to zero what read() fills
  std::uint64_t have = 0;
  for (;;) {
    ssize_t n = ::read(f.fd, piece.get(), kPiece);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(text::not_readable);
    }
    if (n == 0) break;
    have += static_cast<std::uint64_t>(n);
    if (have > kMaxSealedFile) return fail(text::file_too_large);  // it grew while being read
    stream.feed(piece.get(), static_cast<std::size_t>(n));
  }
  auto same = stream.finish();
  if (!same) return same.error();
  return std::optional<bool>(*same);
}

bool file_holds(const fs::path& path, std::span<const std::uint8_t> bytes) {
  Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (f.fd < 0) return false;
  auto piece = std::make_unique_for_overwrite<std::uint8_t[]>(kPiece);
  std::size_t have = 0;
  for (;;) {
    ssize_t n = ::read(f.fd, piece.get(), kPiece);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return have == bytes.size();
    const auto got = static_cast<std::size_t>(n);
    if (got > bytes.size() - have || std::memcmp(piece.get(), bytes.data() + have, got) != 0) return false;
    have += got;
  }
}

}  // namespace detail

result<void> replace_file_atomically(const fs::path& target, std::span<const std::uint8_t> bytes) {
  const fs::path folder = target.parent_path();
  if (folder.empty()) return fail(text::invalid_path);

  // The first ancestor that exists already: every folder made below it must be made durable in its parent.
  fs::path existing = folder;
  while (!existing.empty() && presence_of(existing) == Presence::absent && existing != existing.parent_path())
    existing = existing.parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || presence_of(folder) != Presence::present) return fail(text::folder_not_created);
  if (existing != folder) {
    for (fs::path dir = folder; dir != existing && !dir.empty(); dir = dir.parent_path())
      sync_directory(dir.parent_path());
  }

  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    std::string suffix = random_suffix();
    if (suffix.empty()) return fail(text::temp_not_created);
    temp = folder / ("." + target.filename().string() + "." + suffix + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST && errno != EINTR) return fail(text::temp_not_created);
  }
  if (fd < 0) return fail(text::temp_not_created);

  Fd f(fd);
  bool written = write_all(f.fd, bytes.data(), bytes.size());
  while (written && ::fsync(f.fd) != 0) {
    if (errno != EINTR) written = false;
  }
  if (!f.close()) written = false;
  if (!written) {
    ::unlink(temp.c_str());
    return fail(text::not_written);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return fail(text::not_replaced);
  }
  sync_directory(folder);
  return {};
}

namespace detail {

result<Previous> probe_previous(const fs::path& folder, std::span<const std::uint8_t> key, std::string_view ns) {
  auto privacy = check_sealed_file(folder / kPrivacyFile, key, ns, std::nullopt);
  if (!privacy) return privacy.error();
  if (*privacy) return Previous::recovered;
  bool unverified = false;  // a file existed, or could not be read, and did not open
  for (const char* file : {kMainFile, kBackupFile}) {
    auto opened = check_sealed_file(folder / file, key, ns, std::nullopt);
    if (!opened) {
      unverified = true;
    } else if (*opened) {
      return file == kMainFile ? Previous::main : Previous::recovered;
    }
  }
  if (unverified) return fail(text::both_unverified);
  return Previous::none;
}

namespace {

// Folders without hard links (FAT, exFAT, some network and FUSE mounts) keep the backup as a copy of the bytes.
result<void> copy_into_backup(const fs::path& main, const fs::path& backup) {
  auto bytes = read_sealed_file(main);
  if (!bytes) return bytes.error();
  if (!*bytes) return {};
  return replace_file_atomically(backup, **bytes);
}

}  // namespace

result<void> rotate_into_backup(const fs::path& folder) {
  const fs::path main = folder / kMainFile, backup = folder / kBackupFile;
  fs::path temp;
  for (int attempt = 0;; ++attempt) {
    std::string suffix = random_suffix();
    if (suffix.empty() || attempt == 100) return fail(text::temp_not_created);
    temp = folder / (std::string(".") + kBackupFile + "." + suffix + ".tmp");
    if (::link(main.c_str(), temp.c_str()) == 0) break;
    if (errno == ENOENT) return {};  // the main store is gone: nothing to keep
    if (errno != EEXIST && errno != EINTR) return copy_into_backup(main, backup);
  }
  if (::rename(temp.c_str(), backup.c_str()) != 0) {
    ::unlink(temp.c_str());
    return fail(text::not_replaced);
  }
  // A write killed after this step leaves the backup a link to the main file itself; renaming one link over
  // another of the same file does nothing, so the temporary name would stay. Gone already after a real rename.
  ::unlink(temp.c_str());
  sync_directory(folder);
  return {};
}

}  // namespace detail

result<std::optional<LoadedStore>> load_store(const fs::path& folder, std::span<const std::uint8_t> key,
                                              std::string_view ns) {
  using Loaded = std::optional<LoadedStore>;

  auto privacy = read_sealed_file(folder / kPrivacyFile);
  if (!privacy) return privacy.error();
  if (*privacy) {
    auto text = open_sealed_store(key, ns, **privacy);
    if (!text) return text.error();
    return Loaded(LoadedStore{std::move(*text), true});
  }

  bool unverified = false;  // a file existed, or could not be read, and did not open
  {
    auto main = read_sealed_file(folder / kMainFile);
    if (!main) {
      unverified = true;
    } else if (*main) {
      auto text = open_sealed_store(key, ns, **main);
      if (text) return Loaded(LoadedStore{std::move(*text), false});
      unverified = true;
    }
  }
  {
    auto backup = read_sealed_file(folder / kBackupFile);
    if (!backup) {
      unverified = true;
    } else if (*backup) {
      auto text = open_sealed_store(key, ns, **backup);
      if (text) return Loaded(LoadedStore{std::move(*text), true});
      unverified = true;
    }
  }
  if (unverified) return fail(text::both_unverified);
  return Loaded{};
}

}  // namespace orv::store
