// Signed updates from the configured feed: check, download (verified before anything is kept), install.
//
// Whatever the page asks, the host itself holds to: the feed address and key are the configured ones; only a
// version strictly newer than the running one and than the highest ever installed is offered or installed; the
// bytes installed are the verified ones, held in this process and checked again right before they replace the
// program. The highest installed version is recorded under the user's state folder, which no page command reaches.
//
// Files a package manager owns are never replaced: a program installed from the package hands the verified package
// to the system's package installer, which asks the person's consent (pkexec); where that cannot be done it only
// says to update with the package manager. A program in a folder the person can write is replaced in place; one in
// a folder no package manager owns and the person cannot write (`sudo make install` into /usr/local) only says to
// install the new version the way this one was installed.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "../app.hpp"
#include "lib/https_fetch.hpp"
#include "lib/minisign.hpp"
#include "lib/update_manifest.hpp"

namespace orv::host {

// Download progress, to every page that listens: {"rid", "event": "Started"|"Progress"|"Finished", "data"}.
inline constexpr const char* kUpdaterProgressEvent = "updater://download-progress";

// How an update reaches this copy of the program; the page hears it with every offer.
enum class InstallForm {
  replace,    // the program's folder is the person's: the new program replaces it in place
  package,    // installed from the package: the system's package installer installs the new package
  manual,     // a package manager owns the program, but its installer cannot be asked from here: the person
              // updates with the package manager
  reinstall,  // no package manager owns it and its folder is not the person's: the person installs the new version
              // the way this one was installed
};
std::string_view install_form_name(InstallForm form);

// A package's program goes through its package installer when there is one; any other program is replaced in place
// when its folder can be written, and installed again by whoever installed it when it cannot.
InstallForm install_form(const std::string& package_type, bool folder_writable, bool package_installer_found);

struct UpdaterOptions {
  net::Fetcher fetch;               // default: net::https_get
  std::filesystem::path state_dir;  // default: <state home>/<identifier>/updater
  std::filesystem::path program;    // default: the running program
  std::string platform_key;         // default: this build's; a package's program asks for "<key>-deb"
  std::size_t max_package_bytes = std::size_t{512} << 20;
  // Finds a program on the search path ("" when absent), and runs the package installer and waits for it.
  std::function<std::string(const std::string&)> find_program;
  std::function<result<void>(const std::vector<std::string>&)> run_installer;
};

class UpdaterPlugin : public Plugin {
 public:
  explicit UpdaterPlugin(UpdaterOptions options = {});
  std::string name() const override { return "updater"; }
  result<void> start(App& app) override;
  void stop(App& app) override;
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override;

  // The record of the highest version ever installed (absent until the first install).
  std::filesystem::path installed_record() const { return options_.state_dir / "installed-version"; }
  InstallForm form() const { return form_; }

 private:
  struct Verified {
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 32> sha256{};
    minisign::Signature signature;
  };
  struct Pending {
    update::Release release;
    std::shared_ptr<const Verified> verified;
    bool busy = false;  // a download or install of it is running
  };
  using Done = std::function<void(result<void>)>;  // runs on the main thread

  void check(App& app, Reply reply);
  void download(App& app, int rid, Done done);
  void install(App& app, int rid, Done done);
  result<int> rid_of(const json& args, const std::string& command) const;
  std::optional<semver::Version> highest_installed() const;

  UpdaterOptions options_;
  std::optional<minisign::PublicKey> key_;
  std::optional<semver::Version> running_;
  std::string feed_;
  std::string off_reason_;
  InstallForm form_ = InstallForm::replace;
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
  std::map<int, Pending> pending_;  // main thread only
  int next_rid_ = 1;
  bool installing_ = false;
};

}  // namespace orv::host
