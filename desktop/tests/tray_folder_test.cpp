/*
 * Checks that make_tray_icon_folder creates a private folder with the expected name prefix. The
 * folder goes inside XDG_RUNTIME_DIR when that names an existing absolute folder, and otherwise
 * inside GLib's temporary folder. EnvScope sets or unsets the variable for each case and puts the
 * previous value back when the scope ends.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/linux/appindicator.tray.hpp"

namespace orv::platform {
namespace {

// Sets an environment variable for one scope, restoring what was there.
class EnvScope {
 public:
  EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string before the change, because GLib may reuse the buffer
    // g_getenv returned.
    if (const char* old = g_getenv(name)) old_ = old;
    if (value)
      g_setenv(name, value->c_str(), TRUE);
    else
      g_unsetenv(name);
  }
  ~EnvScope() {
    if (old_)
      g_setenv(name_, old_->c_str(), TRUE);
    else
      g_unsetenv(name_);
  }

 private:
  // Not copied, so the caller must pass a name that outlives the scope, such as a literal.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(TrayIconFolder, IsPrivateAndInTheSessionsRuntimeFolderWhereThereIsOne) {
  // The process id in the name keeps parallel test runs apart.
  const auto runtime = std::filesystem::temp_directory_path() / ("tray-runtime-" + std::to_string(::getpid()));
  std::filesystem::create_directories(runtime);
  const std::filesystem::path tmp = g_get_tmp_dir();
  const struct {
    const char* name;
    std::optional<std::string> value;
    std::filesystem::path parent;
  } cases[] = {
      {"a runtime folder", runtime.string(), runtime},
      {"none", std::nullopt, tmp},
      {"empty", "", tmp},
      {"a relative path", "run/user", tmp},
      {"a folder that does not exist", (runtime / "gone").string(), tmp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so each case restores the variable before the next one sets it.
    EnvScope env("XDG_RUNTIME_DIR", c.value);
    std::string error;
    const std::filesystem::path folder = make_tray_icon_folder(error);
    ASSERT_FALSE(folder.empty()) << error;
    EXPECT_EQ(folder.parent_path(), c.parent);
    EXPECT_TRUE(folder.filename().string().starts_with("orvanet-tray-"));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // Only the permission bits are compared: owner read, write and search, nothing for group or
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Each case's folder is removed before the next, so the runtime folder can be deleted at the
    // end.
    std::filesystem::remove(folder);
  }
  std::filesystem::remove_all(runtime);
}

}  // namespace
}  // namespace orv::platform
