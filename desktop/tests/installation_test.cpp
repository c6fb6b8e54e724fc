/*
 * Checks how the installation helpers build a desktop-entry Exec command from a program path, and
 * how they judge from the files around a program whether it is installed, which package owns it,
 * which application id it runs under and which icon its notifications use. The Exec cases fix
 * exact quoting and escaping. The locate cases lay out prefixes under a temporary root with a bin
 * folder, an optional desktop entry and an optional package marker, then pass each program through
 * locate, application_id and toast_icon.
 */
#include "lib/installation.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "test_support.hpp"

namespace install = orv::install;

// A path of plain characters stays bare; "=", "+", ",", "@" and non-ASCII letters count as plain.
// A space, a quote, a shell-reserved character or a line feed or tab forces double quotes, and "%"
// is doubled whether quoted or not. A backslash in the path passes through both escaping steps and
// ends up as four.
TEST(ExecCommand, APlainPathStaysBareAnyOtherIsQuotedAndEscapedAsTheDesktopEntryFormatSays) {
  struct Case {
    const char* path;
    const char* exec;
  };
  const Case cases[] = {
      {"/usr/bin/orvanet", "/usr/bin/orvanet"},
      {"/home/me/src/orvanet-2/build/orvanet", "/home/me/src/orvanet-2/build/orvanet"},
      {"/opt/Orvanet=1+2,x@y/orvanet", "/opt/Orvanet=1+2,x@y/orvanet"},
      {"/home/me/My Builds/orvanet", "\"/home/me/My Builds/orvanet\""},
      {"/home/me/Übersicht/orvanet", "/home/me/Übersicht/orvanet"},
      {"/tmp/100%/orvanet", "/tmp/100%%/orvanet"},
      {"/tmp/a'b/orvanet", "\"/tmp/a'b/orvanet\""},
      // Inside quotes ", `, $ and \ take a backslash; the string value then doubles every backslash.
      {"/tmp/say \"hi\"/orvanet", "\"/tmp/say \\\\\"hi\\\\\"/orvanet\""},
      {"/tmp/$HOME/orvanet", "\"/tmp/\\\\$HOME/orvanet\""},
      {"/tmp/`x`/orvanet", "\"/tmp/\\\\`x\\\\`/orvanet\""},
      {"/tmp/back\\slash/orvanet", "\"/tmp/back\\\\\\\\slash/orvanet\""},
      {"/tmp/a;b&c|d/orvanet", "\"/tmp/a;b&c|d/orvanet\""},
      {"/tmp/~/o(1)*?#<>/orvanet", "\"/tmp/~/o(1)*?#<>/orvanet\""},
      {"/tmp/line\nbreak/orvanet", "\"/tmp/line\\nbreak/orvanet\""},
      {"/tmp/tab\there/orvanet", "\"/tmp/tab\\there/orvanet\""},
      {"/tmp/50% off/orvanet", "\"/tmp/50%% off/orvanet\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto exec = install::exec_command(c.path);
    ASSERT_TRUE(exec.ok());
    EXPECT_EQ(*exec, c.exec);
  }
  // A byte that is not UTF-8, a bell or a carriage return cannot be written into an Exec line at
  // all, so the call fails instead of producing a command.
  for (const char* unwritable : {"/tmp/\xff/orvanet", "/tmp/bell\a/orvanet", "/tmp/cr\r/orvanet"}) {
    SCOPED_TRACE(unwritable);
    EXPECT_FALSE(install::exec_command(unwritable).ok());
  }
}

TEST(Locate, OnlyAProgramInABinFolderBesideItsDesktopEntryIsInstalledAndOnlyThePackageMarksItsOwn) {
  const auto root = orv::testing::make_temp_root("install");
  // Lays out prefix/bin/orvanet, with the desktop entry when entry is set and a package marker
  // holding the given text when marker is not empty, and returns the program's path.
  const auto lay = [&](const std::string& prefix, bool entry, const std::string& marker) {
    const auto p = root / prefix;
    std::filesystem::create_directories(p / "bin");
    std::ofstream(p / "bin" / "orvanet") << "program";
    if (entry) {
      std::filesystem::create_directories(p / "share" / "applications");
      std::ofstream(p / "share" / "applications" / "com.orvanet.app.desktop") << "[Desktop Entry]\n";
    }
    if (!marker.empty()) {
      std::filesystem::create_directories(p / "share" / "orvanet");
      std::ofstream(install::package_marker(p)) << marker;
    }
    return p / "bin" / "orvanet";
  };
  struct Case {
    const char* name;
    std::filesystem::path program;
    bool installed;
    const char* package;
    const char* id;
  };
  std::filesystem::create_directories(root / "build");
  const Case cases[] = {
      {"make install", lay("usr-local", true, ""), true, "", "com.orvanet.app"},
      {"the package", lay("usr", true, "deb\n"), true, "deb", "com.orvanet.app"},
      {"a bin folder without the entry", lay("opt", false, ""), false, "", "com.orvanet.app.devel"},
      {"a marker without the entry", lay("odd", false, "deb"), false, "", "com.orvanet.app.devel"},
      {"the build folder", root / "build" / "orvanet", false, "", "com.orvanet.app.devel"},
      {"no program path", "", false, "", "com.orvanet.app.devel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto where = install::locate(c.program, "com.orvanet.app");
    EXPECT_EQ(where.installed, c.installed);
    EXPECT_EQ(where.package_type, c.package);
    EXPECT_EQ(install::application_id(where, "com.orvanet.app"), c.id);
    if (c.installed) {
      // The prefix is the folder two levels above the program, the one holding bin.
      EXPECT_EQ(where.prefix, c.program.parent_path().parent_path());
      // Without its icon file the theme name is all there is; with it, the file itself.
      EXPECT_EQ(install::toast_icon(where, c.id, root / "data"), "com.orvanet.app");
      const auto icon = install::installed_icon(where.prefix, c.id);
      std::filesystem::create_directories(icon.parent_path());
      std::ofstream(icon) << "png";
      EXPECT_EQ(install::toast_icon(where, c.id, root / "data"),
                "file://" + (where.prefix / "share/icons/hicolor/128x128/apps/com.orvanet.app.png").string());
    } else {
      // For a program that is not installed, the icon is taken from the given data folder under
      // the ".devel" id as a file address, even though no file was written there.
      EXPECT_EQ(install::toast_icon(where, c.id, root / "data"),
                "file://" + (root / "data/icons/hicolor/128x128/apps/com.orvanet.app.devel.png").string());
    }
  }
  std::filesystem::remove_all(root);
}
