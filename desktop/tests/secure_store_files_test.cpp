// Whole-file reads, atomic replacement and the recovery order of a load.
#include <fcntl.h>
#include <unistd.h>

#include "secure_store_support.hpp"
#include "src/secure_store_detail.hpp"

namespace orv::store::testing {
namespace {

const std::string kBoth = "The encrypted store and its backup could not be verified. Both were preserved.";

std::string refusal(const result<void>& r) { return r ? "ok" : r.message(); }

void make_sparse(const fs::path& path, std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ::close(fd);
}

TEST(ReadSealedFile, AnswersTheBytesOrNothingForAMissingFile) {
  TempDir dir;
  write_file(dir.path / "f", Bytes{1, 2, 3});
  EXPECT_EQ(**read_sealed_file(dir.path / "f"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(*read_sealed_file(dir.path / "missing"));
  EXPECT_FALSE(*read_sealed_file(dir.path / "no-folder" / "f"));
}

TEST(ReadSealedFile, RefusesAFileOverTheLimitBeforeReadingItAndReadsOneAtTheLimit) {
  TempDir dir;
  make_sparse(dir.path / "big", kMaxSealedFile + 1);
  auto big = read_sealed_file(dir.path / "big");
  ASSERT_FALSE(big);
  EXPECT_EQ(big.message(), "The encrypted local store exceeds its size limit.");
  make_sparse(dir.path / "edge", kMaxSealedFile);
  auto edge = read_sealed_file(dir.path / "edge");
  ASSERT_TRUE(edge) << edge.message();
  EXPECT_EQ((*edge)->size(), kMaxSealedFile);
}

TEST(ReadSealedFile, TellsInspectionFailuresFromReadFailures) {
  TempDir dir;
  write_file(dir.path / "plain", Bytes{1});
  fs::create_directories(dir.path / "folder");
  auto through_file = read_sealed_file(dir.path / "plain" / "store.enc");  // a file where a folder should be
  ASSERT_FALSE(through_file);
  EXPECT_EQ(through_file.message(), "The encrypted local store could not be inspected.");
  auto folder = read_sealed_file(dir.path / "folder");
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.message(), "The encrypted local store could not be read.");
}

TEST(ReplaceFileAtomically, CreatesMissingFoldersAndReplacesTheTargetLeavingNoTemporaryFile) {
  TempDir dir;
  const fs::path target = dir.path / "a" / "b" / "store.enc";
  ASSERT_TRUE(replace_file_atomically(target, Bytes{1, 2}));
  ASSERT_TRUE(replace_file_atomically(target, Bytes{3}));
  EXPECT_EQ(read_file(target), Bytes{3});
  EXPECT_EQ(files_in(target.parent_path()), std::vector<std::string>{"store.enc"});
  EXPECT_EQ((fs::status(target).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(RotateIntoBackup, KeepsTheMainFileAsBackupAndLeavesNoTemporaryFile) {
  for (bool backup_is_main : {false, true}) {
    SCOPED_TRACE(backup_is_main ? "backup already the main file" : "older backup");
    TempDir dir;
    write_file(dir.path / "store.enc", Bytes{1, 2});
    // A write killed after the rotation leaves both names on one file.
    if (backup_is_main) fs::create_hard_link(dir.path / "store.enc", dir.path / "store.backup.enc");
    else write_file(dir.path / "store.backup.enc", Bytes{7});
    ASSERT_TRUE(detail::rotate_into_backup(dir.path));
    EXPECT_EQ(read_file(dir.path / "store.backup.enc"), (Bytes{1, 2}));
    EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"store.backup.enc", "store.enc"}));
  }
}

TEST(ReplaceFileAtomically, RefusesWithoutChangingAnything) {
  TempDir dir;
  write_file(dir.path / "file", Bytes{9});
  // The target is a folder holding a file: the move over it fails.
  write_file(dir.path / "target" / "inside", Bytes{1, 2, 3});
  struct Case {
    fs::path target;
    std::string expected;
  } cases[] = {
      {"store.enc", "Invalid storage path."},
      {dir.path / "file" / "sub" / "store.enc", "The secure storage folder could not be created."},
      {dir.path / "target", "The encrypted store could not be replaced. Previous data was preserved."},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(replace_file_atomically(c.target, Bytes{7})), c.expected);
  EXPECT_EQ(read_file(dir.path / "file"), Bytes{9});
  EXPECT_EQ(read_file(dir.path / "target" / "inside"), (Bytes{1, 2, 3}));
  EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"file", "target"}));
}

// One namespace's folder with each of the three files absent, sound (holding a named record) or damaged.
enum class F { absent, sound, damaged, unreadable };

class LoadStore : public ::testing::Test {
 protected:
  LoadStore() : f(vault) {}
  void place(const char* file, F state, long long version) {
    const fs::path path = f.folder(ns) / file;
    if (state == F::sound) write_file(path, f.seal(ns, record(version)));
    if (state == F::damaged) {
      Bytes b = f.seal(ns, record(version));
      b.back() ^= 0x40;
      write_file(path, b);
    }
    if (state == F::unreadable) fs::create_directories(path);  // a folder where the file should be
  }
  std::string load() {
    auto loaded = load_store(f.folder(ns), f.key(ns).bytes(), ns);
    if (!loaded) return loaded.message();
    if (!*loaded) return "nothing";
    return (*loaded)->text + ((*loaded)->recovered ? " recovered" : "");
  }
  platform::memory::MemoryVault vault;
  StoreFixture f;
  std::string ns = fresh_namespace();
};

TEST_F(LoadStore, ProbesPrivacyCopyThenMainThenBackup) {
  ASSERT_TRUE(obtain_store_key(vault, ns, false));
  const std::string P = record(3), M = record(2), B = record(1);
  struct Case {
    F privacy, main, backup;
    std::string expected;
  } cases[] = {
      {F::absent, F::sound, F::sound, M},
      {F::absent, F::sound, F::damaged, M},
      {F::sound, F::sound, F::sound, P + " recovered"},
      {F::sound, F::absent, F::absent, P + " recovered"},
      {F::damaged, F::sound, F::sound, "The encrypted local store did not pass verification."},
      {F::unreadable, F::sound, F::sound, "The encrypted local store could not be read."},
      {F::absent, F::damaged, F::sound, B + " recovered"},
      {F::absent, F::absent, F::sound, B + " recovered"},
      {F::absent, F::unreadable, F::sound, B + " recovered"},
      {F::absent, F::damaged, F::absent, kBoth},
      {F::absent, F::absent, F::damaged, kBoth},
      {F::absent, F::damaged, F::damaged, kBoth},
      {F::absent, F::unreadable, F::absent, kBoth},
      {F::absent, F::absent, F::unreadable, kBoth},
      {F::absent, F::absent, F::absent, "nothing"},
  };
  int n = 0;
  for (const auto& c : cases) {
    fs::remove_all(f.folder(ns));
    fs::create_directories(f.folder(ns));
    place("store.privacy.enc", c.privacy, 3);
    place("store.enc", c.main, 2);
    place("store.backup.enc", c.backup, 1);
    auto before = files_in(f.folder(ns));
    EXPECT_EQ(load(), c.expected) << "case " << n++;
    EXPECT_EQ(files_in(f.folder(ns)), before);
  }
}

TEST_F(LoadStore, LoadsNothingWithoutAFolder) {
  ASSERT_TRUE(obtain_store_key(vault, ns, false));
  EXPECT_EQ(load(), "nothing");
  EXPECT_FALSE(fs::exists(f.folder(ns)));
}

}  // namespace
}  // namespace orv::store::testing
