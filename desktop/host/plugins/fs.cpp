#include "fs.hpp"

#include <openssl/evp.h>

#include <fstream>
#include <sstream>

#include "../args.hpp"
#include "../glob.hpp"

namespace fsys = std::filesystem;

namespace orv::host {

namespace {

// Base folder names the page may use, mapped to scope variables.
const std::map<std::string, std::string>& base_names() {
  static const std::map<std::string, std::string> names = {
      {"AppConfig", "$APPCONFIG"}, {"AppData", "$APPDATA"}, {"AppLocalData", "$APPLOCALDATA"},
      {"AppCache", "$APPCACHE"},   {"AppLog", "$APPLOG"},   {"Download", "$DOWNLOAD"}};
  return names;
}

std::optional<std::string> text(const json& args, const char* key) {
  if (args.is_object() && args.contains(key) && args.at(key).is_string()) return args.at(key).get<std::string>();
  return std::nullopt;
}

bool flag(const json& args, const char* key) {
  const json* src = &args;
  if (args.is_object() && args.contains("options") && args.at("options").is_object()) src = &args.at("options");
  return src->is_object() && src->contains(key) && src->at(key).is_boolean() && src->at(key).get<bool>();
}

std::optional<std::string> base_of(const json& args, const char* key = "baseDir") {
  if (auto b = text(args, key)) return b;
  if (args.is_object() && args.contains("options") && args.at("options").is_object()) return text(args.at("options"), key);
  return std::nullopt;
}

std::optional<std::string> decode_base64(const std::string& in) {
  std::string out(3 * (in.size() / 4) + 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  if (n < 0 || in.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!in.empty() && in.back() == '=') ++pad;
  if (in.size() > 1 && in[in.size() - 2] == '=') ++pad;
  out.resize(static_cast<std::size_t>(n) - pad);
  return out;
}

std::string encode_base64(const std::string& in) {
  std::string out(4 * ((in.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::map<std::string, fsys::path> scope_folders(const platform::Folders& f, const std::string& id) {
  return {{"$APPCONFIG", f.config_home() / id}, {"$APPDATA", f.data_home() / id},
          {"$APPLOCALDATA", f.data_home() / id}, {"$APPCACHE", f.cache_home() / id},
          {"$APPLOG", f.data_home() / id / "logs"},  {"$DOWNLOAD", f.downloads()}};
}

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
    p = base->second / p;
  } else if (!p.is_absolute()) {
    return std::nullopt;
  }
  std::error_code ec;
  // Symlinks and ".." are resolved before matching, so neither can leave the scope.
  auto canonical = fsys::weakly_canonical(p.lexically_normal(), ec);
  if (ec) return std::nullopt;
  return canonical;
}

bool fs_scope_allows(const Scope& scope, const std::map<std::string, fsys::path>& bases, const fsys::path& canonical) {
  std::string target = canonical.string();
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  auto expand = [&](std::string pattern) {
    for (const auto& [var, folder] : bases) {
      if (pattern.starts_with(var) && (pattern.size() == var.size() || pattern[var.size()] == '/')) {
        std::error_code ec;
        auto real = fsys::weakly_canonical(folder, ec);
        pattern = (ec ? folder : real).string() + pattern.substr(var.size());
        break;
      }
    }
    return pattern;
  };
  GlobOptions o{.star_crosses_slash = false, .case_insensitive = true};
  for (const auto& d : scope.deny)
    if (glob_match(expand(d), target, o)) return false;
  for (const auto& a : scope.allow)
    if (glob_match(expand(a), target, o)) return true;
  return false;
}

bool FsPlugin::invoke(App& app, const std::string& command, const json& args, const CallContext&, Reply& reply) {
  static const char* kKnown[] = {"mkdir", "exists", "read_text_file", "write_text_file", "write_file", "rename",
                                 "remove", "read_dir", "read_file", "stat", "lstat", "copy_file"};
  bool known = false;
  for (const char* k : kKnown) known = known || command == k;
  static const char* kUnavailable[] = {"read_text_file_lines", "read_text_file_lines_next", "fstat", "watch",
                                       "unwatch", "create", "open", "read", "write", "seek", "size", "truncate",
                                       "ftruncate"};
  for (const char* k : kUnavailable)
    if (command == k) return reply(fail("fs." + command + " is not available on this platform")), true;
  if (!known) return false;

  const std::string full = "plugin:fs|" + command;
  auto bases = scope_folders(app.platform().folders, app.config().identity.identifier);
  auto scoped = [&](const char* key, const char* base_key) -> result<fsys::path> {
    auto raw = arg_string(args, full, key);
    if (!raw) return raw.error();
    auto resolved = resolve_scoped_path(bases, *raw, base_of(args, base_key));
    if (!resolved || !fs_scope_allows(app.config().fs, bases, *resolved))
      return fail("forbidden path: " + *raw);
    return *resolved;
  };
  auto ok = [&](json v = nullptr) { reply(std::move(v)); };
  std::error_code ec;

  if (command == "rename" || command == "copy_file") {
    auto from = scoped(command == "rename" ? "oldPath" : "fromPath", command == "rename" ? "oldPathBaseDir" : "fromPathBaseDir");
    if (!from) return reply(from.error()), true;
    auto to = scoped(command == "rename" ? "newPath" : "toPath", command == "rename" ? "newPathBaseDir" : "toPathBaseDir");
    if (!to) return reply(to.error()), true;
    if (command == "rename")
      fsys::rename(*from, *to, ec);
    else
      fsys::copy_file(*from, *to, fsys::copy_options::overwrite_existing, ec);
    if (ec) return reply(fail("failed to " + command + ": " + ec.message())), true;
    return ok(), true;
  }

  auto path = scoped("path", "baseDir");
  if (!path) return reply(path.error()), true;
  const fsys::path& p = *path;

  if (command == "exists") return ok(fsys::exists(p, ec)), true;
  if (command == "mkdir") {
    if (flag(args, "recursive"))
      fsys::create_directories(p, ec);
    else
      fsys::create_directory(p, ec);
    if (ec) return reply(fail("failed to create directory: " + ec.message())), true;
    return ok(), true;
  }
  if (command == "remove") {
    if (flag(args, "recursive"))
      fsys::remove_all(p, ec);
    else if (!fsys::remove(p, ec) && !ec)
      return reply(fail("failed to remove path: not found")), true;
    if (ec) return reply(fail("failed to remove path: " + ec.message())), true;
    return ok(), true;
  }
  if (command == "read_text_file" || command == "read_file") {
    std::ifstream in(p, std::ios::binary);
    if (!in) return reply(fail("failed to open file")), true;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (command == "read_text_file") return ok(json(ss.str())), true;
    return ok(json(encode_base64(ss.str()))), true;
  }
  if (command == "write_text_file" || command == "write_file") {
    auto data = arg_string(args, full, command == "write_text_file" ? "contents" : "data");
    if (!data) return reply(data.error()), true;
    std::string bytes = *data;
    if (command == "write_file") {
      auto decoded = decode_base64(*data);
      if (!decoded) return reply(invalid_args(full, "data", "expected base64 text")), true;
      bytes = std::move(*decoded);
    }
    std::ofstream out(p, std::ios::binary | (flag(args, "append") ? std::ios::app : std::ios::trunc));
    if (!out) return reply(fail("failed to open file for writing")), true;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return reply(fail("failed to write file")), true;
    return ok(), true;
  }
  if (command == "read_dir") {
    json entries = json::array();
    for (auto& e : fsys::directory_iterator(p, ec))
      entries.push_back({{"name", e.path().filename().string()},
                         {"isDirectory", e.is_directory()},
                         {"isFile", e.is_regular_file()},
                         {"isSymlink", e.is_symlink()}});
    if (ec) return reply(fail("failed to read directory: " + ec.message())), true;
    return ok(entries), true;
  }
  // stat / lstat
  auto st = command == "lstat" ? fsys::symlink_status(p, ec) : fsys::status(p, ec);
  if (ec || !fsys::exists(st)) return reply(fail("failed to stat path")), true;
  json info = {{"isFile", fsys::is_regular_file(st)}, {"isDirectory", fsys::is_directory(st)},
               {"isSymlink", fsys::is_symlink(st)}};
  if (fsys::is_regular_file(st)) info["size"] = fsys::file_size(p, ec);
  return ok(info), true;
}

}  // namespace orv::host
