// File commands limited to the configured scope.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "../app.hpp"

namespace orv::host {

// The folders scope patterns name ($APPLOCALDATA and so on), for this user.
std::map<std::string, std::filesystem::path> scope_folders(const platform::Folders& folders,
                                                           const std::string& identifier);

// Resolves a page's path (relative to a named base folder, or absolute) to a normal absolute path, by text only.
std::optional<std::filesystem::path> resolve_scoped_path(const std::map<std::string, std::filesystem::path>& bases,
                                                         const std::string& path,
                                                         const std::optional<std::string>& base_dir);

// Whether a path matches an allow pattern; "*" stays in one folder, "**" crosses, letter case counts.
bool fs_scope_allows(const Scope& scope, const std::map<std::string, std::filesystem::path>& bases,
                     const std::filesystem::path& path);

// Whether a path is the sealed stores' folder or inside it, or (for commands that remove or move folders) one of
// the folders that hold it. The stores are reached only through the store commands.
bool reaches_sealed_stores(const std::filesystem::path& path, const std::filesystem::path& sealed,
                           bool changes_folders);

class ThreadPool;

// Every path is opened from the user's data, config or cache home or Downloads one component at a time, never
// through a symbolic link; only regular files are read or written, only folders listed.
class FsPlugin : public Plugin {
 public:
  FsPlugin();
  ~FsPlugin() override;
  std::string name() const override { return "fs"; }
  void stop(App& app) override;
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override;

 private:
  static result<json> run(const std::string& command, const std::filesystem::path& anchor,
                          const std::filesystem::path& path, const std::filesystem::path& to_anchor,
                          const std::filesystem::path& to, const std::string& data, bool recursive, bool append);
  std::unique_ptr<ThreadPool> io_;
};

}  // namespace orv::host
