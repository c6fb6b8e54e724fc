// Fixtures of the secure store tests: temporary folders, records, and the vaults the suites run against.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/memory/memory.hpp"
#include "src/secure_store.hpp"

namespace orv::store::testing {

namespace fs = std::filesystem;

struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  fs::path path;
};

// A record of the shape the shell requires; `extra` is spliced in as further members (",\"a\":1").
std::string record(long long version, const std::string& extra = "");

Bytes read_file(const fs::path& path);
void write_file(const fs::path& path, const Bytes& bytes);
void write_file(const fs::path& path, const std::string& text);
// Every file name in a folder (temporaries included), sorted; empty when the folder is absent.
std::vector<std::string> files_in(const fs::path& folder);

// A workspace namespace no other test, and no earlier run against a real vault, has used.
std::string fresh_namespace(const std::string& tag = "");

// A vault the contract suites run against: the memory one always, the Secret Service when ORVANET_REAL_VAULT=1.
struct VaultBackend {
  std::string name;
  std::function<std::unique_ptr<platform::Vault>()> make;
  // Locks the vault as a person or the session would. The Secret Service cannot be unlocked again without a
  // prompt, so tests that lock it run last, on their own (see e2e/desktop/real-vault.sh).
  std::function<void(platform::Vault&)> lock;
};
std::vector<VaultBackend> vault_backends();
// Test listings show the backend by name rather than as a byte dump.
inline void PrintTo(const VaultBackend& backend, std::ostream* out) { *out << backend.name; }
std::string backend_name(const ::testing::TestParamInfo<VaultBackend>& info);

// A context for `main` over a fresh data folder, with the given vault.
class StoreFixture {
 public:
  explicit StoreFixture(platform::Vault& vault) : ctx{"main", vault, dir.path / "data" / "com.orvanet.app"} {}

  fs::path folder(const std::string& ns) const { return *store_folder(ctx, ns); }
  fs::path main_file(const std::string& ns) const { return folder(ns) / "store.enc"; }
  fs::path backup_file(const std::string& ns) const { return folder(ns) / "store.backup.enc"; }
  fs::path privacy_file(const std::string& ns) const { return folder(ns) / "store.privacy.enc"; }
  // The namespace's key as the vault holds it; the test fails when there is none.
  StoreKey key(const std::string& ns) const;
  bool has_key(const std::string& ns) const;
  Bytes seal(const std::string& ns, const std::string& text) const;
  // The text of the record a read answers, or the refusal.
  std::string read_value(const std::string& ns) const;

  TempDir dir;
  StoreContext ctx;
};

// Store tests against every vault backend.
class VaultBackedTest : public ::testing::TestWithParam<VaultBackend> {
 protected:
  VaultBackedTest() : vault(GetParam().make()), f(*vault) {}
  std::unique_ptr<platform::Vault> vault;
  StoreFixture f;
};

// Store tests that inject vault failures.
class MemoryVaultTest : public ::testing::Test {
 protected:
  MemoryVaultTest() : f(vault) {}
  platform::memory::MemoryVault vault;
  StoreFixture f;
};

}  // namespace orv::store::testing
