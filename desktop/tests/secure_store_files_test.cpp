// Whole-file reads, atomic replacement and the recovery order of a load.
#include <fcntl.h>
#include <unistd.h>

#include "secure_store_support.hpp"
#include "src/secure_store_detail.hpp"

namespace orv::store::testing {
namespace {

const std::string kBoth = "The encrypted store and its backup could not be verified. Both were preserved.";

std::string refusal(const result<void>& r) { return r ? "ok" : r.message(); }

// Extends the file to the given size with ftruncate and writes no bytes, so a file just over
// kMaxSealedFile reads back as zeros and costs no data writes. A failed ASSERT here returns only
// from this helper, not from the calling test.
void make_sparse(const fs::path& path, std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ::close(fd);
}

// A missing file, and a path whose folder is missing, both give a successful result holding no
// bytes rather than a refusal; only a present file yields bytes.
TEST(ReadSealedFile, AnswersTheBytesOrNothingForAMissingFile) {
  TempDir dir;
  write_file(dir.path / "f", Bytes{1, 2, 3});
  EXPECT_EQ(**read_sealed_file(dir.path / "f"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(*read_sealed_file(dir.path / "missing"));
  EXPECT_FALSE(*read_sealed_file(dir.path / "no-folder" / "f"));
}

// The limit is inclusive: a file of exactly kMaxSealedFile bytes is read whole, and one byte more
// is refused by its size before any content is read.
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

// Going through a regular file as if it were a folder fails while the path is inspected, whereas a
// folder passes inspection and fails only on the read, so the two messages tell the stages apart.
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

// Reading a sealed file through in pieces answers as reading it whole then opening it does, for files of sizes
// around the piece boundaries and every kind of damage.
TEST(CheckSealedFile, AnswersAsAWholeReadThenOpeningDoes) {
  TempDir dir;
  const Bytes key(32, 9), other_key(32, 8), short_key(31, 9);
  const std::string ns = "orvanet-workspace-v1:pieces";
  // Maps the whole-read route (read_sealed_file, then decrypt_sealed) to one comparable string:
  // the refusal text, "absent", or "same"/"different" against the expected text. With no expected
  // text, any file that opens counts as "same".
  auto whole = [&](const fs::path& path, std::span<const std::uint8_t> k,
                   std::optional<std::string_view> expected) -> std::string {
    auto bytes = read_sealed_file(path);
    if (!bytes) return bytes.message();
    if (!*bytes) return "absent";
    auto text = detail::decrypt_sealed(k, ns, **bytes);
    if (!text) return text.message();
    return !expected || *text == *expected ? "same" : "different";
  };
  // Maps check_sealed_file's result (refusal, no file, or a match flag) to the same strings as the
  // whole-read route, so both routes can be compared with a single EXPECT_EQ.
  auto pieces = [&](const fs::path& path, std::span<const std::uint8_t> k,
                    std::optional<std::string_view> expected) -> std::string {
    auto same = detail::check_sealed_file(path, k, ns, expected);
    if (!same) return same.message();
    if (!*same) return "absent";
    return **same ? "same" : "different";
  };
  auto compare = [&](const std::string& label, const fs::path& path, std::span<const std::uint8_t> k,
                     std::optional<std::string_view> expected) {
    EXPECT_EQ(pieces(path, k, expected), whole(path, k, expected)) << label;
  };

  // piece is 256 KiB. A sealed file is the text plus 36 bytes, so the sizes put it at and around
  // multiples of piece: piece - 36 seals to exactly piece bytes, and piece - 20 seals to piece +
  // 16, so that only the last 16 bytes cross the boundary.
  const std::size_t piece = std::size_t{256} << 10;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17}, piece - 36, piece - 20,
                           piece - 17, piece - 16, piece, piece + 1, 2 * piece + 5}) {
    std::string text(size, 'a');
    // Cycling through 23 letters makes each byte depend on its position, so a comparison that is
    // shifted or cut short cannot match by accident.
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 23);
    const std::string label = std::to_string(size) + " bytes: ";
    const Bytes sealed = *seal_store(key, ns, text);
    const fs::path path = dir.path / "store.enc";
    write_file(path, sealed);
    compare(label + "intact", path, key, text);
    compare(label + "intact, no text expected", path, key, std::nullopt);
    compare(label + "other text expected", path, key, text + "x");
    if (size > 0) {
      compare(label + "shorter text expected", path, key, std::string_view(text).substr(0, size - 1));
      std::string changed = text;
      changed[size - 1] = '!';
      compare(label + "changed text expected", path, key, changed);
    }
    compare(label + "other key", path, other_key, text);
    compare(label + "short key", path, short_key, text);
    // Agreeing with the whole read is not enough on its own: the streamed check must also accept
    // an intact file holding the expected text.
    EXPECT_EQ(pieces(path, key, text), "same") << label;

    // Offsets 0 and 7 fall in the magic, 8 and 19 are the first and last nonce bytes, 20 is the
    // first ciphertext byte, and size - 17, size - 16 and size - 1 are the last ciphertext byte
    // and the first and last tag bytes.
    for (std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{19}, std::size_t{20},
                           sealed.size() / 2, sealed.size() - 17, sealed.size() - 16, sealed.size() - 1}) {
      Bytes flipped = sealed;
      flipped[at] ^= 0x20;
      write_file(path, flipped);
      compare(label + "byte " + std::to_string(at) + " changed", path, key, text);
    }
    // Cuts: an empty file, a file ending inside the nonce, one byte below the 36-byte minimum, and
    // a file missing only its last tag byte.
    for (std::size_t keep : {std::size_t{0}, std::size_t{19}, std::size_t{35}, sealed.size() - 1}) {
      write_file(path, Bytes(sealed.begin(), sealed.begin() + static_cast<std::ptrdiff_t>(keep)));
      compare(label + "cut to " + std::to_string(keep), path, key, text);
    }
    Bytes longer = sealed;
    longer.push_back(0);
    write_file(path, longer);
    compare(label + "one byte more", path, key, text);
  }

  // Cases that fail before any decryption: no file, a path through a regular file, a folder, and a
  // file over the size limit. Both routes must give the same message for each.
  write_file(dir.path / "plain", Bytes{1});
  fs::create_directories(dir.path / "folder");
  make_sparse(dir.path / "big", kMaxSealedFile + 1);
  for (const char* name : {"missing", "plain/store.enc", "folder", "big"}) compare(name, dir.path / name, key, "x");
}

// A write's read-back takes a file for verified only when it holds exactly the sealed bytes, whatever piece of
// the streamed read a difference falls in.
TEST(FileHolds, OnlyTheExactBytesMatch) {
  TempDir dir;
  const std::size_t piece = std::size_t{256} << 10;
  const fs::path path = dir.path / "store.enc";
  // The sizes put the end of the file on either side of a piece boundary and past two pieces, so a
  // length or content difference is checked in the first, a middle and the last piece.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, piece - 1, piece, piece + 1, 2 * piece + 5}) {
    Bytes bytes(size);
    // i * 31 + 7, truncated to a byte, varies from one position to the next, so shifted data
    // cannot match.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
    const std::string label = std::to_string(size) + " bytes: ";
    write_file(path, bytes);
    EXPECT_TRUE(detail::file_holds(path, bytes)) << label;
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(detail::file_holds(path, longer)) << label << "the file is one byte short";
    write_file(path, longer);
    EXPECT_FALSE(detail::file_holds(path, bytes)) << label << "the file has one byte more";
    // For size 0 every offset is skipped, and for size 1 all three offsets are 0.
    for (std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
      if (at >= size) continue;
      Bytes changed = bytes;
      changed[at] ^= 0x01;
      write_file(path, changed);
      EXPECT_FALSE(detail::file_holds(path, bytes)) << label << "byte " << at << " differs";
    }
  }
  // A missing file or a folder answers false, even against empty expected bytes, so an empty file
  // is the only thing that matches empty bytes.
  EXPECT_FALSE(detail::file_holds(dir.path / "missing", Bytes{}));
  fs::create_directories(dir.path / "folder");
  EXPECT_FALSE(detail::file_holds(dir.path / "folder", Bytes{}));
}

// The first call creates both missing folders and the second replaces the file. Afterwards the
// folder holds only the target, and its mode is owner read and write only.
TEST(ReplaceFileAtomically, CreatesMissingFoldersAndReplacesTheTargetLeavingNoTemporaryFile) {
  TempDir dir;
  const fs::path target = dir.path / "a" / "b" / "store.enc";
  ASSERT_TRUE(replace_file_atomically(target, Bytes{1, 2}));
  ASSERT_TRUE(replace_file_atomically(target, Bytes{3}));
  EXPECT_EQ(read_file(target), Bytes{3});
  EXPECT_EQ(files_in(target.parent_path()), std::vector<std::string>{"store.enc"});
  EXPECT_EQ((fs::status(target).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
}

// Run once with an older backup and once with the backup already hard-linked to the main file.
// Either way the backup must end up holding the main file's bytes while store.enc stays in place.
TEST(RotateIntoBackup, KeepsTheMainFileAsBackupAndLeavesNoTemporaryFile) {
  for (bool backup_is_main : {false, true}) {
    SCOPED_TRACE(backup_is_main ? "backup already the main file" : "older backup");
    TempDir dir;
    write_file(dir.path / "store.enc", Bytes{1, 2});
    // A write killed after the rotation leaves both names on one file.
    if (backup_is_main)
      fs::create_hard_link(dir.path / "store.enc", dir.path / "store.backup.enc");
    else
      write_file(dir.path / "store.backup.enc", Bytes{7});
    ASSERT_TRUE(detail::rotate_into_backup(dir.path));
    EXPECT_EQ(read_file(dir.path / "store.backup.enc"), (Bytes{1, 2}));
    EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"store.backup.enc", "store.enc"}));
  }
}

// Each case fails at a different step: a relative target is refused outright, a parent that runs
// through a regular file cannot be created, and a rename onto a folder that is not empty fails.
// Afterwards the old contents are intact and no temporary file is left behind.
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
  // sound writes a record sealed under the namespace's key. damaged flips a bit in the last byte,
  // which lies in the tag, so the file fails verification. unreadable puts a folder at the path.
  // absent writes nothing.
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
  // Collapses a load into one string: the refusal, "nothing" when there is no record, or the
  // record text with " recovered" appended when the load did not come from the main file.
  std::string load() {
    auto loaded = load_store(f.folder(ns), f.key(ns).bytes(), ns);
    if (!loaded) return loaded.message();
    if (!*loaded) return "nothing";
    return (*loaded)->text + ((*loaded)->recovered ? " recovered" : "");
  }
  // Declared before f because members are built in declaration order, and f is constructed from
  // vault.
  platform::memory::MemoryVault vault;
  StoreFixture f;
  std::string ns = fresh_namespace();
};

// The table fixes the probe order. A sound privacy copy wins over everything. A damaged or
// unreadable privacy copy refuses outright instead of falling back to the main file. A sound main
// file comes next. The backup is used whenever the main file is not sound. A failure of both the
// main file and the backup gives kBoth.
TEST_F(LoadStore, ProbesPrivacyCopyThenMainThenBackup) {
  // Creates the namespace's key up front so that load can fetch it with f.key(ns).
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
    // Each case starts from an empty folder, so no file from an earlier case leaks into it.
    fs::remove_all(f.folder(ns));
    fs::create_directories(f.folder(ns));
    place("store.privacy.enc", c.privacy, 3);
    place("store.enc", c.main, 2);
    place("store.backup.enc", c.backup, 1);
    auto before = files_in(f.folder(ns));
    EXPECT_EQ(load(), c.expected) << "case " << n++;
    // A load never changes the folder, not even when it recovers from the privacy copy or the
    // backup.
    EXPECT_EQ(files_in(f.folder(ns)), before);
  }
}

// A namespace with no folder loads as no record, and the load does not create the folder.
TEST_F(LoadStore, LoadsNothingWithoutAFolder) {
  ASSERT_TRUE(obtain_store_key(vault, ns, false));
  EXPECT_EQ(load(), "nothing");
  EXPECT_FALSE(fs::exists(f.folder(ns)));
}

}  // namespace
}  // namespace orv::store::testing
