// The credential vault on Linux: the Secret Service (gnome-keyring, KWallet) through libsecret.
#pragma once

#include "../vault.hpp"

namespace orv::platform {

// Entries live in the default collection with the attributes "service" and "account". Secret bytes are stored as
// "application/octet-stream", text as "text/plain". Every call is synchronous and may be made from any thread;
// an entry whose collection stays locked reads as a failure, never as missing.
class LibsecretVault : public Vault {
 public:
  result<std::unique_ptr<VaultEntry>> entry(const std::string& service, const std::string& account) override;
};

}  // namespace orv::platform
