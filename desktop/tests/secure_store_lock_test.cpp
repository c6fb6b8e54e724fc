// The caller check, the process-wide store lock and its breaking.
#include <condition_variable>
#include <future>
#include <set>
#include <thread>

#include "secure_store_support.hpp"

namespace orv::store::testing {
namespace {

const std::string kMainOnly = "Secure storage is available only to the main application window.";
const std::string kBusy = "Secure storage is busy.";

// Every command's refusal text (or "ok") for one context.
std::vector<std::string> all_commands(const StoreContext& ctx, const std::string& ns) {
  auto text = [](const auto& r) { return r ? std::string("ok") : r.message(); };
  return {text(read_store(ctx, ns)),   text(write_store(ctx, ns, record(1))), text(clear_store(ctx, ns)),
          text(read_session(ctx, ns)), text(write_session(ctx, ns, "s")),     text(delete_session(ctx, ns))};
}

TEST(RequireMainWindow, AcceptsOnlyTheLabelMain) {
  EXPECT_TRUE(require_main_window("main"));
  for (const char* label : {"", "Main", "main ", "settings", "mainwindow"}) {
    auto r = require_main_window(label);
    ASSERT_FALSE(r) << label;
    EXPECT_EQ(r.message(), kMainOnly);
  }
}

using StoreCallers = MemoryVaultTest;

TEST_F(StoreCallers, EveryCommandRefusesAnotherWindowWithoutTouchingVaultOrFiles) {
  StoreContext other{"settings", vault, f.ctx.app_local_data};
  const std::string ns = fresh_namespace();
  EXPECT_EQ(all_commands(other, ns), std::vector<std::string>(6, kMainOnly));
  EXPECT_TRUE(vault.calls.empty());
  EXPECT_FALSE(fs::exists(f.ctx.app_local_data));
}

// Makes a command fail abnormally, then checks what every later command answers. Exit status 0 when all held.
int break_the_lock_and_probe() {
  platform::memory::MemoryVault vault;
  StoreFixture f(vault);
  const std::string ns = fresh_namespace();
  bool ok = write_store(f.ctx, ns, record(1)).ok() && write_session(f.ctx, ns, "s").ok();
  vault.fault = [](const std::string&, const std::string&) -> std::optional<std::string> { throw std::bad_alloc(); };
  bool escaped = false;
  try {
    (void)write_store(f.ctx, ns, record(2));
  } catch (const std::bad_alloc&) {
    escaped = true;
  }
  vault.fault = nullptr;
  ok = ok && escaped && store_lock().broken();
  ok = ok && all_commands(f.ctx, ns) == std::vector<std::string>(6, kBusy);
  // The window check still comes first: it is made before the lock is taken.
  StoreContext other{"settings", vault, f.ctx.app_local_data};
  ok = ok && all_commands(other, ns) == std::vector<std::string>(6, kMainOnly);
  return ok ? 0 : 1;
}

// A broken lock stays broken for the rest of the process's life, so this runs in a child process.
TEST(StoreLockDeathTest, AnEscapingErrorBreaksTheLockForEveryLaterCommand) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(break_the_lock_and_probe()), ::testing::ExitedWithCode(0), "");
}

using StoreConcurrency = MemoryVaultTest;

TEST_F(StoreConcurrency, CommandsSentTogetherRunOneAfterTheOther) {
  const std::string ns = fresh_namespace();
  ASSERT_TRUE(write_store(f.ctx, ns, record(0)));
  // Every command body reads the key early on. There each one waits a while for another body to arrive; with
  // the lock held across whole bodies none ever does.
  std::mutex m;
  std::condition_variable cv;
  int inside = 0;
  bool overlapped = false;
  vault.fault = [&](const std::string& op, const std::string&) -> std::optional<std::string> {
    if (op != "read_secret") return std::nullopt;
    std::unique_lock lock(m);
    if (++inside > 1) overlapped = true;
    cv.notify_all();
    cv.wait_for(lock, std::chrono::milliseconds(100), [&] { return inside > 1; });
    --inside;
    return std::nullopt;
  };
  const std::string a = record(1), b = record(2);
  std::promise<void> start;
  std::shared_future<void> go = start.get_future().share();
  auto writer = [&](const std::string& value) {
    go.wait();
    return write_store(f.ctx, ns, value).ok();
  };
  auto reader = [&] {
    go.wait();
    return read_store(f.ctx, ns).ok();
  };
  auto wa = std::async(std::launch::async, writer, a);
  auto wb = std::async(std::launch::async, writer, b);
  auto r1 = std::async(std::launch::async, reader);
  auto r2 = std::async(std::launch::async, reader);
  start.set_value();
  EXPECT_TRUE(wa.get());
  EXPECT_TRUE(wb.get());
  EXPECT_TRUE(r1.get());
  EXPECT_TRUE(r2.get());
  EXPECT_FALSE(overlapped);

  // Whichever ran second rotated the other into the backup; neither saw the other's half-done files.
  vault.fault = nullptr;
  const StoreKey key = f.key(ns);
  std::set<std::string> held{*open_sealed_store(key.bytes(), ns, read_file(f.main_file(ns))),
                             *open_sealed_store(key.bytes(), ns, read_file(f.backup_file(ns)))};
  EXPECT_EQ(held, (std::set<std::string>{a, b}));
  EXPECT_EQ(files_in(f.folder(ns)), (std::vector<std::string>{"store.backup.enc", "store.enc"}));
}

}  // namespace
}  // namespace orv::store::testing
