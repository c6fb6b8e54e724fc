// File commands limited to the configured scope.
#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "../app.hpp"

namespace orv::host {

// The folders scope patterns name ($APPLOCALDATA and so on), for this user.
std::map<std::string, std::filesystem::path> scope_folders(const platform::Folders& folders,
                                                           const std::string& identifier);

// Resolves a page's path (relative to a named base folder, or absolute) to a canonical absolute path.
std::optional<std::filesystem::path> resolve_scoped_path(const std::map<std::string, std::filesystem::path>& bases,
                                                         const std::string& path,
                                                         const std::optional<std::string>& base_dir);

// Whether a canonical path matches an allow pattern; "*" stays in one folder, "**" crosses, case is ignored.
bool fs_scope_allows(const Scope& scope, const std::map<std::string, std::filesystem::path>& bases,
                     const std::filesystem::path& canonical);

class FsPlugin : public Plugin {
 public:
  std::string name() const override { return "fs"; }
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override;
};

}  // namespace orv::host
