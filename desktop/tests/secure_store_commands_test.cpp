// The store and session commands, against every vault backend.
#include "secure_store_support.hpp"

namespace orv::store::testing {
namespace {

// Refusal texts shared by several tests below; commands report failures as these exact messages.
const std::string kBoth = "The encrypted store and its backup could not be verified. Both were preserved.";
const std::string kUnlock = "Unlock the OS credential vault to access Orvanet. Existing files were preserved.";

// Folds a result into one string, "ok" or its message, so an EXPECT_EQ failure prints the actual
// refusal.
std::string refusal(const result<void>& r) { return r ? "ok" : r.message(); }

using StoreCommands = VaultBackedTest;

// A read of an unused namespace answers a null value and creates neither the folder nor a key.
TEST_P(StoreCommands, ReadOfANamespaceWithoutFilesAnswersNoRecord) {
  const std::string ns = fresh_namespace();
  auto read = read_store(f.ctx, ns);
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(*read, json::parse(R"({"value":null,"recovered":false})"));
  EXPECT_FALSE(fs::exists(f.folder(ns)));
  EXPECT_FALSE(f.has_key(ns));
}

// Two writes trace the rotation. The first makes the key and store.enc alone; the second moves the
// first's exact bytes to store.backup.enc and puts record 2 in store.enc.
TEST_P(StoreCommands, FirstWriteCreatesKeyAndMainStoreAndSecondRotatesItIntoTheBackup) {
  const std::string ns = fresh_namespace();
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(1))), "ok");
  EXPECT_TRUE(f.has_key(ns));
  EXPECT_EQ(files_in(f.folder(ns)), std::vector<std::string>{"store.enc"});
  const Bytes first = read_file(f.main_file(ns));

  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(2))), "ok");
  EXPECT_EQ(files_in(f.folder(ns)), (std::vector<std::string>{"store.backup.enc", "store.enc"}));
  EXPECT_EQ(read_file(f.backup_file(ns)), first);
  auto read = read_store(f.ctx, ns);
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(*read, json({{"value", record(2)}, {"recovered", false}}));
}

TEST_P(StoreCommands, RefusesARecordOfTheWrongShapeBeforeCreatingAnything) {
  const std::string ns = fresh_namespace();
  // Well-formed JSON with version and the four arrays but nothing more is called incomplete, while
  // "{" fails parsing. Both refusals come before any folder or key exists.
  const std::string no_pending = R"({"version":1,"items":[],"events":[],"people":[],"areas":[]})";
  EXPECT_EQ(refusal(write_store(f.ctx, ns, no_pending)), "The local store is incomplete. Previous data was preserved.");
  EXPECT_EQ(refusal(write_store(f.ctx, ns, "{")), "The local store is not valid JSON.");
  EXPECT_FALSE(fs::exists(f.folder(ns)));
  EXPECT_FALSE(f.has_key(ns));
}

TEST_P(StoreCommands, StoresRecordsWithLoneSurrogateEscapesAsWrittenByTheClient) {
  const std::string ns = fresh_namespace();
  // The value ends in a lone high-surrogate escape. Reading it back equal to text shows the store
  // keeps the client's text as written rather than re-encoding it.
  const std::string text = record(1, R"(,"draft":"half an emoji \ud83d")");
  ASSERT_EQ(refusal(write_store(f.ctx, ns, text)), "ok");
  EXPECT_EQ(f.read_value(ns), text);
}

TEST_P(StoreCommands, PrivacyWriteLeavesMainAndBackupIdenticalAndNoRecoveryCopy) {
  const std::string ns = fresh_namespace();
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(1))), "ok");
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(2))), "ok");
  // With privacyCleanupPending set, main and backup end byte-identical and both open to the
  // retired record. Record 2 no longer survives in the backup, and no recovery copy remains.
  const std::string retired = record(3, R"(,"privacyCleanupPending":true)");
  ASSERT_EQ(refusal(write_store(f.ctx, ns, retired)), "ok");
  EXPECT_EQ(files_in(f.folder(ns)), (std::vector<std::string>{"store.backup.enc", "store.enc"}));
  EXPECT_EQ(read_file(f.main_file(ns)), read_file(f.backup_file(ns)));
  EXPECT_EQ(*open_sealed_store(f.key(ns).bytes(), ns, read_file(f.backup_file(ns))), retired);
}

TEST_P(StoreCommands, WriteWithPrivacyFlagFalseAndNoRecoveryCopyRotatesNormally) {
  const std::string ns = fresh_namespace();
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(1))), "ok");
  const Bytes first = read_file(f.main_file(ns));
  // An explicit false flag behaves like no flag: the old main becomes the backup.
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(2, R"(,"privacyCleanupPending":false)"))), "ok");
  EXPECT_EQ(read_file(f.backup_file(ns)), first);
}

TEST_P(StoreCommands, InterruptedPrivacyWriteIsReadAsRecoveredAndFinishedByTheNextWrite) {
  const std::string ns = fresh_namespace();
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(1))), "ok");
  // As left by a privacy write that died after its first file.
  write_file(f.privacy_file(ns), f.seal(ns, record(2)));
  // A recovery copy on disk wins over store.enc on read and is flagged recovered.
  auto read = read_store(f.ctx, ns);
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(*read, json({{"value", record(2)}, {"recovered", true}}));

  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(3))), "ok");  // no flag: the copy alone asks for privacy mode
  // The leftover copy alone makes this unflagged write a privacy write: main equals backup and the
  // recovery copy is gone.
  EXPECT_EQ(files_in(f.folder(ns)), (std::vector<std::string>{"store.backup.enc", "store.enc"}));
  EXPECT_EQ(read_file(f.main_file(ns)), read_file(f.backup_file(ns)));
  EXPECT_EQ(f.read_value(ns), record(3));
}

TEST_P(StoreCommands, DamagedMainWithSoundBackupIsReadRecoveredAndReplacedByTheNextWrite) {
  const std::string ns = fresh_namespace();
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(1))), "ok");
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(2))), "ok");
  Bytes damaged = read_file(f.main_file(ns));
  // Flipping one bit (0x04) of byte 30 is enough to fail verification of main. The read falls back
  // to the backup's record 1 and reports recovered.
  damaged[30] ^= 0x04;
  write_file(f.main_file(ns), damaged);
  const Bytes backup = read_file(f.backup_file(ns));

  auto read = read_store(f.ctx, ns);
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(*read, json({{"value", record(1)}, {"recovered", true}}));

  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(3))), "ok");
  // The next write leaves the sound backup untouched instead of rotating the damaged main into it,
  // and the following read is no longer recovered.
  EXPECT_EQ(read_file(f.backup_file(ns)), backup);
  read = read_store(f.ctx, ns);
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(*read, json({{"value", record(3)}, {"recovered", false}}));
}

TEST_P(StoreCommands, RefusesToReadOrWriteOverFilesThatDoNotVerify) {
  const std::string ns = fresh_namespace();
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(1))), "ok");
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(2))), "ok");
  struct Case {
    const char* what;
    std::vector<fs::path> damage;
    std::string expected;
  } cases[] = {
      {"main and backup", {f.main_file(ns), f.backup_file(ns)}, kBoth},
      {"recovery copy", {f.privacy_file(ns)}, "The encrypted local store is damaged."},
  };
  for (const auto& c : cases) {
    for (const auto& file : c.damage) write_file(file, std::string("ORVANET0 not a sealed store at all"));
    std::map<std::string, Bytes> before;
    for (const auto& name : files_in(f.folder(ns))) before[name] = read_file(f.folder(ns) / name);
    // Write and read must both refuse with the same message, and the byte snapshots from before
    // and after must match, so a refusal writes nothing.
    EXPECT_EQ(refusal(write_store(f.ctx, ns, record(9))), c.expected) << c.what;
    EXPECT_EQ(f.read_value(ns), c.expected) << c.what;
    std::map<std::string, Bytes> after;
    for (const auto& name : files_in(f.folder(ns))) after[name] = read_file(f.folder(ns) / name);
    EXPECT_EQ(after, before) << c.what;
  }
}

TEST_P(StoreCommands, AWriteRemovesTemporaryFilesLeftByInterruptedWritesAndNothingElse) {
  const std::string ns = fresh_namespace();
  ASSERT_TRUE(write_store(f.ctx, ns, record(1)));
  // Leftover temporaries follow the form of a dot, the file name, 16 hex digits and .tmp;
  // notes.txt is an unrelated file.
  for (const char* left : {".store.enc.0123456789abcdef.tmp", ".store.backup.enc.fedcba9876543210.tmp",
                           ".store.privacy.enc.00000000000000ff.tmp"})
    write_file(f.folder(ns) / left, std::string(4096, 'x'));
  write_file(f.folder(ns) / "notes.txt", std::string("kept"));
  // A read changes nothing in the folder.
  EXPECT_EQ(f.read_value(ns), record(1));
  // store.enc, three temporaries and notes.txt make five, and the read leaves them untouched.
  EXPECT_EQ(files_in(f.folder(ns)).size(), 5u);
  ASSERT_TRUE(write_store(f.ctx, ns, record(2)));
  // The write sweeps only the temporaries and adds the backup.
  EXPECT_EQ(files_in(f.folder(ns)), (std::vector<std::string>{"notes.txt", "store.backup.enc", "store.enc"}));
  EXPECT_EQ(f.read_value(ns), record(2));
}

TEST_P(StoreCommands, FilesWithoutTheirKeyAreRefusedAndNoKeyIsMade) {
  const std::string ns = fresh_namespace();
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(1))), "ok");
  // Removing the key from the vault while store.enc exists must not lead to a fresh key: both read
  // and write refuse with kUnlock.
  ASSERT_EQ(open_vault_entry(*vault, "key", ns)->entry->remove().status, platform::VaultStatus::found);
  EXPECT_EQ(f.read_value(ns), kUnlock);
  EXPECT_EQ(refusal(write_store(f.ctx, ns, record(2))), kUnlock);
  EXPECT_FALSE(f.has_key(ns));
}

TEST_P(StoreCommands, StoredKeyOfTheWrongLengthIsRefused) {
  const std::string ns = fresh_namespace();
  // 16 bytes is not the store key's length. obtain_store_key rejects it, and write_store reports
  // the same message before creating the folder.
  const Bytes short_key(16, 5);
  ASSERT_TRUE(open_vault_entry(*vault, "key", ns)->entry->write_secret(short_key.data(), short_key.size()));
  auto key = obtain_store_key(*vault, ns, false);
  ASSERT_FALSE(key);
  EXPECT_EQ(key.message(), "The stored encryption key is invalid. Existing files were preserved.");
  EXPECT_EQ(refusal(write_store(f.ctx, ns, record(1))), key.message());
  EXPECT_FALSE(fs::exists(f.folder(ns)));
}

TEST_P(StoreCommands, MissingKeyIsMadeOnlyWhenNoStoreFileNeedsIt) {
  const std::string ns = fresh_namespace();
  // The last argument says whether a store file already needs the key. true refuses when no key
  // exists; false makes one, stores it and returns the same bytes next time.
  auto required = obtain_store_key(*vault, ns, true);
  ASSERT_FALSE(required);
  EXPECT_EQ(required.message(), kUnlock);
  EXPECT_FALSE(f.has_key(ns));

  auto made = obtain_store_key(*vault, ns, false);
  ASSERT_TRUE(made) << made.message();
  auto again = obtain_store_key(*vault, ns, false);
  ASSERT_TRUE(again) << again.message();
  EXPECT_TRUE(std::equal(made->bytes().begin(), made->bytes().end(), again->bytes().begin()));
  EXPECT_NE(Bytes(made->bytes().begin(), made->bytes().end()), Bytes(32, 0));
}

TEST_P(StoreCommands, ClearRemovesTheFolderKeepsTheKeyAndTheNextWriteSealsWithIt) {
  const std::string ns = fresh_namespace();
  EXPECT_EQ(refusal(clear_store(f.ctx, ns)), "ok");  // nothing there
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(1))), "ok");
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(2))), "ok");
  write_file(f.folder(ns) / ".store.enc.0123456789abcdef.tmp", Bytes{1});  // left by a crash
  const StoreKey before = f.key(ns);

  // Clear deletes the whole folder, temporaries included, but keeps the vault key, so a read then
  // gives null.
  EXPECT_EQ(refusal(clear_store(f.ctx, ns)), "ok");
  EXPECT_FALSE(fs::exists(f.folder(ns)));
  EXPECT_EQ(f.read_value(ns), "null");

  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(3))), "ok");
  // The next write opens with the key from before the clear. With no prior main, it leaves
  // store.enc alone.
  EXPECT_EQ(*open_sealed_store(before.bytes(), ns, read_file(f.main_file(ns))), record(3));
  EXPECT_EQ(files_in(f.folder(ns)), std::vector<std::string>{"store.enc"});
}

TEST_P(StoreCommands, NamespacesDifferingInCaseAreKeptApart) {
  const std::string lower = fresh_namespace("case-");
  std::string upper = lower;
  upper[upper.size() - 20] = 'C';  // the "c" of "case-"
  ASSERT_NE(lower, upper);
  ASSERT_EQ(refusal(write_store(f.ctx, lower, record(1))), "ok");
  ASSERT_EQ(refusal(write_store(f.ctx, upper, record(2))), "ok");
  ASSERT_EQ(refusal(write_session(f.ctx, lower, "lower session")), "ok");
  // Namespaces differing only in letter case get separate folders, separate keys and separate
  // sessions.
  EXPECT_NE(f.folder(lower), f.folder(upper));
  EXPECT_NE(Bytes(f.key(lower).bytes().begin(), f.key(lower).bytes().end()),
            Bytes(f.key(upper).bytes().begin(), f.key(upper).bytes().end()));
  EXPECT_EQ(f.read_value(lower), record(1));
  EXPECT_EQ(f.read_value(upper), record(2));
  EXPECT_EQ(*read_session(f.ctx, upper), std::nullopt);
}

TEST_P(StoreCommands, ServesANamespaceOf2048BytesAndRefusesLongerOrEmptyOnes) {
  // Pads a fresh namespace with z up to exactly 2048 bytes, the largest accepted. 2049 bytes and
  // the empty string are refused alike by all six commands.
  const std::string longest = fresh_namespace() + std::string(2048 - fresh_namespace().size(), 'z');
  ASSERT_EQ(longest.size(), 2048u);
  EXPECT_EQ(refusal(write_store(f.ctx, longest, record(1))), "ok");
  EXPECT_EQ(f.read_value(longest), record(1));
  EXPECT_EQ(refusal(write_session(f.ctx, longest, "s")), "ok");
  for (const std::string& bad : {longest + "z", std::string()}) {
    EXPECT_EQ(refusal(write_store(f.ctx, bad, record(1))), "Invalid storage namespace.");
    EXPECT_EQ(f.read_value(bad), "Invalid storage namespace.");
    EXPECT_EQ(refusal(clear_store(f.ctx, bad)), "Invalid storage namespace.");
    EXPECT_EQ(refusal(write_session(f.ctx, bad, "s")), "Invalid storage namespace.");
    EXPECT_EQ(read_session(f.ctx, bad).message(), "Invalid storage namespace.");
    EXPECT_EQ(refusal(delete_session(f.ctx, bad)), "Invalid storage namespace.");
  }
}

TEST_P(StoreCommands, SessionIsWrittenVerifiedReadAndDeleted) {
  const std::string ns = fresh_namespace();
  EXPECT_EQ(*read_session(f.ctx, ns), std::nullopt);
  EXPECT_EQ(refusal(delete_session(f.ctx, ns)), "ok");  // nothing there

  const std::string longest(2048, 's');
  // A JSON array, the UTF-8 bytes of café, and 2048 bytes (the session limit) each round-trip
  // exactly.
  for (const std::string& value : {std::string("[{\"token\":\"t1\"}]"), std::string("caf\xC3\xA9"), longest}) {
    ASSERT_EQ(refusal(write_session(f.ctx, ns, value)), "ok");
    EXPECT_EQ(*read_session(f.ctx, ns), value);
  }
  EXPECT_EQ(refusal(delete_session(f.ctx, ns)), "ok");
  EXPECT_EQ(*read_session(f.ctx, ns), std::nullopt);
}

TEST_P(StoreCommands, SessionOver2048BytesIsRefusedWithoutTouchingTheVault) {
  const std::string ns = fresh_namespace();
  ASSERT_EQ(refusal(write_session(f.ctx, ns, "kept")), "ok");
  // 2049 bytes is refused with its own message, and the earlier session stays readable.
  EXPECT_EQ(refusal(write_session(f.ctx, ns, std::string(2049, 's'))),
            "The session is too large for the OS credential vault.");
  EXPECT_EQ(*read_session(f.ctx, ns), "kept");
}

TEST_P(StoreCommands, SessionAndStoreKeyOfTheSameNamespaceStayApart) {
  const std::string ns = fresh_namespace();
  ASSERT_EQ(refusal(write_store(f.ctx, ns, record(1))), "ok");
  const StoreKey key = f.key(ns);
  // Writing and deleting a session leaves the same namespace's store key byte-for-byte unchanged,
  // so the two vault entries are distinct.
  ASSERT_EQ(refusal(write_session(f.ctx, ns, "session text")), "ok");
  ASSERT_EQ(refusal(delete_session(f.ctx, ns)), "ok");
  EXPECT_TRUE(std::equal(key.bytes().begin(), key.bytes().end(), f.key(ns).bytes().begin()));
  EXPECT_EQ(f.read_value(ns), record(1));
}

// Every test above runs once per vault backend, each named by backend_name.
INSTANTIATE_TEST_SUITE_P(Vaults, StoreCommands, ::testing::ValuesIn(vault_backends()), backend_name);

}  // namespace
}  // namespace orv::store::testing
