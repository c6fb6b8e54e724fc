// The file-system and opener plug-ins as a page calls them: scope, links, sealed stores, special files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "host/plugins/fs.hpp"
#include "host/plugins/opener.hpp"
#include "host_plugin_fixture.hpp"

namespace orv::host {
// Supplies a complete AppConfig. The fixture copies from it only the identifier, the fs and opener
// settings, and the grants for those two plug-ins.
AppConfig base_context();

namespace {

namespace fsys = std::filesystem;
using orv::testing::answer_text;
using ::testing::HasSubstr;

// Reads a whole file as raw bytes; a path that cannot be opened gives an empty string.
std::string slurp(const fsys::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test gets a PluginShell holding only the fs and opener plug-ins, with their scope settings
// and grants taken from base_context. The app-local and downloads folders are created before each
// test.
class FilePlugins : public ::testing::Test {
 protected:
  FilePlugins() {
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<FsPlugin>());
    plugins.push_back(std::make_unique<OpenerPlugin>());
    shell = std::make_unique<orv::testing::PluginShell>(std::move(plugins), orv::testing::make_plugin_root(),
                                                        [](AppConfig& cfg) {
                                                          const AppConfig real = base_context();
                                                          cfg.identity.identifier = real.identity.identifier;
                                                          cfg.fs = real.fs;
                                                          cfg.opener = real.opener;
                                                          // Adds only the fs and opener grants to those
                                                          // PluginShell already grants.
                                                          for (const auto& c : real.grant.commands)
                                                            if (c.plugin == "fs" || c.plugin == "opener")
                                                              cfg.grant.commands.push_back(c);
                                                        });
    local = shell->mem.folders.data_home() / "com.orvanet.app";
    downloads = shell->mem.folders.downloads();
    fsys::create_directories(local);
    fsys::create_directories(downloads);
  }
  // Calls plugin:fs|<command> and returns the answer as text, so values and errors are compared as
  // strings.
  std::string fs(const std::string& command, json args) {
    return answer_text(shell->call("plugin:fs|" + command, args));
  }
  // Adds path and an AppLocalData base to the extra arguments, overwriting any path already in
  // them.
  std::string in_local(const std::string& command, const std::string& path, json more = json::object()) {
    more["path"] = path;
    more["baseDir"] = "AppLocalData";
    return fs(command, more);
  }

  std::unique_ptr<orv::testing::PluginShell> shell;
  fsys::path local, downloads;
};

TEST_F(FilePlugins, ReadsAndWritesInsideTheScope) {
  EXPECT_EQ(in_local("mkdir", "a/b", {{"options", {{"recursive", true}}}}), "null");
  EXPECT_EQ(in_local("write_text_file", "a/b/c.json", {{"contents", "{\"x\":1}"}}), "null");
  // read_text_file answers a JSON string, so the file text comes back quoted and escaped.
  EXPECT_EQ(in_local("read_text_file", "a/b/c.json"), "\"{\\\"x\\\":1}\"");
  // With append set, the text is added after the existing contents instead of replacing them.
  EXPECT_EQ(in_local("write_text_file", "a/b/c.json", {{"contents", "!"}, {"options", {{"append", true}}}}), "null");
  EXPECT_EQ(slurp(local / "a/b/c.json"), "{\"x\":1}!");
  EXPECT_EQ(in_local("exists", "a/b/c.json"), "true");
  EXPECT_EQ(in_local("exists", "a/none/c.json"), "false");
  EXPECT_EQ(fs("rename", {{"oldPath", "a/b/c.json"},
                          {"oldPathBaseDir", "AppLocalData"},
                          {"newPath", "moved.json"},
                          {"newPathBaseDir", "AppLocalData"}}),
            "null");
  // stat of a file reports its size: 8 bytes for {"x":1}! after the append.
  EXPECT_EQ(in_local("stat", "moved.json"), R"({"isDirectory":false,"isFile":true,"isSymlink":false,"size":8})");
  EXPECT_EQ(in_local("remove", "a", {{"options", {{"recursive", true}}}}), "null");
  EXPECT_FALSE(fsys::exists(local / "a"));
  EXPECT_EQ(fs("mkdir", {{"path", "Orvanet"}, {"baseDir", "Download"}}), "null");
  // write_file takes base64 data and writes the decoded bytes, which slurp checks. read_file
  // answers the file's bytes base64-encoded.
  EXPECT_EQ(fs("write_file", {{"path", "Orvanet/r.bin"}, {"baseDir", "Download"}, {"data", "QUJD"}}), "null");
  EXPECT_EQ(slurp(downloads / "Orvanet/r.bin"), "ABC");
  EXPECT_EQ(fs("read_file", {{"path", "Orvanet/r.bin"}, {"baseDir", "Download"}}), "\"QUJD\"");
}

TEST_F(FilePlugins, WriteFileTakesStrictBase64Only) {
  // Whitespace anywhere, a trailing newline, a length that is not a multiple of four, and surplus
  // or misplaced padding are each refused with an error naming base64.
  for (const char* bad : {"QU JD", "QUJD\n", " QUJD", "QUJ", "QUJD=", "Q===", "QUI=\r\n"}) {
    EXPECT_THAT(fs("write_file", {{"path", "x.bin"}, {"baseDir", "AppLocalData"}, {"data", bad}}), HasSubstr("base64"))
        << bad;
  }
  // No refused write left a file behind.
  EXPECT_FALSE(fsys::exists(local / "x.bin"));
}

TEST_F(FilePlugins, NeverFollowsALinkAtAnyComponent) {
  const fsys::path outside = shell->root() / "outside";
  fsys::create_directories(outside);
  // A dangling link: writing through it would create its target outside the scope.
  fsys::create_symlink(outside / "planted.txt", local / "dangling");  // its target does not exist yet
  fsys::create_directory_symlink(outside, local / "linked");
  // The allowed Orvanet folder under downloads is itself a link here, so it is refused like any
  // other link.
  fsys::create_directory_symlink(outside, downloads / "Orvanet");
  std::ofstream(outside / "secret.txt") << "secret";

  struct Case {
    const char* command;
    json args;
  } cases[] = {
      {"write_text_file", {{"path", "dangling"}, {"baseDir", "AppLocalData"}, {"contents", "x"}}},
      {"write_text_file", {{"path", "linked/new.txt"}, {"baseDir", "AppLocalData"}, {"contents", "x"}}},
      {"mkdir", {{"path", "linked/sub"}, {"baseDir", "AppLocalData"}, {"options", {{"recursive", true}}}}},
      {"read_text_file", {{"path", "linked/secret.txt"}, {"baseDir", "AppLocalData"}}},
      {"write_file", {{"path", "Orvanet/new.bin"}, {"baseDir", "Download"}, {"data", "QUJD"}}},
      {"remove", {{"path", "linked/secret.txt"}, {"baseDir", "AppLocalData"}}},
      {"read_dir", {{"path", "linked"}, {"baseDir", "AppLocalData"}}},
      {"copy_file",
       {{"fromPath", "linked/secret.txt"},
        {"fromPathBaseDir", "AppLocalData"},
        {"toPath", "copy.txt"},
        {"toPathBaseDir", "AppLocalData"}}},
  };
  // Every case, whether read, write, create, remove, list or copy, is refused with a message
  // mentioning a link.
  for (const auto& c : cases) EXPECT_THAT(fs(c.command, c.args), HasSubstr("link")) << c.command << " " << c.args;
  // The outside folder still holds only secret.txt: the dangling target, new.txt and sub were
  // never made.
  EXPECT_EQ(std::distance(fsys::directory_iterator(outside), fsys::directory_iterator()), 1) << "only secret.txt";
  EXPECT_EQ(slurp(outside / "secret.txt"), "secret");
  EXPECT_FALSE(fsys::exists(local / "copy.txt"));

  // A link is seen as a link, and removing one removes the link only.
  EXPECT_EQ(in_local("lstat", "linked"), R"({"isDirectory":false,"isFile":false,"isSymlink":true})");
  // stat, like lstat, reports the link itself rather than its target.
  EXPECT_EQ(in_local("stat", "linked"), R"({"isDirectory":false,"isFile":false,"isSymlink":true})");
  // A recursive remove of a link deletes the link and does not descend into the folder it points
  // to.
  EXPECT_EQ(in_local("remove", "linked", {{"options", {{"recursive", true}}}}), "null");
  EXPECT_TRUE(fsys::exists(outside / "secret.txt"));
  EXPECT_FALSE(fsys::is_symlink(local / "linked"));
}

// Folder names match case-sensitively. The app folder name in capitals, given as an absolute path,
// and orvanet or ORVANET under Download are all forbidden, and nothing is created.
TEST_F(FilePlugins, MatchesLetterCaseAndCreatesNothingBesideTheAllowedFolders) {
  const fsys::path shouted = shell->mem.folders.data_home() / "COM.ORVANET.APP";
  EXPECT_THAT(fs("mkdir", {{"path", (shouted / "x").string()}, {"options", {{"recursive", true}}}}),
              HasSubstr("forbidden"));
  EXPECT_THAT(fs("mkdir", {{"path", "orvanet"}, {"baseDir", "Download"}}), HasSubstr("forbidden"));
  EXPECT_THAT(fs("write_file", {{"path", "ORVANET/x.bin"}, {"baseDir", "Download"}, {"data", "QUJD"}}),
              HasSubstr("forbidden"));
  EXPECT_FALSE(fsys::exists(shouted));
  // The downloads folder stays empty after the refused calls.
  EXPECT_EQ(std::distance(fsys::directory_iterator(downloads), fsys::directory_iterator()), 0);
}

// A 64-character folder under secure, holding store.enc and store.backup.enc, is out of reach.
// Copying between its files, reading, writing, removing it or any ancestor, renaming it away or
// onto it, mkdir under another case of secure, and even exists are all forbidden.
TEST_F(FilePlugins, TheSealedStoresAreOutOfReach) {
  const fsys::path store = local / "secure" / std::string(64, 'a');
  fsys::create_directories(store);
  std::ofstream(store / "store.enc") << "sealed";
  std::ofstream(store / "store.backup.enc") << "older";
  const std::string rel = "secure/" + std::string(64, 'a');
  const json recursive = {{"recursive", true}};
  struct Case {
    const char* command;
    json args;
  } cases[] = {
      {"copy_file",
       {{"fromPath", rel + "/store.backup.enc"},
        {"fromPathBaseDir", "AppLocalData"},
        {"toPath", rel + "/store.enc"},
        {"toPathBaseDir", "AppLocalData"}}},
      {"write_file", {{"path", rel + "/store.enc"}, {"baseDir", "AppLocalData"}, {"data", "QUJD"}}},
      {"read_file", {{"path", rel + "/store.enc"}, {"baseDir", "AppLocalData"}}},
      {"remove", {{"path", "secure"}, {"baseDir", "AppLocalData"}, {"options", recursive}}},
      {"remove", {{"path", ""}, {"baseDir", "AppLocalData"}, {"options", recursive}}},
      {"remove", {{"path", "secure/../"}, {"baseDir", "AppLocalData"}, {"options", recursive}}},
      {"rename",
       {{"oldPath", "secure"},
        {"oldPathBaseDir", "AppLocalData"},
        {"newPath", "gone"},
        {"newPathBaseDir", "AppLocalData"}}},
      {"rename",
       {{"oldPath", ""}, {"oldPathBaseDir", "AppLocalData"}, {"newPath", "Orvanet/x"}, {"newPathBaseDir", "Download"}}},
      {"rename",
       {{"oldPath", "mine"},
        {"oldPathBaseDir", "AppLocalData"},
        {"newPath", "secure"},
        {"newPathBaseDir", "AppLocalData"}}},
      {"mkdir", {{"path", "SECURE/x"}, {"baseDir", "AppLocalData"}, {"options", recursive}}},
      {"exists", {{"path", rel}, {"baseDir", "AppLocalData"}}},
  };
  // The empty path and secure/../ both name the app-local root, which contains the sealed folder,
  // so removing or renaming them is forbidden as well.
  for (const auto& c : cases) EXPECT_THAT(fs(c.command, c.args), HasSubstr("forbidden")) << c.command << " " << c.args;
  EXPECT_EQ(slurp(store / "store.enc"), "sealed");
  EXPECT_EQ(slurp(store / "store.backup.enc"), "older");
  // The rest of the folder is the page's as before.
  EXPECT_EQ(in_local("write_text_file", "legacy.json", {{"contents", "{}"}}), "null");
  EXPECT_EQ(in_local("remove", "legacy.json"), "null");
}

// A FIFO is not a regular file: reads, writes and copies fail with the fixed not-a-regular-file
// text, and lstat reports it as neither file, folder nor link.
TEST_F(FilePlugins, SpecialFilesAreRefusedAndFileWorkLeavesTheMainLoopFree) {
  // Owner read and write only; mkfifo returns 0 on success.
  ASSERT_EQ(::mkfifo((local / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(in_local("read_text_file", "pipe"), "failed to open file: not a regular file");
  EXPECT_EQ(in_local("write_text_file", "pipe", {{"contents", "x"}}), "failed to open file: not a regular file");
  EXPECT_EQ(fs("copy_file", {{"fromPath", "pipe"},
                             {"fromPathBaseDir", "AppLocalData"},
                             {"toPath", "c"},
                             {"toPathBaseDir", "AppLocalData"}}),
            "failed to open file: not a regular file");
  EXPECT_EQ(in_local("lstat", "pipe"), R"({"isDirectory":false,"isFile":false,"isSymlink":false})");

  // The call returns to the main loop before its answer, which comes from the plug-in's worker.
  std::optional<result<json>> answer;
  // dispatch returns before the answer. The fs work runs on the plug-in's worker, so the main loop
  // must be iterated to deliver the reply.
  shell->app.dispatch("plugin:fs|exists", {{"path", "pipe"}, {"baseDir", "AppLocalData"}}, CallContext{"main", true},
                      [&](result<json> r) { answer = std::move(r); });
  EXPECT_FALSE(answer.has_value());
  while (!answer) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(answer_text(*answer), "true");
}

// open_url hands the browser the normalised address, with scheme and host lowercased and the
// default port 443 dropped. An address whose host holds a percent-encoded slash is refused with
// its text echoed, so only the first address reaches the browser.
TEST_F(FilePlugins, TheOpenerHandsOnTheNormalisedAddressOnly) {
  auto open = [&](const std::string& url) {
    return answer_text(shell->call("plugin:opener|open_url", {{"url", url}}));
  };
  EXPECT_EQ(open("HTTPS://ORVANET.com:443/pricing"), "null");
  const std::string fake = "https://evil.com%2f.myshopify.com/admin/oauth/authorize";
  EXPECT_EQ(open(fake), "Not allowed to open url " + fake);
  EXPECT_EQ(shell->mem.browser.opened, std::vector<std::string>{"https://orvanet.com/pricing"});
}

}  // namespace
}  // namespace orv::host
