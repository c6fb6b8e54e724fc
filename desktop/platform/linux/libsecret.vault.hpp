// The credential vault on Linux: the Secret Service (gnome-keyring, KWallet) through libsecret.
#pragma once

#include <chrono>
#include <string>

#include "../vault.hpp"

namespace orv::platform {

// Entries live in the default collection with the attributes "service" and "account". Secret bytes are stored as
// "application/octet-stream", text as "text/plain". Every call is synchronous and may be made from any thread
// but the main loop's (it can wait on an unlock prompt); an entry whose collection stays locked reads as a
// failure, never as missing. Calls run one at a time in the process; one that has not finished within `wait`
// fails (it may still finish in the background), and while it has not, every later call fails at once.
// The label a keyring manager (Passwords and Keys, KeePassXC) shows for the entry of this account: what it holds,
// and the start of its digest to tell one company's from another's.
std::string keyring_label(const std::string& account);

class LibsecretVault : public Vault {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{60'000};
  explicit LibsecretVault(std::chrono::milliseconds wait = kDefaultWait) : wait_(wait) {}
  result<std::unique_ptr<VaultEntry>> entry(const std::string& service, const std::string& account) override;
  // Connects to the Secret Service and opens its session on a thread of its own, as one call among the others.
  void prepare() override;

 private:
  std::chrono::milliseconds wait_;
};

}  // namespace orv::platform
