// Crash safety: a writer process is killed at random moments; every read afterwards answers the record before
// the interrupted write or the record it was writing, never a refusal.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "secure_store_support.hpp"

extern char** environ;

namespace orv::store::testing {
namespace {

fs::path writer_tool() {
  if (const char* given = std::getenv("ORVANET_STORE_CRASH_WRITER")) return given;
  return fs::read_symlink("/proc/self/exe").parent_path() / "store_crash_writer";
}

// Kills, not power cuts: what a killed writer leaves is in the page cache either way, so a memory-backed folder
// checks the same thing and spares the disk hundreds of rounds of fsync.
struct CrashFolder {
  CrashFolder() {
    std::string templ =
        (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()).string() + "/orvanet-crash-XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = templ;
  }
  ~CrashFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

long long version_of(const std::string& value) { return json::parse(value).at("version").get<long long>(); }

TEST(StoreCrashSafety, EveryKillLeavesThePreviousOrTheNewRecord) {
  const fs::path tool = writer_tool();
  ASSERT_TRUE(fs::exists(tool)) << tool << " is missing (built from tests/tools)";

  platform::memory::MemoryVault vault;
  CrashFolder folder;
  struct {
    StoreContext ctx;
  } f{StoreContext{"main", vault, folder.path / "data" / "com.orvanet.app"}};
  const std::string ns = fresh_namespace("crash-");
  ASSERT_TRUE(write_store(f.ctx, ns, record(1)));
  std::string key_hex;
  auto key = obtain_store_key(vault, ns, /*must_exist=*/true);
  ASSERT_TRUE(key) << key.message();
  for (std::uint8_t b : key->bytes()) {
    static constexpr char digits[] = "0123456789abcdef";
    key_hex += digits[b >> 4];
    key_hex += digits[b & 15];
  }

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  // Each kill lands inside a write (none before the first), so fewer rounds than random timing needed still
  // interrupt many more writes.
  constexpr int kKills = 150;
  long long current = 1;  // what a read answers now
  int took_new = 0;
  for (int kill_no = 0; kill_no < kKills; ++kill_no) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string pad = std::to_string(std::uniform_int_distribution<int>(1 << 10, 1 << 18)(random));
    const std::string first = std::to_string(current + 1);
    std::vector<std::string> args{tool.string(), "loop", f.ctx.app_local_data.string(), ns, key_hex, first, pad};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    // The kill is timed from the writer's first finished write, within about one more write, so it lands inside
    // later writes however slow the machine is.
    const auto spawned = std::chrono::steady_clock::now();
    std::string confirmed;
    char buf[4096];
    while (confirmed.find('\n') == std::string::npos) {
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      confirmed.append(buf, static_cast<std::size_t>(n));
    }
    const auto one_write =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - spawned);
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long long>(0, one_write.count())(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    ASSERT_NE(confirmed.find('\n'), std::string::npos) << "the writer announced no write";

    // Every version the writer confirmed before it died.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) confirmed.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    long long last = current;
    for (std::size_t at = 0, end; (end = confirmed.find('\n', at)) != std::string::npos; at = end + 1)
      last = std::stoll(confirmed.substr(at, end - at));

    auto read = read_store(f.ctx, ns);
    ASSERT_TRUE(read) << "after kill " << kill_no << ": " << read.message();
    ASSERT_FALSE(read->at("value").is_null());
    long long now = version_of(read->at("value").get<std::string>());
    ASSERT_TRUE(now == last || now == last + 1)
        << "after kill " << kill_no << ": read " << now << ", confirmed " << last;
    if (now > current) ++took_new;
    current = now;
  }
  // Every kill came after a finished write, so every read moved on.
  EXPECT_EQ(took_new, kKills);
  // What the killed writes left behind goes with the next write.
  ASSERT_TRUE(write_store(f.ctx, ns, record(current + 1)));
  for (const auto& e : fs::directory_iterator(*store_folder(f.ctx, ns)))
    EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
}

}  // namespace
}  // namespace orv::store::testing
