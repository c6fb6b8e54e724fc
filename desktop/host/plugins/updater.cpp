/*
 * Runs the updater's page commands. start settles the install form, feed, key and running version,
 * or records why updates are off. check fetches and verifies the feed's manifest on a worker and
 * stores the offer in pending_ under a new rid. download fetches that rid's package on a worker,
 * verifies its signature and kind, and keeps the bytes. install checks them again, replaces the
 * program or runs the package installer, then records the version. Worker results reach pending_
 * only through App::post.
 */
#include "updater.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include <glib.h>

#include "../../base/gobject.hpp"
#include "../args.hpp"
#include "lib/installation.hpp"
#include "lib/program_install.hpp"

namespace orv::host {

namespace {

// Caps the manifest fetch at 1 MiB; packages are capped by options_.max_package_bytes instead.
constexpr std::size_t kMaxFeedBytes = 1 << 20;
// Progress events fire at most once per 256 KiB received, plus once on reaching the announced
// total.
constexpr std::uint64_t kProgressStep = 256 * 1024;

// Digest of the whole buffer, taken at download and compared at install to notice held bytes that
// changed.
std::array<std::uint8_t, 32> sha256(std::span<const std::uint8_t> bytes) {
  std::array<std::uint8_t, 32> out{};
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), out.data(), &n, EVP_sha256(), nullptr);
  return out;
}

// Compares the first four bytes with the fixed header in the literal; anything shorter than four
// bytes is refused.
bool looks_like_program(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(),
                                          "\x7f"
                                          "ELF",
                                          4) == 0;
}

// A Debian package: an ar archive whose first member is "debian-binary".
bool looks_like_deb(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view head = "!<arch>\ndebian-binary";
  return bytes.size() >= head.size() && std::memcmp(bytes.data(), head.data(), head.size()) == 0;
}

// Empty string when the name is not on the search path; GChars frees the string GLib returned.
std::string find_on_path(const std::string& name) {
  GChars found(g_find_program_in_path(name.c_str()));
  return found ? found.get() : "";
}

// Written beside the record and renamed over it, so a crash leaves the old or the new text.
result<void> write_record(const std::filesystem::path& file, const std::string& text) {
  // Folder creation and permission errors are left in ec and ignored; a real failure then shows up
  // as the open or rename failing.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // replace sets the folder to owner-only access, dropping any group or other bits.
  std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  const std::string temp = file.string() + ".tmp";
  // 0600, so only the owner can read the temporary record.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // A short write counts as failure; fsync makes the text durable before the rename can expose it.
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  // The descriptor is closed either way, and a failed close also fails the write.
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return fail("The update was installed, but its version could not be recorded. Install it again.");
  }
  return {};
}

failure none_available() { return fail("No update is available."); }

constexpr char kUseThePackageManager[] = "Update Orvanet with your package manager.";
constexpr char kInstallAsBefore[] = "Install the new version of Orvanet the way this copy was installed.";

// Why this copy cannot take the update itself, or nothing when it can.
const char* cannot_install(InstallForm form) {
  // manual and reinstall only say how to update; replace and package return nothing, so the host
  // installs itself.
  if (form == InstallForm::manual) return kUseThePackageManager;
  if (form == InstallForm::reinstall) return kInstallAsBefore;
  return nullptr;
}

// The version a release's signature vouches for, when it may be installed over `running` and the floor.
// nullopt: nothing newer is on offer.
result<std::optional<semver::Version>> installable_version(const minisign::PublicKey& key,
                                                           const update::Release& release,
                                                           const semver::Version& running,
                                                           const std::optional<semver::Version>& highest) {
  // Any parse or signature error is returned as an error, not as nothing-newer.
  auto sig = minisign::parse_signature(release.signature_text);
  if (!sig) return sig.error();
  auto vouched = update::signed_version(key, *sig, release);
  if (!vouched) return vouched.error();
  // A refusal by may_install is not an error, only no offer.
  if (!update::may_install(*vouched, running, highest)) return std::optional<semver::Version>{};
  return std::optional<semver::Version>(*vouched);
}

}  // namespace

// The name the page receives in each offer's "install" field.
std::string_view install_form_name(InstallForm form) {
  switch (form) {
    case InstallForm::replace:
      return "replace";
    case InstallForm::package:
      return "package";
    case InstallForm::manual:
      return "manual";
    case InstallForm::reinstall:
      return "reinstall";
  }
  // Reached only for a value outside the enum; it falls back to a form that installs nothing.
  return "manual";
}

// Examples: "deb" with an installer found gives package; "deb" without one, or any other type such
// as "rpm", gives manual; no package type gives replace when the folder is writable, else
// reinstall.
InstallForm install_form(const std::string& package_type, bool folder_writable, bool package_installer_found) {
  if (!package_type.empty())
    return package_type == "deb" && package_installer_found ? InstallForm::package : InstallForm::manual;
  return folder_writable ? InstallForm::replace : InstallForm::reinstall;
}

UpdaterPlugin::UpdaterPlugin(UpdaterOptions options) : options_(std::move(options)) {}

// Each option the caller left empty gets its default here, so a caller can inject fetchers, paths
// and installers.
result<void> UpdaterPlugin::start(App& app) {
  const auto& cfg = app.config();
  if (!options_.fetch) options_.fetch = net::https_get;
  if (options_.state_dir.empty())
    options_.state_dir = app.platform().folders.state_home() / cfg.identity.identifier / "updater";
  if (options_.program.empty()) options_.program = app.platform().folders.program();
  if (options_.platform_key.empty()) options_.platform_key = update::platform_key();
  if (!options_.find_program) options_.find_program = find_on_path;
  if (!options_.run_installer) options_.run_installer = update::run_installer;
  const auto where = install::locate(options_.program, cfg.identity.identifier);
  const bool writable = ::access(options_.program.parent_path().c_str(), W_OK) == 0;
  // A non-empty command back means a package installer was found on the search path.
  const bool installer = !update::package_installer("package", options_.find_program).empty();
  form_ = install_form(where.package_type, writable, installer);
  // Appended after the default is filled in, so a caller-given key also gets the suffix for a
  // package install.
  if (where.package_type == "deb") options_.platform_key += "-deb";

  // A build without a usable feed or key simply offers no updates; it still starts.
  running_ = semver::parse(cfg.identity.version);
  if (auto key = minisign::decode_public_key(cfg.updater.pubkey)) key_ = *key;
  if (!cfg.updater.endpoints.empty()) feed_ = cfg.updater.endpoints.front();
  // An insecure or missing feed, an unusable key or an unparsable version turns every command into
  // this failure; check, download and install therefore dereference running_ and key_ without
  // testing them.
  if (!running_ || !key_ || !update::is_secure_address(feed_)) off_reason_ = "Updates are not set up in this build.";
  return {};
}

// The flag is shared with every worker through cancelled_, so fetches still running can see it.
void UpdaterPlugin::stop(App&) { cancelled_->store(true); }

// The first line of the record; a missing or unreadable file means nothing has been installed yet.
std::optional<semver::Version> UpdaterPlugin::highest_installed() const {
  std::ifstream in(installed_record());
  std::string text;
  if (!in || !std::getline(in, text)) return std::nullopt;
  return semver::parse(text);
}

// Errors name the full command, such as "plugin:updater|install", and the key; a rid that is not
// an integer, such as 1.5 or "1", is refused.
result<int> UpdaterPlugin::rid_of(const json& args, const std::string& command) const {
  const std::string full = "plugin:updater|" + command;
  if (!args.is_object() || !args.contains("rid"))
    return invalid_args(full, "rid", "command " + full + " missing required key rid");
  const json& v = args.at("rid");
  if (!v.is_number_integer()) return invalid_args(full, "rid", "expected an integer");
  return v.get<int>();
}

bool UpdaterPlugin::invoke(App& app, const std::string& command, const json& args, const CallContext&, Reply& reply) {
  if (command == "check") {
    // The comma form replies and still reports the command as handled.
    if (!off_reason_.empty()) return reply(fail(off_reason_)), true;
    check(app, reply);
    return true;
  }
  if (command != "download" && command != "install" && command != "download_and_install") return false;
  if (!off_reason_.empty()) return reply(fail(off_reason_)), true;
  auto rid = rid_of(args, command);
  if (!rid) return reply(rid.error()), true;
  // Copied so the Done below owns its reply rather than referring to this call's.
  Reply answer = reply;
  // Download and install answer the page with null on success, or with the error.
  Done finish = [answer](result<void> r) { answer(r ? result<json>(json(nullptr)) : result<json>(r.error())); };
  if (command == "download") {
    download(app, *rid, finish);
  } else if (command == "install") {
    install(app, *rid, finish);
  } else {
    int id = *rid;
    // Install starts only after download's Done runs with success; app is captured by reference,
    // so it must outlive the download.
    download(app, id, [this, &app, id, finish](result<void> r) {
      if (!r) return finish(r);
      install(app, id, finish);
    });
  }
  return true;
}

// Everything the worker needs is copied into locals first, so the fetch and verification read no
// member of the plugin.
void UpdaterPlugin::check(App& app, Reply reply) {
  App* a = &app;
  auto fetch = options_.fetch;
  auto feed = feed_;
  auto key = options_.platform_key;
  auto pubkey = *key_;
  auto running = *running_;
  // Read once, on the calling thread, before the fetch starts.
  auto highest = highest_installed();
  auto cancelled = cancelled_;
  std::string agent = app.config().identity.product_name + "/" + app.config().identity.version;
  std::string ca = app.config().updater.ca_file;
  app.spawn_blocking([=, this] {
    net::FetchOptions opts;
    opts.ca_file = ca;
    opts.max_bytes = kMaxFeedBytes;
    opts.total_timeout = std::chrono::seconds(30);
    opts.user_agent = agent;
    opts.cancelled = cancelled.get();
    auto answer = fetch(feed, opts);
    // A fetch error goes straight back to the page; any status other than 204 or 200 is reported
    // with its code.
    if (!answer) return reply(answer.error());
    if (answer->status == 204) return reply(json(nullptr));  // the feed says: nothing new
    if (answer->status != 200)
      return reply(fail("The update feed answered with status " + std::to_string(answer->status) + "."));
    auto release = update::parse_manifest(
        std::string_view(reinterpret_cast<const char*>(answer->body.data()), answer->body.size()), key);
    if (!release) return reply(release.error());
    // The manifest's version is only a claim: what is offered is what the signed comment names.
    auto offered = installable_version(pubkey, *release, running, highest);
    if (!offered) return reply(offered.error());
    if (!*offered) return reply(json(nullptr));
    auto shared = std::make_shared<update::Release>(std::move(*release));
    a->post([this, a, shared, reply] {
      // Older idle handles give way; the page keeps only the newest.
      for (auto it = pending_.begin(); it != pending_.end() && pending_.size() >= 4;)
        it = it->second.busy ? std::next(it) : pending_.erase(it);
      // Rids only grow, so the loop above erases the oldest idle ones first: with rids 1 to 4 held
      // and 1 busy, it erases 2, leaving three, and this offer gets rid 5.
      const int rid = next_rid_++;
      pending_[rid] = Pending{*shared, nullptr, false};
      // "install" tells the page whether the host can install this update or must only say how.
      reply(json{{"rid", rid},
                 {"currentVersion", a->config().identity.version},
                 {"version", shared->version_text},
                 {"date", shared->pub_date.empty() ? json(nullptr) : json(shared->pub_date)},
                 {"body", shared->notes},
                 {"install", install_form_name(form_)}});
    });
  });
}

void UpdaterPlugin::download(App& app, int rid, Done done) {
  // Checked first, so a form that cannot install never fetches anything.
  if (const char* why = cannot_install(form_)) return done(fail(why));
  auto it = pending_.find(rid);
  if (it == pending_.end()) return done(none_available());
  if (it->second.busy) return done(fail("The update is already being downloaded or installed."));
  // Already downloaded and verified: success at once, with no second fetch.
  if (it->second.verified) return done({});
  // Checked again before anything is fetched: the floor may have risen since the check.
  auto offered = installable_version(*key_, it->second.release, *running_, highest_installed());
  if (!offered) return done(offered.error());
  if (!*offered) return done(fail("This update is not newer than the installed version."));
  // Marks the entry so check's eviction, a second download and an install all leave it alone until
  // finish clears the mark.
  it->second.busy = true;
  App* a = &app;
  auto fetch = options_.fetch;
  auto release = it->second.release;
  auto key = *key_;
  auto cancelled = cancelled_;
  auto max_bytes = options_.max_package_bytes;
  // Chooses which content check the downloaded bytes must pass.
  const bool deb = form_ == InstallForm::package;
  std::string agent = app.config().identity.product_name + "/" + app.config().identity.version;
  std::string ca = app.config().updater.ca_file;
  app.spawn_blocking([=, this] {
    // Hands the outcome back on the main thread; the entry is looked up again by rid, and only a
    // success stores the verified bytes.
    auto finish = [this, a, rid, done](result<std::shared_ptr<const Verified>> r) {
      a->post([this, rid, done, r = std::move(r)] {
        auto p = pending_.find(rid);
        if (p == pending_.end()) return done(none_available());
        p->second.busy = false;
        if (!r) return done(r.error());
        p->second.verified = r.value();
        done({});
      });
    };
    auto emit = [a, rid](const char* event, json data) {
      a->post([a, rid, event, data = std::move(data)] {
        a->emit(kUpdaterProgressEvent, json{{"rid", rid}, {"event", event}, {"data", data}});
      });
    };
    bool started = false;
    std::uint64_t reported = 0;
    net::FetchOptions opts;
    opts.ca_file = ca;
    opts.max_bytes = max_bytes;
    opts.user_agent = agent;
    opts.cancelled = cancelled.get();
    // Runs inside fetch on this worker; started and reported are locals captured by reference,
    // valid because fetch returns before they go. Example: with reported 0, a call at 300 KiB
    // emits chunkLength 307200 and sets reported; a call at 400 KiB then emits nothing.
    opts.on_progress = [&](std::uint64_t received, std::optional<std::uint64_t> total) {
      if (!started) {
        started = true;
        emit("Started", json{{"contentLength", total ? json(*total) : json(nullptr)}});
      }
      if (received - reported >= kProgressStep || (total && received == *total)) {
        emit("Progress", json{{"chunkLength", received - reported}});
        reported = received;
      }
      // Returning true lets the transfer go on.
      return true;
    };
    auto answer = fetch(release.url, opts);
    if (!answer) return finish(answer.error());
    if (answer->status != 200)
      return finish(fail("The update server answered with status " + std::to_string(answer->status) + "."));
    // Covers fetchers that never call on_progress: the page still sees Started, the remaining
    // bytes and Finished.
    if (!started) emit("Started", json{{"contentLength", answer->body.size()}});
    if (answer->body.size() > reported) emit("Progress", json{{"chunkLength", answer->body.size() - reported}});
    emit("Finished", json(nullptr));
    // Nothing is kept unless the package verifies against the configured key.
    auto sig = minisign::parse_signature(release.signature_text);
    if (!sig) return finish(sig.error());
    if (auto ok = minisign::verify(key, *sig, answer->body); !ok) return finish(ok.error());
    // A package form needs a Debian archive, any other form a program file.
    if (deb ? !looks_like_deb(answer->body) : !looks_like_program(answer->body))
      return finish(fail("The update is not a program for this system."));
    // Hashed now so install can tell whether the held bytes changed.
    auto verified = std::make_shared<Verified>();
    verified->sha256 = sha256(answer->body);
    verified->bytes = std::move(answer->body);
    verified->signature = std::move(*sig);
    finish(std::shared_ptr<const Verified>(std::move(verified)));
  });
}

void UpdaterPlugin::install(App& app, int rid, Done done) {
  // The same guards as download, and the bytes must already be verified.
  if (const char* why = cannot_install(form_)) return done(fail(why));
  auto it = pending_.find(rid);
  if (it == pending_.end()) return done(none_available());
  if (!it->second.verified) return done(fail("The update has not been downloaded yet."));
  // installing_ allows one install at a time across all rids, not only this one.
  if (it->second.busy || installing_) return done(fail("The update is already being installed."));
  it->second.busy = true;
  installing_ = true;
  App* a = &app;
  auto verified = it->second.verified;
  auto release = it->second.release;
  auto key = *key_;
  auto running = *running_;
  auto target = options_.program;
  auto record = installed_record();
  auto form = form_;
  auto find = options_.find_program;
  auto run_installer = options_.run_installer;
  // The package is written into the updater's state folder before the installer runs.
  auto package = options_.state_dir / "update.deb";
  app.spawn_blocking([=, this] {
    auto result_of = [&]() -> result<void> {
      // The held bytes are hashed and their signature verified again right before use.
      if (sha256(verified->bytes) != verified->sha256) return fail("The downloaded update changed; download it again.");
      if (auto ok = minisign::verify(key, verified->signature, verified->bytes); !ok) return ok;
      // Checked again here against the verified signature: another install may have raised the floor since the
      // check, and the version recorded must be the one the signature vouches for.
      auto vouched = update::signed_version(key, verified->signature, release);
      if (!vouched) return vouched.error();
      if (!update::may_install(*vouched, running, highest_installed()))
        return fail("This update is not newer than the installed version.");
      if (form == InstallForm::package) {
        // The package manager's files stay its own: its installer, with the person's consent, installs the package.
        if (auto ok = update::write_package(package, verified->bytes, verified->sha256); !ok) return ok;
        // Blocks this worker until the installer finishes; the package file is removed whether it
        // succeeded or not.
        auto ran = run_installer(update::package_installer(package, find));
        std::error_code ec;
        std::filesystem::remove(package, ec);
        if (!ran) return ran;
        // The version is recorded only after the installer or replacement succeeded, so a failure
        // leaves the floor where it was.
        return write_record(record, semver::to_string(*vouched) + "\n");
      }
      // Empty when no program path was found at start.
      if (target.empty()) return fail("The installed program could not be found.");
      if (auto ok = update::replace_program(target, verified->bytes, verified->sha256); !ok) return ok;
      return write_record(record, semver::to_string(*vouched) + "\n");
    };
    // Wrapped in a shared_ptr so the posted task stays copyable.
    auto r = std::make_shared<result<void>>(result_of());
    a->post([this, rid, done, r] {
      // Cleared on success and failure alike, so a later install can run.
      installing_ = false;
      auto p = pending_.find(rid);
      if (r->ok()) {
        // A successful install retires the rid; a later command naming it gets "No update is
        // available."
        if (p != pending_.end()) pending_.erase(p);
      } else if (p != pending_.end()) {
        p->second.busy = false;  // the verified bytes stay, so installing again needs no new download
      }
      done(*r);
    });
  });
}

}  // namespace orv::host
