#include "host/plugins/updater.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <mutex>
#include <set>

#include "host_plugin_fixture.hpp"
#include "minisign_tool.hpp"
#include "lib/base64.hpp"
#include "lib/program_install.hpp"

namespace orv::host {
namespace {

using orv::testing::answer_text;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr char kFeed[] = "https://orvanet.com/desktop/latest.json";

std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }
std::string b64(std::string_view s) { return base64::encode(bytes_of(s)); }

// Stands in for the network: fixed answers per address, and the log of what was asked.
class FakeServer {
 public:
  void serve(const std::string& url, long status, std::vector<std::uint8_t> body) {
    std::lock_guard lock(mutex_);
    answers_[url] = net::FetchAnswer{status, std::move(body)};
  }
  std::vector<std::string> requested() {
    std::lock_guard lock(mutex_);
    return requested_;
  }
  // The certificate file each request was to be checked against ("" for the system store).
  std::vector<std::string> certificates() {
    std::lock_guard lock(mutex_);
    return certificates_;
  }
  net::Fetcher fetcher() {
    return [this](const std::string& url, const net::FetchOptions& opts) -> result<net::FetchAnswer> {
      net::FetchAnswer answer;
      {
        std::lock_guard lock(mutex_);
        requested_.push_back(url);
        certificates_.push_back(opts.ca_file);
        auto it = answers_.find(url);
        if (it == answers_.end()) return fail("The update server could not be reached.");
        answer = it->second;
      }
      if (answer.body.size() > opts.max_bytes) return fail("The update server sent more than expected.");
      if (opts.on_progress) opts.on_progress(answer.body.size(), answer.body.size());
      return answer;
    };
  }

 private:
  std::mutex mutex_;
  std::map<std::string, net::FetchAnswer> answers_;
  std::vector<std::string> requested_;
  std::vector<std::string> certificates_;
};

class Updater : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!orv::testing::have_minisign()) GTEST_SKIP() << "minisign is not installed";
    pubkey = b64(keys.generate("release"));
    root = orv::testing::make_plugin_root();
    std::filesystem::create_directories(root / "bin");
    program = root / "bin" / "orvanet";
    orv::testing::write_bytes(program, old_program);
  }

  // The application with the updater, configured as `configure` says (by default: the test feed and key).
  void start(const std::function<void(AppConfig&)>& configure = {}) {
    if (shell) {
      // An earlier application takes its folder with it; the program is laid out again.
      shell.reset();
      std::filesystem::create_directories(program.parent_path());
      orv::testing::write_bytes(program, old_program);
    }
    UpdaterOptions options;
    options.fetch = server.fetcher();
    options.program = program;
    options.platform_key = "linux-x86_64";
    options.find_program = [this](const std::string& name) { return on_path.contains(name) ? "/usr/bin/" + name : ""; };
    options.run_installer = [this](const std::vector<std::string>& argv) -> result<void> {
      handed.push_back({argv, argv.empty() ? "" : orv::testing::read_text(argv.back())});
      if (installer_refuses) return fail("The update was not installed: the system did not allow it.");
      return {};
    };
    std::vector<std::unique_ptr<Plugin>> plugins;
    auto plugin = std::make_unique<UpdaterPlugin>(std::move(options));
    updater = plugin.get();
    plugins.push_back(std::move(plugin));
    shell = std::make_unique<orv::testing::PluginShell>(std::move(plugins), root, [&](AppConfig& cfg) {
      cfg.updater.endpoints = {kFeed};
      cfg.updater.pubkey = pubkey;
      if (configure) configure(cfg);
    });
    ASSERT_TRUE(shell->app.build().ok());
    shell->app.listen(kUpdaterProgressEvent,
                      [this](const json& p) { progress.push_back(p.at("event").get<std::string>()); });
  }

  // Puts `version` on the feed with `package`, signed by `signer` (the package served may differ: `served`). The
  // signed comment names the file and the version, `signed_as` when given.
  void publish(const std::string& version, const std::vector<std::uint8_t>& package,
               const std::string& signer = "release", std::optional<std::vector<std::uint8_t>> served = std::nullopt,
               std::optional<std::string> signed_as = std::nullopt) {
    const std::string url = "https://orvanet.com/desktop/orvanet-" + version;
    const std::string comment =
        signed_as ? *signed_as : "timestamp:1700000000\tfile:orvanet-" + version + "\tversion:" + version;
    const json manifest = {
        {"version", version},
        {"notes", "Fixes"},
        {"pub_date", "2024-05-01T00:00:00Z"},
        {"platforms", {{platform, {{"url", url}, {"signature", b64(keys.sign(signer, package, false, comment))}}}}}};
    server.serve(kFeed, 200, bytes_of(manifest.dump()));
    server.serve(url, 200, served ? *served : package);
  }
  void record_installed(const std::string& version) {
    std::filesystem::create_directories(updater->installed_record().parent_path());
    orv::testing::write_bytes(updater->installed_record(), bytes_of(version + "\n"));
  }
  result<json> call(const std::string& command, const json& args = json::object()) {
    return shell->call("plugin:updater|" + command, args);
  }
  int check_rid() {
    auto found = call("check");
    if (!found.ok() || !found->is_object()) throw std::runtime_error("no update offered: " + answer_text(found));
    return found->at("rid").get<int>();
  }
  std::string installed() { return orv::testing::read_text(program); }

  orv::testing::MinisignKeys keys;
  std::string pubkey;
  std::filesystem::path root, program;
  FakeServer server;
  UpdaterPlugin* updater = nullptr;
  std::unique_ptr<orv::testing::PluginShell> shell;
  std::vector<std::string> progress;
  std::vector<std::uint8_t> old_program = bytes_of(
      "\x7f"
      "ELF old program 1.0.76");
  std::vector<std::uint8_t> new_program = bytes_of(
      "\x7f"
      "ELF new program 1.0.77");

  // Lays the program out as the package installs it, with its marker, and runs it from there.
  void install_from_package() {
    const auto usr = root / "usr";
    std::filesystem::create_directories(usr / "bin");
    std::filesystem::create_directories(usr / "share/applications");
    std::filesystem::create_directories(usr / "share/orvanet");
    program = usr / "bin/orvanet";
    orv::testing::write_bytes(program, old_program);
    orv::testing::write_bytes(usr / "share/applications/com.orvanet.plugins.test.desktop",
                              bytes_of("[Desktop Entry]\n"));
    orv::testing::write_bytes(usr / "share/orvanet/package-type", bytes_of("deb\n"));
    platform = "linux-x86_64-deb";
  }
  std::string platform = "linux-x86_64";
  std::set<std::string> on_path{"pkexec", "apt-get"};
  struct Handed {
    std::vector<std::string> argv;
    std::string file;  // the package file's content when the installer got it
  };
  std::vector<Handed> handed;
  bool installer_refuses = false;
  std::vector<std::uint8_t> new_package = bytes_of("!<arch>\ndebian-binary   orvanet 1.0.77");
};

TEST(InstallForm, APackagesProgramGoesThroughItsInstallerAnyOtherIsReplacedWhereItsFolderCanBeWrittenElseReinstalled) {
  struct Case {
    const char* package;
    bool writable, installer;
    InstallForm form;
  };
  // No package manager owns a `sudo make install` into /usr/local: its update is installed the same way again.
  const Case cases[] = {
      {"", true, true, InstallForm::replace},    {"", true, false, InstallForm::replace},
      {"", false, true, InstallForm::reinstall}, {"", false, false, InstallForm::reinstall},
      {"deb", true, true, InstallForm::package}, {"deb", false, true, InstallForm::package},
      {"deb", true, false, InstallForm::manual}, {"deb", false, false, InstallForm::manual},
      {"rpm", true, true, InstallForm::manual},  {"rpm", false, false, InstallForm::manual},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.package) + (c.writable ? " writable" : " read-only") +
                 (c.installer ? " installer" : ""));
    EXPECT_EQ(install_form(c.package, c.writable, c.installer), c.form);
  }
}

TEST_F(Updater, InstalledFromThePackageItHandsTheVerifiedPackageToTheInstallerAndNeverReplacesTheProgram) {
  install_from_package();
  start();
  EXPECT_EQ(updater->form(), InstallForm::package);
  publish("1.0.77", new_package);
  auto found = call("check");
  ASSERT_TRUE(found.ok()) << found.message();
  EXPECT_EQ(found->at("install"), "package");
  const int rid = found->at("rid").get<int>();
  EXPECT_EQ(answer_text(call("download", {{"rid", rid}})), "null");

  installer_refuses = true;
  EXPECT_EQ(answer_text(call("install", {{"rid", rid}})), "The update was not installed: the system did not allow it.");
  EXPECT_EQ(installed(), std::string(old_program.begin(), old_program.end()));
  EXPECT_FALSE(std::filesystem::exists(updater->installed_record()));

  installer_refuses = false;
  EXPECT_EQ(answer_text(call("install", {{"rid", rid}})), "null");
  ASSERT_EQ(handed.size(), 2u);
  const auto file = (updater->installed_record().parent_path() / "update.deb").string();
  for (const auto& h : handed) {
    EXPECT_EQ(h.argv, (std::vector<std::string>{"/usr/bin/pkexec", "/usr/bin/apt-get", "install", "--yes", file}));
    EXPECT_EQ(h.file, std::string(new_package.begin(), new_package.end()));
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(installed(), std::string(old_program.begin(), old_program.end()));  // the installer's to replace
  EXPECT_EQ(orv::testing::read_text(updater->installed_record()), "1.0.77\n");
}

TEST_F(Updater, InstalledFromThePackageWithoutAnInstallerItOnlyTellsOfTheVersionAndFetchesNoPackage) {
  install_from_package();
  on_path = {"apt-get"};
  start();
  publish("1.0.77", new_package);
  auto found = call("check");
  ASSERT_TRUE(found.ok()) << found.message();
  EXPECT_EQ(found->at("version"), "1.0.77");
  EXPECT_EQ(found->at("install"), "manual");
  const int rid = found->at("rid").get<int>();
  EXPECT_EQ(answer_text(call("download", {{"rid", rid}})), "Update Orvanet with your package manager.");
  EXPECT_EQ(answer_text(call("install", {{"rid", rid}})), "Update Orvanet with your package manager.");
  EXPECT_THAT(server.requested(), ElementsAre(kFeed));
  EXPECT_TRUE(handed.empty());
}

TEST_F(Updater, AProgramPackageIsNotInstalledThroughThePackageManagerNorAPackageInPlace) {
  install_from_package();
  start();
  publish("1.0.77", new_program);  // a bare program where the package's program needs a package
  EXPECT_EQ(answer_text(call("download", {{"rid", check_rid()}})), "The update is not a program for this system.");
}

TEST_F(Updater, OffersANewerSignedVersionAndInstallsExactlyTheVerifiedBytes) {
  start();
  publish("1.0.77", new_program);
  // Whatever the page passes, the configured feed is the only one asked.
  auto found = call("check", {{"endpoints", {"https://elsewhere.example/latest.json"}}, {"pubkey", "x"}});
  ASSERT_TRUE(found.ok()) << found.message();
  EXPECT_EQ(found->at("version"), "1.0.77");
  EXPECT_EQ(found->at("currentVersion"), "1.0.76");
  EXPECT_EQ(found->at("body"), "Fixes");
  const int rid = found->at("rid").get<int>();

  EXPECT_EQ(answer_text(call("download", {{"rid", rid}})), "null");
  EXPECT_THAT(progress, ElementsAre("Started", "Progress", "Finished"));
  EXPECT_EQ(installed(), std::string(old_program.begin(), old_program.end()));  // nothing replaced by a download

  EXPECT_EQ(answer_text(call("install", {{"rid", rid}})), "null");
  EXPECT_EQ(installed(), std::string(new_program.begin(), new_program.end()));
  EXPECT_EQ(orv::testing::read_text(updater->installed_record()), "1.0.77\n");
  EXPECT_THAT(server.requested(), ElementsAre(kFeed, "https://orvanet.com/desktop/orvanet-1.0.77"));

  // The handle is used up, and the same version is never offered again although this process still runs 1.0.76.
  EXPECT_EQ(answer_text(call("install", {{"rid", rid}})), "No update is available.");
  EXPECT_EQ(answer_text(call("check")), "null");
}

TEST_F(Updater, NeverOffersAVersionThatIsNotNewerThanRunningAndEverInstalled) {
  struct Case {
    const char* feed;
    const char* recorded;  // nullptr: nothing installed yet
  } cases[] = {
      {"1.0.75", nullptr}, {"1.0.76", nullptr}, {"1.0.76-rc.2", nullptr}, {"1.0.77", "1.0.77"}, {"1.0.77", "1.0.80"}};
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feed);
    std::filesystem::remove(updater->installed_record());
    if (c.recorded) record_installed(c.recorded);
    publish(c.feed, new_program);
    EXPECT_EQ(answer_text(call("check")), "null");
  }
  server.serve(kFeed, 204, {});
  EXPECT_EQ(answer_text(call("check")), "null");
  server.serve(kFeed, 503, {});
  EXPECT_THAT(answer_text(call("check")), HasSubstr("503"));
  server.serve(kFeed, 200, bytes_of("<html>"));
  EXPECT_THAT(answer_text(call("check")), HasSubstr("could not be read"));
}

TEST_F(Updater, APackageThatDoesNotVerifyIsNeverKeptOrInstalled) {
  keys.generate("stranger");
  auto tampered = new_program;
  tampered.back() ^= 1;
  struct Case {
    const char* what;
    std::string signer;
    std::optional<std::vector<std::uint8_t>> served;
    std::vector<std::uint8_t> signed_bytes;
    const char* refusal;
  } cases[] = {
      {"tampered on the way", "release", tampered, new_program, "does not match"},
      {"signed by another key", "stranger", std::nullopt, new_program, "another key"},
      {"validly signed but no program", "release", std::nullopt, bytes_of("#!/bin/sh\nrm -rf ~\n"), "not a program"},
  };
  start();
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    publish("1.0.77", c.signed_bytes, c.signer, c.served);
    if (c.signer != "release") {
      // A signature of another key vouches for nothing, so it is refused before anything is fetched.
      EXPECT_THAT(answer_text(call("check")), HasSubstr(c.refusal));
      continue;
    }
    const int rid = check_rid();
    EXPECT_THAT(answer_text(call("download", {{"rid", rid}})), HasSubstr(c.refusal));
    EXPECT_EQ(answer_text(call("install", {{"rid", rid}})), "The update has not been downloaded yet.");
    EXPECT_EQ(answer_text(call("download_and_install", {{"rid", rid}})).find("null"), std::string::npos);
    EXPECT_EQ(installed(), std::string(old_program.begin(), old_program.end()));
  }
  EXPECT_FALSE(std::filesystem::exists(updater->installed_record()));
}

TEST_F(Updater, OffersAndRecordsOnlyTheVersionTheSignatureVouchesFor) {
  struct Case {
    const char* what;
    std::string comment;
    const char* refusal;
  } cases[] = {
      {"an older build under a newer number", "timestamp:1700000000\tfile:orvanet-1.0.75\tversion:1.0.75",
       "The update's signed version is not the version the feed offers."},
      {"the running build under a newer number", "timestamp:1700000000\tversion:1.0.76",
       "The update's signed version is not the version the feed offers."},
      {"a comment naming no version", "timestamp:1700000000\tfile:orvanet",
       "The update's signature does not name its version."},
      {"a comment naming two versions", "version:1.0.80\tversion:1.0.75",
       "The update's signature does not name its version."},
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    publish("1.0.80", new_program, "release", std::nullopt, c.comment);
    EXPECT_EQ(answer_text(call("check")), c.refusal);
  }
  EXPECT_THAT(server.requested(), ::testing::Each(kFeed)) << "no package is fetched on a claim";
  EXPECT_EQ(installed(), std::string(old_program.begin(), old_program.end()));
  EXPECT_FALSE(std::filesystem::exists(updater->installed_record()));

  // An honest release still installs, and the floor becomes the signed version.
  publish("1.0.80", new_program);
  EXPECT_EQ(answer_text(call("download_and_install", {{"rid", check_rid()}})), "null");
  EXPECT_EQ(orv::testing::read_text(updater->installed_record()), "1.0.80\n");
}

TEST_F(Updater, ARaisedFloorStopsADownloadBeforeAnythingIsFetched) {
  start();
  publish("1.0.77", new_program);
  const int rid = check_rid();
  record_installed("1.0.78");
  const auto asked = server.requested().size();
  EXPECT_EQ(answer_text(call("download", {{"rid", rid}})), "This update is not newer than the installed version.");
  EXPECT_EQ(server.requested().size(), asked);
}

TEST_F(Updater, InstallChecksTheVersionRuleAgainAndAFailedInstallKeepsTheDownload) {
  start();
  publish("1.0.77", new_program);
  int rid = check_rid();
  ASSERT_EQ(answer_text(call("download", {{"rid", rid}})), "null");
  // A newer version was installed meanwhile (say, by another window's handle): this one is now a downgrade.
  record_installed("1.0.78");
  EXPECT_EQ(answer_text(call("install", {{"rid", rid}})), "This update is not newer than the installed version.");
  EXPECT_EQ(installed(), std::string(old_program.begin(), old_program.end()));

  std::filesystem::remove(updater->installed_record());
  std::filesystem::remove(program);  // the install target is gone: the install fails and says so
  EXPECT_THAT(answer_text(call("install", {{"rid", rid}})), HasSubstr("could not be installed"));
  orv::testing::write_bytes(program, old_program);
  const auto asked = server.requested().size();
  EXPECT_EQ(answer_text(call("install", {{"rid", rid}})), "null");
  EXPECT_EQ(server.requested().size(), asked);  // retried from the kept, verified bytes
  EXPECT_EQ(installed(), std::string(new_program.begin(), new_program.end()));
}

TEST_F(Updater, DownloadAndInstallDoesBothAndUnknownHandlesAreRefused) {
  start();
  publish("1.0.77", new_program);
  const int rid = check_rid();
  EXPECT_EQ(answer_text(call("install", {{"rid", rid + 100}})), "No update is available.");
  EXPECT_THAT(answer_text(call("download", {{"rid", "1"}})), HasSubstr("`rid`"));
  EXPECT_EQ(answer_text(call("download_and_install", {{"rid", rid}})), "null");
  EXPECT_EQ(installed(), std::string(new_program.begin(), new_program.end()));
}

TEST_F(Updater, ChecksFeedAndPackageAgainstTheBuildsCertificateWhenItHasOne) {
  for (const std::string ca : {"", "/opt/orvanet-test/feed-ca.pem"}) {
    SCOPED_TRACE(ca);
    start([&](AppConfig& c) { c.updater.ca_file = ca; });
    publish("1.0.77", new_program);
    const auto before = static_cast<std::ptrdiff_t>(server.certificates().size());
    const int rid = check_rid();
    EXPECT_EQ(answer_text(call("download", {{"rid", rid}})), "null");
    const auto seen = server.certificates();
    EXPECT_THAT(std::vector<std::string>(seen.begin() + before, seen.end()), ElementsAre(ca, ca));
  }
}

TEST_F(Updater, ABuildWithoutAUsableFeedOrKeyNeverAsksAnything) {
  const std::function<void(AppConfig&)> configs[] = {
      [](AppConfig& c) { c.updater.endpoints = {"http://orvanet.com/desktop/latest.json"}; },
      [](AppConfig& c) { c.updater.endpoints = {"https://user:pw@orvanet.com/desktop/latest.json"}; },
      [](AppConfig& c) { c.updater.endpoints.clear(); },
      [](AppConfig& c) { c.updater.pubkey = "REPLACE_WITH_KEY"; },
      [](AppConfig& c) { c.identity.version = "1.0"; },
  };
  for (const auto& configure : configs) {
    start(configure);
    publish("1.0.77", new_program);
    EXPECT_EQ(answer_text(call("check")), "Updates are not set up in this build.");
    EXPECT_EQ(answer_text(call("download", {{"rid", 1}})), "Updates are not set up in this build.");
  }
  EXPECT_TRUE(server.requested().empty());
}

}  // namespace
}  // namespace orv::host

namespace orv::update {
namespace {

using ::testing::HasSubstr;

TEST(HttpsGet, FetchesNothingButHttps) {
  for (const char* url : {"http://127.0.0.1:9/latest.json", "file:///etc/hostname", "ftp://127.0.0.1/x"})
    EXPECT_EQ(net::https_get(url, {}).message(), "The update address is not a secure address.") << url;
}

TEST(ReplaceProgram, SwapsInOnlyTheVerifiedBytesKeepingTheFileMode) {
  const auto root = orv::testing::make_plugin_root();
  const auto target = root / "orvanet";
  orv::testing::write_bytes(target, {'o', 'l', 'd'});
  std::filesystem::permissions(target, std::filesystem::perms(0750));
  const std::vector<std::uint8_t> program{'n', 'e', 'w', '!'};
  std::array<std::uint8_t, 32> digest{};
  unsigned int n = 0;
  EVP_Digest(program.data(), program.size(), digest.data(), &n, EVP_sha256(), nullptr);

  auto wrong = digest;
  wrong[0] ^= 1;
  EXPECT_THAT(replace_program(target, program, wrong).message(), HasSubstr("does not match"));
  EXPECT_EQ(orv::testing::read_text(target), "old");

  ASSERT_TRUE(replace_program(target, program, digest).ok());
  EXPECT_EQ(orv::testing::read_text(target), "new!");
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0750));
  // No temporary file is left beside it, whichever way it went.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orv::update
