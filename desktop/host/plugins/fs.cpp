/*
 * Carries out the page's file commands inside the configured scope. invoke checks the command
 * name, resolves each path argument against a named base folder, tests it against the scope's deny
 * and allow patterns and against the sealed stores, then picks the deepest user folder holding it
 * as an anchor. The file work itself runs later, in run, on a single worker thread, and the reply
 * is sent from there. run walks from the anchor with locate, opening one folder at a time without
 * following links, then acts on the last component through the held folder descriptor with the *at
 * calls.
 */
#include "fs.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "../args.hpp"
#include "../glob.hpp"
#include "../thread_pool.hpp"
#include "lib/base64.hpp"

namespace fsys = std::filesystem;

namespace orv::host {

namespace {

// Base folder names the page may use, mapped to scope variables.
const std::map<std::string, std::string>& base_names() {
  // Keys are the baseDir names the page sends; values are the scope variables that scope_folders
  // maps to folders. An unknown name makes resolve_scoped_path refuse the path.
  static const std::map<std::string, std::string> names = {
      {"AppConfig", "$APPCONFIG"}, {"AppData", "$APPDATA"}, {"AppLocalData", "$APPLOCALDATA"},
      {"AppCache", "$APPCACHE"},   {"AppLog", "$APPLOG"},   {"Download", "$DOWNLOAD"}};
  return names;
}

// Only a string value counts; a missing key, a non-object args or a value of another type all give
// nullopt.
std::optional<std::string> text(const json& args, const char* key) {
  if (args.is_object() && args.contains(key) && args.at(key).is_string()) return args.at(key).get<std::string>();
  return std::nullopt;
}

// Looks in args.options when that is an object, otherwise in args itself, so a top-level flag is
// ignored once an options object exists. Only a literal boolean true gives true.
bool flag(const json& args, const char* key) {
  const json* src = &args;
  if (args.is_object() && args.contains("options") && args.at("options").is_object()) src = &args.at("options");
  return src->is_object() && src->contains(key) && src->at(key).is_boolean() && src->at(key).get<bool>();
}

// The top-level key wins over the same key inside options.
std::optional<std::string> base_of(const json& args, const char* key = "baseDir") {
  if (auto b = text(args, key)) return b;
  if (args.is_object() && args.contains("options") && args.at("options").is_object())
    return text(args.at("options"), key);
  return std::nullopt;
}

// Compares whole components, so /a/bc is not under /a/b. A path counts as under itself.
bool is_under(const fsys::path& path, const fsys::path& folder) {
  auto p = path.begin(), f = folder.begin();
  for (; f != folder.end(); ++p, ++f) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

// Only ASCII letters change, byte by byte; the unsigned char cast keeps bytes above 127 from
// reaching tolower as negative values.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Owns one descriptor and closes it when destroyed or overwritten; -1 marks none. A moved-from Fd
// is left at -1 so the descriptor is closed once. Copying is unavailable because a move
// constructor is declared.
struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      if (fd >= 0) ::close(fd);
      fd = o.fd;
      o.fd = -1;
    }
    return *this;
  }
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Why a walk stopped: the path leads through a link or a file, or a folder on the way is missing.
enum class Blocked { none, link, missing, other };

// After a failed no-follow open of `name` in `dir`: was it refused because it is a link?
Blocked blocked_by(int error, int dir, const char* name) {
  // A missing component is reported as such before any other check.
  if (error == ENOENT) return Blocked::missing;
  struct stat st;
  // Either error can come from a link or from a regular file standing where a folder is expected,
  // so the entry is checked without following to tell the two apart.
  if ((error == ELOOP || error == ENOTDIR) && ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(st.st_mode))
    return Blocked::link;
  return Blocked::other;
}

// The folder holding a scoped path's last component, opened from the anchor one component at a time, never
// through a link; and that component. The anchor itself (the user's data, config or cache home, or Downloads)
// is the user's own setup and may be a link.
struct Located {
  // The folder holding the last component, kept open so the final operation acts on that exact
  // folder.
  Fd dir;
  std::string name;
  // none when dir and name are usable; any other value means dir may be unopened and name empty.
  Blocked blocked = Blocked::none;
};

// Example: anchor /home/u/.local/share, target /home/u/.local/share/app/notes/a.txt gives parts
// app, notes, a.txt; the anchor is opened, then app and notes by no-follow opens, leaving dir on
// notes and name a.txt. make_parents creates the anchor and missing folders on the way, never the
// last component.
Located locate(const fsys::path& anchor, const fsys::path& target, bool make_parents) {
  Located out;
  std::vector<std::string> parts;
  // lexically_relative works on text; empty and "." components are dropped so the last part is a
  // real name.
  for (const auto& part : target.lexically_relative(anchor))
    if (!part.empty() && part != ".") parts.push_back(part.string());
  // A target equal to the anchor leaves nothing to name, and a leading ".." lies outside the
  // anchor; both are refused.
  if (parts.empty() || parts.front() == "..") {
    out.blocked = Blocked::other;
    return out;
  }
  // The anchor is opened normally, following links.
  out.dir = Fd(::open(anchor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (out.dir.fd < 0) {
    // Only a missing anchor is created, and only when parents are wanted; any other failure stops
    // here.
    out.blocked = errno == ENOENT ? Blocked::missing : Blocked::other;
    if (make_parents && errno == ENOENT) {
      std::error_code ec;
      fsys::create_directories(anchor, ec);
      out.dir = Fd(::open(anchor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (out.dir.fd >= 0) out.blocked = Blocked::none;
    }
    if (out.dir.fd < 0) return out;
  }
  // Every part except the last is opened as a folder without following a link, each from the one
  // before; replacing out.dir closes the previous descriptor.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const char* part = parts[i].c_str();
    int next = ::openat(out.dir.fd, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A folder created meanwhile shows as EEXIST and is accepted; it is then opened without
    // following, so a link placed there still stops the walk.
    if (next < 0 && errno == ENOENT && make_parents) {
      if (::mkdirat(out.dir.fd, part, 0755) != 0 && errno != EEXIST) {
        out.blocked = Blocked::other;
        return out;
      }
      next = ::openat(out.dir.fd, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    // errno still holds the failed openat's code here, which blocked_by turns into link, missing
    // or other.
    if (next < 0) {
      out.blocked = blocked_by(errno, out.dir.fd, part);
      return out;
    }
    out.dir = Fd(next);
  }
  out.name = parts.back();
  return out;
}

// Opens the last component as a regular file only: no link, no pipe, no device. Never blocks on opening.
result<Fd> open_regular(const Located& at, int flags) {
  // O_NOFOLLOW turns a final link into ELOOP; O_NONBLOCK keeps the open from waiting on a pipe,
  // and a write-only open of a pipe with no reader fails with ENXIO. Mode 0666 applies only when
  // O_CREAT creates the file, reduced by the umask.
  Fd f(::openat(at.dir.fd, at.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (f.fd < 0) {
    if (errno == ELOOP) return fail("forbidden path: a link is not followed");
    if (errno == ENXIO) return fail("failed to open file: not a regular file");
    return fail(std::string("failed to open file: ") + std::strerror(errno));
  }
  struct stat st;
  // A successful open may still have reached a folder or device, so fstat checks what the
  // descriptor actually refers to; afterwards blocking mode is restored so reads and writes wait
  // instead of failing with EAGAIN.
  if (::fstat(f.fd, &st) != 0) return fail("failed to open file");
  if (!S_ISREG(st.st_mode)) return fail("failed to open file: not a regular file");
  ::fcntl(f.fd, F_SETFL, ::fcntl(f.fd, F_GETFL) & ~O_NONBLOCK);
  return f;
}

// Reads in 64 KiB chunks until end of file, retrying calls cut short by a signal; the whole file
// is held in memory, and an empty file gives an empty string.
result<std::string> read_all(const Located& at) {
  auto f = open_regular(at, O_RDONLY);
  if (!f) return f.error();
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(f->fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("failed to read file");
    if (n == 0) return out;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

// Creates the file if absent; in append mode the bytes go to the end and nothing is truncated.
result<void> write_all(const Located& at, const std::string& bytes, bool append) {
  auto f = open_regular(at, O_WRONLY | O_CREAT | (append ? O_APPEND : 0));
  if (!f) return f.error();
  // Truncated only once it is known to be a regular file.
  if (!append && ::ftruncate(f->fd, 0) != 0) return fail("failed to write file");
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  // write may accept fewer bytes than asked; the loop advances by what was written until none are
  // left.
  while (left > 0) {
    ssize_t n = ::write(f->fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("failed to write file");
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // close is checked because a deferred write error can surface only there; fd is set to -1 either
  // way so Fd's destructor does not close it again.
  if (::close(f->fd) != 0) {
    f->fd = -1;
    return fail("failed to write file");
  }
  f->fd = -1;
  return {};
}

// Removes a folder's content and the folder, never following a link (a link is removed, not its target).
bool remove_tree(int dir, const char* name) {
  struct stat st;
  // A missing entry counts as removed, so a name already gone gives true.
  if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  // Files and links are unlinked directly; a link to a folder is removed itself, its target
  // untouched.
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(dir, name, 0) == 0 || errno == ENOENT;
  int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return false;
  }
  bool ok = true;
  // Names are gathered first and removed afterwards, so the folder is not changed while it is
  // being read.
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  }
  // Every entry is attempted even after a failure; ok records whether all succeeded.
  for (const auto& n : names) ok = remove_tree(::dirfd(d), n.c_str()) && ok;
  ::closedir(d);
  // The folder itself is removed only if everything inside it was.
  return ok && (::unlinkat(dir, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

// Taken without following links, so at most one flag is true; a pipe, device or socket has all
// three false.
json entry_kind(const struct stat& st) {
  return {{"isFile", S_ISREG(st.st_mode)}, {"isDirectory", S_ISDIR(st.st_mode)}, {"isSymlink", S_ISLNK(st.st_mode)}};
}

}  // namespace

// $APPDATA and $APPLOCALDATA both resolve to the same folder under data_home; $APPLOG is a logs
// folder inside it.
std::map<std::string, fsys::path> scope_folders(const platform::Folders& f, const std::string& id) {
  return {{"$APPCONFIG", f.config_home() / id},     {"$APPDATA", f.data_home() / id},
          {"$APPLOCALDATA", f.data_home() / id},    {"$APPCACHE", f.cache_home() / id},
          {"$APPLOG", f.data_home() / id / "logs"}, {"$DOWNLOAD", f.downloads()}};
}

// Example: path a/b.txt with baseDir AppData becomes data_home/<id>/a/b.txt. An unknown base name,
// a base missing from bases, an absolute path with a base, a relative path without one, or a NUL
// byte gives nullopt.
std::optional<fsys::path> resolve_scoped_path(const std::map<std::string, fsys::path>& bases, const std::string& path,
                                              const std::optional<std::string>& base_dir) {
  if (path.find('\0') != std::string::npos) return std::nullopt;
  fsys::path p(path);
  if (base_dir) {
    auto name = base_names().find(*base_dir);
    if (name == base_names().end()) return std::nullopt;
    auto base = bases.find(name->second);
    if (base == bases.end()) return std::nullopt;
    if (p.is_absolute()) return std::nullopt;
    // A ".." in p can climb out of the base; lexically_normal folds it, and the scope and
    // sealed-store checks judge the result.
    p = base->second / p;
  } else if (!p.is_absolute()) {
    return std::nullopt;
  }
  // Resolved by text only: links are not followed here, nor when the path is used.
  return p.lexically_normal();
}

// Deny patterns are checked first, so a deny always wins; a path matching no allow pattern is
// refused.
bool fs_scope_allows(const Scope& scope, const std::map<std::string, fsys::path>& bases, const fsys::path& path) {
  // Trailing slashes are dropped so a folder matches the same pattern with or without one; a lone
  // "/" stays.
  std::string target = path.string();
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  auto expand = [&](std::string pattern) {
    for (const auto& [var, folder] : bases) {
      if (pattern.starts_with(var) && (pattern.size() == var.size() || pattern[var.size()] == '/')) {
        pattern = folder.lexically_normal().string() + pattern.substr(var.size());
        break;
      }
    }
    return pattern;
  };
  // Letter case counts: the file systems here tell "Orvanet" and "orvanet" apart.
  GlobOptions o{.star_crosses_slash = false, .case_insensitive = false};
  for (const auto& d : scope.deny)
    if (glob_match(expand(d), target, o)) return false;
  for (const auto& a : scope.allow)
    if (glob_match(expand(a), target, o)) return true;
  return false;
}

// Example: sealed .../app/secure; the path .../app/SECURE/x is under it after lowering. With
// changes_folders, .../app itself is also refused because the stores lie under it.
bool reaches_sealed_stores(const fsys::path& path, const fsys::path& sealed, bool changes_folders) {
  // Compared without letter case as well: on a file system that ignores case, "SECURE" is the same folder.
  const fsys::path p(lower(path.lexically_normal().string())), s(lower(sealed.lexically_normal().string()));
  if (is_under(p, s)) return true;
  // Removing or moving a folder that holds the stores would take them along.
  return changes_folders && is_under(s, p);
}

FsPlugin::FsPlugin() = default;
FsPlugin::~FsPlugin() = default;

// Drops the worker pool; a later invoke creates a new one.
void FsPlugin::stop(App&) { io_.reset(); }

// Returns false only for commands this plug-in does not know, leaving them to others; every other
// outcome, errors included, goes through reply and returns true.
bool FsPlugin::invoke(App& app, const std::string& command, const json& args, const CallContext&, Reply& reply) {
  static const char* kKnown[] = {"mkdir",      "exists", "read_text_file", "write_text_file",
                                 "write_file", "rename", "remove",         "read_dir",
                                 "read_file",  "stat",   "lstat",          "copy_file"};
  bool known = false;
  for (const char* k : kKnown) known = known || command == k;
  static const char* kUnavailable[] = {"read_text_file_lines",
                                       "read_text_file_lines_next",
                                       "fstat",
                                       "watch",
                                       "unwatch",
                                       "create",
                                       "open",
                                       "read",
                                       "write",
                                       "seek",
                                       "size",
                                       "truncate",
                                       "ftruncate"};
  // Commands on the unavailable list are answered with an error instead of being passed on.
  for (const char* k : kUnavailable)
    if (command == k) return reply(fail("fs." + command + " is not available on this platform")), true;
  if (!known) return false;

  const std::string full = "plugin:fs|" + command;
  const auto& folders = app.platform().folders;
  const std::string& id = app.config().identity.identifier;
  // The scope folders and the sealed folder are worked out on each call from the current platform
  // folders.
  auto bases = scope_folders(folders, id);
  const fsys::path sealed = folders.data_home() / id / "secure";
  // rename and remove can carry away a folder holding the sealed stores, so for them the folders
  // above it are refused too.
  const bool changes_folders = command == "rename" || command == "remove";
  struct Target {
    fsys::path path;
    fsys::path anchor;
  };
  // Each path argument goes through text resolution, scope patterns and the sealed-store check in
  // that order; any refusal names the raw path given.
  auto scoped = [&](const char* key, const char* base_key) -> result<Target> {
    auto raw = arg_string(args, full, key);
    if (!raw) return raw.error();
    auto resolved = resolve_scoped_path(bases, *raw, base_of(args, base_key));
    if (!resolved || !fs_scope_allows(app.config().fs, bases, *resolved) ||
        reaches_sealed_stores(*resolved, sealed, changes_folders))
      return fail("forbidden path: " + *raw);
    // The deepest of the user's own folders that holds it; below that no link is followed.
    fsys::path anchor;
    // The longest of the four user folders holding the path becomes the anchor; a path outside all
    // of them, or equal to one, is refused because no component would remain below the anchor.
    for (const fsys::path& a : {folders.data_home(), folders.config_home(), folders.cache_home(), folders.downloads()})
      if (is_under(*resolved, a.lexically_normal()) && a.lexically_normal().string().size() > anchor.string().size())
        anchor = a.lexically_normal();
    if (anchor.empty() || *resolved == anchor) return fail("forbidden path: " + *raw);
    return Target{*resolved, anchor};
  };

  std::vector<Target> targets;
  if (command == "rename" || command == "copy_file") {
    const bool rename = command == "rename";
    // rename reads oldPath and newPath, copy_file fromPath and toPath, each with its own base key;
    // the source always ends up as targets[0].
    for (auto [key, base] : {rename ? std::pair{"oldPath", "oldPathBaseDir"} : std::pair{"fromPath", "fromPathBaseDir"},
                             rename ? std::pair{"newPath", "newPathBaseDir"} : std::pair{"toPath", "toPathBaseDir"}}) {
      auto t = scoped(key, base);
      if (!t) return reply(t.error()), true;
      targets.push_back(std::move(*t));
    }
  } else {
    auto t = scoped("path", "baseDir");
    if (!t) return reply(t.error()), true;
    targets.push_back(std::move(*t));
  }
  std::string data;
  if (command == "write_text_file" || command == "write_file") {
    auto given = arg_string(args, full, command == "write_text_file" ? "contents" : "data");
    if (!given) return reply(given.error()), true;
    data = std::move(*given);
    if (command == "write_file") {
      // Strict: the page's encoder writes no white space, so any is a fault of the caller, not noise to skip.
      auto decoded = base64::decode(data);
      // A failed decode is reported as an invalid data argument.
      if (!decoded) return reply(invalid_args(full, "data", "expected base64 text")), true;
      data.assign(decoded->begin(), decoded->end());
    }
  }
  // Read whatever the command; recursive matters to mkdir and remove, append to the writes.
  const bool recursive = flag(args, "recursive");
  const bool append = flag(args, "append");

  // File work can block (a slow disk, a network folder): it runs on the plug-in's own worker, one call after
  // another in the order the page sent them, never on the main loop.
  if (!io_) io_ = std::make_unique<ThreadPool>(1);
  // The lambda runs after invoke has returned, so it holds its own copies of command, targets,
  // data and reply. With one target, the second anchor and path are passed as empty paths.
  io_->submit([command, targets = std::move(targets), data = std::move(data), recursive, append, reply] {
    reply(run(command, targets[0].anchor, targets[0].path, targets.size() > 1 ? targets[1].anchor : fsys::path(),
              targets.size() > 1 ? targets[1].path : fsys::path(), data, recursive, append));
  });
  return true;
}

// Runs on the worker thread and touches no plug-in state. Every command first walks to the path's
// folder with locate; only mkdir with recursive creates missing folders on the way.
result<json> FsPlugin::run(const std::string& command, const fsys::path& anchor, const fsys::path& path,
                           const fsys::path& to_anchor, const fsys::path& to, const std::string& data, bool recursive,
                           bool append) {
  // Turns a stopped walk into the reply error: a link, a missing entry, or a folder that cannot be
  // opened.
  auto refuse = [](const Located& at, const char* what) -> result<json> {
    if (at.blocked == Blocked::link) return fail("forbidden path: a link is not followed");
    if (at.blocked == Blocked::missing) return fail(std::string("failed to ") + what + ": no such file or directory");
    return fail(std::string("failed to ") + what + ": a folder on the way cannot be opened");
  };
  const bool make_parents = command == "mkdir" && recursive;
  Located at = locate(anchor, path, make_parents);

  // A missing folder on the way answers false rather than failing; the final entry is tested
  // without following, so a dangling link counts as existing.
  if (command == "exists") {
    if (at.blocked == Blocked::missing) return json(false);
    if (at.blocked != Blocked::none) return refuse(at, "check path");
    struct stat st;
    if (::fstatat(at.dir.fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return json(true);
    if (errno == ENOENT) return json(false);
    return fail("failed to check path");
  }
  if (at.blocked != Blocked::none) return refuse(at, command == "mkdir" ? "create directory" : "open path");

  // With recursive, an existing folder is accepted; an existing file or link still fails.
  if (command == "mkdir") {
    if (::mkdirat(at.dir.fd, at.name.c_str(), 0755) == 0) return json(nullptr);
    struct stat st;
    if (errno == EEXIST && recursive && ::fstatat(at.dir.fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode))
      return json(nullptr);
    return fail(std::string("failed to create directory: ") + std::strerror(errno));
  }
  // With recursive, a missing path is a success and a folder is emptied first; without it,
  // unlinkat with AT_REMOVEDIR only removes an empty folder.
  if (command == "remove") {
    struct stat st;
    if (::fstatat(at.dir.fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT && recursive) return json(nullptr);
      return fail(errno == ENOENT ? "failed to remove path: not found" : "failed to remove path");
    }
    if (recursive) {
      if (!remove_tree(at.dir.fd, at.name.c_str())) return fail("failed to remove path");
      return json(nullptr);
    }
    if (::unlinkat(at.dir.fd, at.name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0)
      return fail(std::string("failed to remove path: ") + std::strerror(errno));
    return json(nullptr);
  }
  // read_file returns the bytes as base64 text; read_text_file returns them unchanged.
  if (command == "read_text_file" || command == "read_file") {
    auto bytes = read_all(at);
    if (!bytes) return bytes.error();
    if (command == "read_text_file") return json(std::move(*bytes));
    return json(base64::encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())));
  }
  if (command == "write_text_file" || command == "write_file") {
    if (auto w = write_all(at, data, append); !w) return w.error();
    return json(nullptr);
  }
  // The destination is walked from its own anchor and never creates folders. copy_file reads the
  // whole source into memory and overwrites the destination; rename replaces an existing
  // destination as renameat does.
  if (command == "rename" || command == "copy_file") {
    Located dest = locate(to_anchor, to, false);
    if (dest.blocked != Blocked::none) return refuse(dest, command == "rename" ? "rename" : "copy_file");
    if (command == "copy_file") {
      auto bytes = read_all(at);
      if (!bytes) return bytes.error();
      if (auto w = write_all(dest, *bytes, false); !w) return w.error();
      return json(nullptr);
    }
    if (::renameat(at.dir.fd, at.name.c_str(), dest.dir.fd, dest.name.c_str()) != 0)
      return fail(std::string("failed to rename: ") + std::strerror(errno));
    return json(nullptr);
  }
  // The folder is opened without following, so a link here is refused; entries whose stat fails,
  // such as ones removed during the listing, are skipped.
  if (command == "read_dir") {
    int fd = ::openat(at.dir.fd, at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      if (blocked_by(error, at.dir.fd, at.name.c_str()) == Blocked::link)
        return fail("forbidden path: a link is not followed");
      return fail(std::string("failed to read directory: ") + std::strerror(error));
    }
    DIR* d = ::fdopendir(fd);
    if (!d) {
      ::close(fd);
      return fail("failed to read directory");
    }
    json entries = json::array();
    while (dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      struct stat st;
      if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      json entry = entry_kind(st);
      entry["name"] = e->d_name;
      entries.push_back(std::move(entry));
    }
    ::closedir(d);
    return entries;
  }
  // stat and lstat alike: a link is reported as a link, never followed.
  struct stat st;
  if (::fstatat(at.dir.fd, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return fail("failed to stat path");
  json info = entry_kind(st);
  // Only regular files get a size.
  if (S_ISREG(st.st_mode)) info["size"] = static_cast<std::uint64_t>(st.st_size);
  return info;
}

}  // namespace orv::host
