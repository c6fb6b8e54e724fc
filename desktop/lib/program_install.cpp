/*
 * Writes a downloaded, already-verified program or package to disk and checks it again before use.
 * replace_program writes the new bytes to a hidden temporary file beside the target, copies the
 * target's mode and syncs. It then re-hashes the file with SHA-256 and compares the result with
 * the expected digest before renaming it over the target. write_package does the same for a
 * package file, and package_installer and run_installer hand that file to apt-get through pkexec.
 * Fd closes descriptors on every early return unless release hands one to an explicit close.
 */
#include "program_install.hpp"

#include <fcntl.h>
#include <glib.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/gobject.hpp"

namespace orv::update {

namespace {

// Owns one descriptor; release gives it up so that close's own error can be checked.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

failure install_failed(const char* what, int err) {
  return fail(std::string("The update could not be installed: ") + what + " (" + std::strerror(err) + ").");
}

// Loops because write may accept fewer bytes than asked. An interrupted call is retried, and a
// zero-byte write counts as failure so the loop cannot spin.
bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// SHA-256 of a file's whole content, read in pieces.
bool file_digest(const std::string& path, std::array<std::uint8_t, 32>& out, std::size_t& size) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) {
    EVP_MD_CTX_free(ctx);
    return false;
  }
  std::vector<std::uint8_t> buf(1 << 16);
  size = 0;
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd.get(), buf.data(), buf.size());
    // A read error marks failure but still falls through to free the digest context below.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
    if (EVP_DigestUpdate(ctx, buf.data(), static_cast<std::size_t>(n)) != 1) ok = false;
  }
  unsigned int len = 0;
  if (EVP_DigestFinal_ex(ctx, out.data(), &len) != 1 || len != 32) ok = false;
  EVP_MD_CTX_free(ctx);
  return ok;
}

}  // namespace

std::filesystem::path running_program() {
  std::array<char, 4096> buf{};
  // readlink adds no terminator and returns the length, so the string is built from n.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string path(buf.data(), static_cast<std::size_t>(n));
  // The kernel marks a replaced file this way; the path itself now holds the new program.
  constexpr std::string_view deleted = " (deleted)";
  // For example, "/usr/bin/app (deleted)" becomes "/usr/bin/app".
  if (path.size() > deleted.size() && path.ends_with(deleted)) path.resize(path.size() - deleted.size());
  return path;
}

result<void> replace_program(const std::filesystem::path& target, std::span<const std::uint8_t> program,
                             std::span<const std::uint8_t, 32> expected_sha256) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return install_failed("the installed program could not be found", errno);
  if (!S_ISREG(st.st_mode)) return fail("The update could not be installed: the installed program is not a file.");
  const std::filesystem::path dir = target.parent_path();
  // The temporary file sits in the target's own folder so the rename below stays within one file
  // system. mkstemp replaces XXXXXX in place, which is why temp is passed as mutable.
  std::string temp = (dir / ("." + target.filename().string() + ".update-XXXXXX")).string();
  Fd fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return install_failed("its folder cannot be written", errno);
  auto discard = [&temp](failure f) {
    ::unlink(temp.c_str());
    return f;
  };
  if (!write_all(fd.get(), program)) return discard(install_failed("the new program could not be written", errno));
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits.
  if (::fchmod(fd.get(), st.st_mode & 07777) != 0)
    return discard(install_failed("it could not be made runnable", errno));
  // Syncing before the rename means the new name never points at unwritten data after a crash.
  if (::fsync(fd.get()) != 0) return discard(install_failed("the new program could not be saved", errno));
  // release hands the descriptor to close, so the Fd destructor does not close it again and
  // close's error is seen.
  if (::close(fd.release()) != 0) return discard(install_failed("the new program could not be saved", errno));

  // What is about to be run must be exactly the verified bytes.
  std::array<std::uint8_t, 32> digest{};
  std::size_t size = 0;
  // The file is read back from disk rather than from the buffer, so a short or altered write is
  // caught.
  if (!file_digest(temp, digest, size) || size != program.size() ||
      std::memcmp(digest.data(), expected_sha256.data(), 32) != 0)
    return discard(fail("The update could not be installed: the written program does not match the verified one."));

  if (::rename(temp.c_str(), target.c_str()) != 0)
    return discard(install_failed("the installed program could not be replaced", errno));
  // Syncing the folder makes the rename durable. A failure here is not reported, since the program
  // has already been replaced.
  Fd dirfd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirfd.get() >= 0) ::fsync(dirfd.get());
  return {};
}

result<void> write_package(const std::filesystem::path& file, std::span<const std::uint8_t> package,
                           std::span<const std::uint8_t, 32> expected_sha256) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  ::unlink(file.c_str());
  Fd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.get() < 0) return install_failed("the package could not be written", errno);
  if (!write_all(fd.get(), package) || ::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) {
    ::unlink(file.c_str());
    return install_failed("the package could not be written", errno);
  }
  std::array<std::uint8_t, 32> digest{};
  std::size_t size = 0;
  if (!file_digest(file.string(), digest, size) || size != package.size() ||
      std::memcmp(digest.data(), expected_sha256.data(), 32) != 0) {
    ::unlink(file.c_str());
    return fail("The update could not be installed: the written package does not match the verified one.");
  }
  return {};
}

std::vector<std::string> package_installer(const std::filesystem::path& package,
                                           const std::function<std::string(const std::string&)>& find) {
  // find maps a program name to a path. If either tool comes back empty, the argv is empty, and
  // run_installer reports that no installer was found.
  const std::string pkexec = find("pkexec"), apt = find("apt-get");
  if (pkexec.empty() || apt.empty()) return {};
  return {pkexec, apt, "install", "--yes", package.string()};
}

result<void> run_installer(const std::vector<std::string>& argv) {
  if (argv.empty()) return fail("The update could not be installed: no package installer was found.");
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  gint status = 0;
  GErrorBox error;
  // Its output is the installer's own; the person sees its consent prompt, and this process only its outcome.
  if (!g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr, nullptr,
                    &status, error.out())) {
    const std::string why = error && error.get()->message ? error.get()->message : "it could not be started";
    return fail("The update could not be installed: " + why + ".");
  }
  // A child killed by a signal is not WIFEXITED, so it is reported with status -1.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // pkexec's own statuses: 126 when the person dismissed or refused the request, 127 when it was not allowed.
  if (WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127))
    return fail("The update was not installed: the system did not allow it.");
  return fail("The update was not installed: the package manager stopped with status " +
              std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ".");
}

}  // namespace orv::update
