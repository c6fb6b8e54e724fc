// One contract for every vault backend, then the store's answers to vault failures (memory vault only).
#include "secure_store_support.hpp"

namespace orv::store::testing {
namespace {

using platform::VaultStatus;

// Turns a result into "ok" or its refusal message, so each expectation compares a single string.
std::string refusal(const result<void>& r) { return r ? "ok" : r.message(); }

using VaultContract = VaultBackedTest;

// Opens an entry under the store's service name and throws on failure, so a contract test starts
// from a usable entry.
std::unique_ptr<platform::VaultEntry> entry_for(platform::Vault& vault, const std::string& account) {
  auto entry = vault.entry(kVaultService, account);
  if (!entry) throw std::runtime_error(entry.message());
  return std::move(*entry);
}

TEST_P(VaultContract, TellsAMissingEntryApartOnEveryReadAndOnRemoval) {
  // Under a fresh namespace nothing is stored for this account, so all three calls must report
  // missing rather than failed.
  auto entry = entry_for(*vault, "key:" + *namespace_digest(fresh_namespace()));
  EXPECT_EQ(entry->read_secret().status, VaultStatus::missing);
  EXPECT_EQ(entry->read_text().status, VaultStatus::missing);
  EXPECT_EQ(entry->remove().status, VaultStatus::missing);
}

TEST_P(VaultContract, KeepsSecretBytesAndTextExactly) {
  auto entry = entry_for(*vault, "key:" + *namespace_digest(fresh_namespace()));
  // Embedded zero and high bytes, 32 zero bytes, and an empty secret; each write replaces the
  // previous one and must read back byte for byte.
  const Bytes secrets[] = {Bytes{0, 0xFF, 0, 0x80, 0x0A}, Bytes(32, 0), Bytes{}};
  for (const Bytes& secret : secrets) {
    ASSERT_TRUE(entry->write_secret(secret.data(), secret.size()));
    auto back = entry->read_secret();
    ASSERT_EQ(back.status, VaultStatus::found) << back.message;
    EXPECT_EQ(Bytes(back.bytes.data(), back.bytes.data() + back.bytes.size()), secret);
  }
  // Multibyte UTF-8, a NUL kept by the explicit length of 10, and 2048 characters; the
  // oversized-session test below uses 2049.
  const std::string texts[] = {std::string("caf\xC3\xA9 \xF0\x9F\x98\x80"), std::string("nul\0inside", 10),
                               std::string(2048, 't')};
  for (const std::string& text : texts) {
    ASSERT_TRUE(entry->write_text(text));
    auto back = entry->read_text();
    ASSERT_EQ(back.status, VaultStatus::found) << back.message;
    EXPECT_EQ(back.text, text);
  }
}

TEST_P(VaultContract, FailsToReadBytesThatAreNotUtf8AsText) {
  auto entry = entry_for(*vault, "session:" + *namespace_digest(fresh_namespace()));
  // Bytes that are not valid UTF-8, written as a secret, must make read_text fail rather than
  // report missing; the entry is removed afterwards so no backend keeps it.
  const Bytes binary{0xC3, 0x28, 0xFF};
  ASSERT_TRUE(entry->write_secret(binary.data(), binary.size()));
  EXPECT_EQ(entry->read_text().status, VaultStatus::failed);
  ASSERT_EQ(entry->remove().status, VaultStatus::found);
}

TEST_P(VaultContract, KeepsEntriesOfOtherAccountsAndServicesApart) {
  const std::string digest = *namespace_digest(fresh_namespace());
  auto key = entry_for(*vault, "key:" + digest);
  auto session = entry_for(*vault, "session:" + digest);
  // The same account under another service name, opened directly on the vault.
  auto other_service = vault->entry("com.orvanet.other-service", "key:" + digest);
  ASSERT_TRUE(other_service);
  ASSERT_TRUE(key->write_text("key"));
  ASSERT_TRUE(session->write_text("session"));
  // Entries do not cross service names, and removing the key leaves the session of the same digest
  // intact.
  EXPECT_EQ((*other_service)->read_text().status, VaultStatus::missing);
  EXPECT_EQ(key->remove().status, VaultStatus::found);
  EXPECT_EQ(key->read_text().status, VaultStatus::missing);
  EXPECT_EQ(session->read_text().text, "session");
  EXPECT_EQ(session->remove().status, VaultStatus::found);
}

TEST_P(VaultContract, OpeningAnEntryReadsAndWritesNothing) {
  const std::string ns = fresh_namespace();
  // The account is the kind, a colon and the namespace digest; the missing read shows that opening
  // wrote nothing.
  auto handle = open_vault_entry(*vault, "session", ns);
  ASSERT_TRUE(handle) << handle.message();
  EXPECT_EQ(handle->digest, *namespace_digest(ns));
  EXPECT_EQ(handle->account, "session:" + handle->digest);
  EXPECT_EQ(handle->entry->read_text().status, VaultStatus::missing);
}

TEST_P(VaultContract, CallsRightAfterPreparingAnswerAsWithout) {
  const std::string digest = *namespace_digest(fresh_namespace());
  // The session is written before preparing so the test can show that prepare keeps existing
  // entries, while the key of the same digest stays missing.
  auto session = entry_for(*vault, "session:" + digest);
  ASSERT_TRUE(session->write_text("kept"));
  // A second preparation while the first may still run changes nothing either.
  vault->prepare();
  vault->prepare();
  EXPECT_EQ(session->read_text().text, "kept");
  EXPECT_EQ(entry_for(*vault, "key:" + digest)->read_secret().status, VaultStatus::missing);
  // Removal right after preparing must still find and delete the entry.
  EXPECT_EQ(session->remove().status, VaultStatus::found);
  EXPECT_EQ(session->read_text().status, VaultStatus::missing);
}

// Each backend from vault_backends becomes one instance, named by backend_name.
INSTANTIATE_TEST_SUITE_P(Vaults, VaultContract, ::testing::ValuesIn(vault_backends()), backend_name);

using LockedVault = VaultBackedTest;

TEST_P(LockedVault, ReadsOfALockedVaultFailAndNeverLookMissing) {
  const std::string ns = fresh_namespace();
  // The record and the session are written before locking, so every call below meets a locked
  // vault with data behind it.
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(1))), "ok");
  ASSERT_EQ(refusal(write_session(f.ctx, ns, "signed in")), "ok");
  GetParam().lock(*vault);

  // The key read reports failed, never missing, so a locked vault cannot pass for a namespace
  // without a key.
  EXPECT_EQ(open_vault_entry(*vault, "key", ns)->entry->read_secret().status, VaultStatus::failed);
  EXPECT_EQ(read_session(f.ctx, ns).message(), "Unlock the OS credential vault to sign in.");
  // Store reads and writes share the unlock sentence, while each session command answers with its
  // own.
  EXPECT_EQ(f.read_value(ns), "Unlock the OS credential vault to access Orvanet. Existing files were preserved.");
  EXPECT_EQ(refusal(write_store(f.ctx, ns, record(2))),
            "Unlock the OS credential vault to access Orvanet. Existing files were preserved.");
  EXPECT_EQ(refusal(write_session(f.ctx, ns, "again")), "The session could not be saved in the OS credential vault.");
  EXPECT_EQ(refusal(delete_session(f.ctx, ns)), "The session could not be removed from the OS credential vault.");
}

INSTANTIATE_TEST_SUITE_P(Vaults, LockedVault, ::testing::ValuesIn(vault_backends()), backend_name);

// Vault failures, as the store answers them.

const std::string kUnlock = "Unlock the OS credential vault to access Orvanet. Existing files were preserved.";

using VaultFailures = MemoryVaultTest;

// With no files, the read answers a null value without any vault call, so even a locked vault does
// not refuse it.
TEST_F(VaultFailures, ReadOfANamespaceWithoutFilesDoesNotOpenTheVault) {
  vault.locked = "locked";
  auto read = read_store(f.ctx, fresh_namespace());
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(*read, json::parse(R"({"value":null,"recovered":false})"));
  EXPECT_TRUE(vault.calls.empty());
}

TEST_F(VaultFailures, NewKeyFailuresAreRefusedAndRemoveNothing) {
  const std::string ns = fresh_namespace();
  const std::string account = "key:" + *namespace_digest(ns);
  // The flag sits behind a shared_ptr so the copy stored in vault.fault shares it: read_secret
  // fails only once write_secret has run, that is, on the read-back of a new key.
  auto fail_reads_after_write = [written = std::make_shared<bool>(false)](
                                    const std::string& op, const std::string&) -> std::optional<std::string> {
    if (op == "write_secret") *written = true;
    if (op == "read_secret" && *written) return "gone";
    return std::nullopt;
  };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string expected;
    bool key_left;
  } cases[] = {
      {"locked", [&] { vault.locked = "locked"; }, kUnlock, false},
      {"unavailable", [&] { vault.unavailable = "no service"; }, "The OS credential vault is unavailable.", false},
      {"write fails", [&] { vault.write_fails = "denied"; }, "The encryption key could not be saved in the OS vault.",
       false},
      {"no default collection", [&] { vault.write_fails = orv::platform::kVaultNoDefaultCollection; },
       "The OS credential vault has no default collection.", false},
      {"read-back fails", [&] { vault.fault = fail_reads_after_write; },
       "The saved encryption key could not be verified.", true},
      {"read-back differs", [&] { vault.read_back_differs = true; }, "The saved encryption key did not verify.", true},
  };
  // Every vault fault is cleared before each case, so one arrangement cannot carry into the next.
  for (const auto& c : cases) {
    vault.entries.clear();
    vault.locked.reset();
    vault.unavailable.reset();
    vault.write_fails.reset();
    vault.fault = nullptr;
    vault.read_back_differs = false;
    c.arrange();
    // Only the two read-back cases leave the written key behind, and no case creates the namespace
    // folder.
    EXPECT_EQ(refusal(write_store(f.ctx, ns, record(1))), c.expected) << c.what;
    EXPECT_EQ(vault.entries.count({kVaultService, account}), c.key_left ? 1u : 0u) << c.what;
    EXPECT_FALSE(fs::exists(f.folder(ns))) << c.what;
  }
}

TEST_F(VaultFailures, AFailedKeyReadNeverMakesANewKey) {
  const std::string ns = fresh_namespace();
  // A failing key read must be refused as a locked vault rather than taken as an absent key; the
  // empty entries show that no new key was written.
  vault.fault = [](const std::string& op, const std::string&) -> std::optional<std::string> {
    if (op == "read_secret") return "D-Bus timeout";
    return std::nullopt;
  };
  EXPECT_EQ(refusal(write_store(f.ctx, ns, record(1))), kUnlock);
  EXPECT_TRUE(vault.entries.empty());
}

TEST_F(VaultFailures, SessionCommandsAnswerVaultFailuresWithTheirOwnSentences) {
  const std::string ns = fresh_namespace();
  // A session is saved first, so later writes replace an existing entry and later reads find one.
  ASSERT_EQ(refusal(write_session(f.ctx, ns, "kept")), "ok");

  vault.read_back_differs = true;
  EXPECT_EQ(refusal(write_session(f.ctx, ns, "new")), "The saved session did not verify.");
  vault.read_back_differs = false;

  // With read_text failing, both the write's read-back and a plain session read fail, each with
  // its own sentence.
  vault.fault = [](const std::string& op, const std::string&) -> std::optional<std::string> {
    if (op == "read_text") return "gone";
    return std::nullopt;
  };
  EXPECT_EQ(refusal(write_session(f.ctx, ns, "new")), "The saved session could not be verified.");
  EXPECT_EQ(read_session(f.ctx, ns).message(), "Unlock the OS credential vault to sign in.");
  vault.fault = nullptr;

  vault.write_fails = "denied";
  EXPECT_EQ(refusal(write_session(f.ctx, ns, "newer")), "The session could not be saved in the OS credential vault.");
  vault.write_fails = orv::platform::kVaultNoDefaultCollection;
  EXPECT_EQ(refusal(write_session(f.ctx, ns, "newer")), "The OS credential vault has no default collection.");
  vault.write_fails.reset();

  vault.remove_fails = "denied";
  EXPECT_EQ(refusal(delete_session(f.ctx, ns)), "The session could not be removed from the OS credential vault.");
  vault.remove_fails.reset();

  vault.unavailable = "no service";
  EXPECT_EQ(read_session(f.ctx, ns).message(), "The OS credential vault is unavailable.");
}

TEST_F(VaultFailures, SessionReadBackMissingIsNotVerified) {
  // A vault that accepts the write but keeps nothing.
  const std::string ns = fresh_namespace();
  // Clearing the entries when read_text runs makes the read-back find nothing, which must count as
  // unverified, not as success.
  vault.fault = [this](const std::string& op, const std::string& account) -> std::optional<std::string> {
    if (op == "read_text") vault.entries.clear();  // the hook runs outside the vault's lock
    return std::nullopt;
  };
  EXPECT_EQ(refusal(write_session(f.ctx, ns, "value")), "The saved session could not be verified.");
}

TEST_F(VaultFailures, OversizedSessionTouchesNeitherVaultNorNamespace) {
  // 2049 characters under an empty namespace: the answer is the size refusal, and the vault is
  // never called.
  EXPECT_EQ(refusal(write_session(f.ctx, "", std::string(2049, 's'))),
            "The session is too large for the OS credential vault.");
  EXPECT_TRUE(vault.calls.empty());
}

}  // namespace
}  // namespace orv::store::testing
