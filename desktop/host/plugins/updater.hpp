// Signed updates from the configured feed: check, download (verified before anything is kept), install.
//
// Whatever the page asks, the host itself holds to: the feed address and key are the configured ones; only a
// version strictly newer than the running one and than the highest ever installed is offered or installed; the
// bytes installed are the verified ones, held in this process and checked again right before they replace the
// program. The highest installed version is recorded under the user's state folder, which no page command reaches.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "../app.hpp"
#include "src/https_fetch.hpp"
#include "src/minisign.hpp"
#include "src/update_manifest.hpp"

namespace orv::host {

// Download progress, to every page that listens: {"rid", "event": "Started"|"Progress"|"Finished", "data"}.
inline constexpr const char* kUpdaterProgressEvent = "updater://download-progress";

struct UpdaterOptions {
  net::Fetcher fetch;                // default: net::https_get
  std::filesystem::path state_dir;   // default: <state home>/<identifier>/updater
  std::filesystem::path program;     // default: the running program
  std::string platform_key;          // default: this build's
  std::size_t max_package_bytes = std::size_t{512} << 20;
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
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
  std::map<int, Pending> pending_;  // main thread only
  int next_rid_ = 1;
  bool installing_ = false;
};

}  // namespace orv::host
