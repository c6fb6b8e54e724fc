// The vault's call gate: one call at a time, each answered within its bound, and no call queued behind one that
// is past its bound (a locked keyring's unanswered prompt).
#include "platform/linux/call_gate.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace orv::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kWait = 300ms;

// A call that answers only when the test lets it, as one waiting on an unlock prompt does.
struct HeldCall {
  std::promise<void> release;
  std::shared_future<void> released{release.get_future().share()};
  std::promise<void> entered;
  std::function<std::string()> call() {
    auto gate = released;
    auto in = std::make_shared<std::promise<void>>(std::move(entered));
    return [gate, in] {
      in->set_value();
      gate.wait();
      return std::string("answered");
    };
  }
};

struct Timed {
  std::string answer;
  std::chrono::milliseconds took;
};

Timed timed(CallGate& gate, std::function<std::string()> call, std::chrono::milliseconds wait = kWait) {
  const auto start = Clock::now();
  std::string answer = gate.run<std::string>(wait, std::move(call), "too long");
  return {answer, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)};
}

// Starts a held call on a thread of its own and answers once it is running.
std::future<Timed> start_held(CallGate& gate, HeldCall& held, std::chrono::milliseconds wait) {
  auto entered = held.entered.get_future();
  auto running = std::async(std::launch::async, [&gate, call = held.call(), wait] { return timed(gate, call, wait); });
  entered.wait();
  return running;
}

std::function<std::string()> quick(std::string answer) {
  return [answer] { return answer; };
}

TEST(CallGate, AnswersACallThatFinishesInTime) {
  auto gate = std::make_shared<CallGate>();
  EXPECT_EQ(timed(*gate, quick("value")).answer, "value");
  EXPECT_EQ(timed(*gate, quick("again")).answer, "again");
}

TEST(CallGate, ACallPastItsBoundFailsAtTheBoundAndLaterCallsFailAtOnceUntilItFinishes) {
  auto gate = std::make_shared<CallGate>();
  HeldCall held;
  Timed first = timed(*gate, held.call());
  EXPECT_EQ(first.answer, "too long");
  EXPECT_GE(first.took, kWait);

  // Later calls, one after another or several at once, do not run and do not wait.
  std::atomic<int> ran = 0;
  std::vector<std::future<Timed>> later;
  for (int i = 0; i < 4; ++i)
    later.push_back(std::async(std::launch::async, [&] {
      return timed(*gate, [&] {
        ++ran;
        return std::string("ran");
      });
    }));
  for (auto& f : later) {
    Timed t = f.get();
    EXPECT_EQ(t.answer, "too long");
    EXPECT_LT(t.took, kWait / 2);
  }
  EXPECT_EQ(ran, 0);

  // Once the person answers the prompt, the next call goes through.
  held.release.set_value();
  const auto deadline = Clock::now() + 5s;
  std::string answer;
  while ((answer = timed(*gate, quick("after")).answer) != "after" && Clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(answer, "after");
}

TEST(CallGate, OnceWhatTheCallPastItsBoundWaitsForIsThereAnotherWayLaterCallsRunBesideIt) {
  std::atomic<bool> open = false;
  auto gate = std::make_shared<CallGate>([&] { return open.load(); });
  HeldCall held;
  EXPECT_EQ(timed(*gate, held.call()).answer, "too long");

  // Still locked: refused at once, and the call itself never runs.
  std::atomic<int> ran = 0;
  auto counted = [&] {
    ++ran;
    return std::string("ran");
  };
  Timed locked = timed(*gate, counted);
  EXPECT_EQ(locked.answer, "too long");
  EXPECT_LT(locked.took, kWait / 2);
  EXPECT_EQ(ran, 0);

  // Unlocked by another route while the first call still waits: the next calls go through, one after another.
  open = true;
  EXPECT_EQ(timed(*gate, counted).answer, "ran");
  EXPECT_EQ(timed(*gate, quick("again")).answer, "again");
  EXPECT_EQ(ran, 1);

  // Beside the waiting call there is room for one: a second one beside it is not queued behind the first.
  HeldCall beside;
  EXPECT_EQ(timed(*gate, beside.call()).answer, "too long");
  Timed behind = timed(*gate, quick("behind"));
  EXPECT_EQ(behind.answer, "too long");
  EXPECT_LT(behind.took, kWait / 2);
  beside.release.set_value();
  held.release.set_value();
  const auto deadline = Clock::now() + 5s;
  std::string answer;
  while ((answer = timed(*gate, quick("after")).answer) != "after" && Clock::now() < deadline)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(answer, "after");
}

TEST(CallGate, ACallWaitsForOneStillWithinItsBoundAndFailsAtOnceWhenThatOnePassesIt) {
  auto gate = std::make_shared<CallGate>();
  HeldCall held;
  auto first = start_held(*gate, held, 400ms);

  // Sent while the first is in its bound: it waits, and is answered when the first passes its bound, not at its own.
  Timed second = timed(*gate, quick("second"), 10s);
  Timed done = first.get();
  EXPECT_EQ(done.answer, "too long");
  EXPECT_EQ(second.answer, "too long");
  EXPECT_LT(second.took, 1s);
  held.release.set_value();
}

TEST(CallGate, ACallThatFinishesWhileAnotherWaitsLetsItRun) {
  auto gate = std::make_shared<CallGate>();
  HeldCall held;
  auto first = start_held(*gate, held, 5s);
  auto second = std::async(std::launch::async, [&] { return timed(*gate, quick("second"), 5s); });
  std::this_thread::sleep_for(50ms);
  held.release.set_value();
  EXPECT_EQ(first.get().answer, "answered");
  EXPECT_EQ(second.get().answer, "second");
}

TEST(CallGate, UnboundedWorkHoldsTheGateAndIsSkippedWhileTheGateIsHeld) {
  auto gate = std::make_shared<CallGate>();
  std::promise<void> go;
  std::promise<void> in;
  auto inside = in.get_future();
  auto opened = std::async(std::launch::async, [&] {
    return gate->run_unbounded([&, wait = go.get_future().share()] {
      in.set_value();
      wait.wait();
    });
  });
  inside.wait();
  EXPECT_FALSE(gate->run_unbounded([] {}));
  auto call = std::async(std::launch::async, [&] { return timed(*gate, quick("after"), 5s); });
  std::this_thread::sleep_for(50ms);
  go.set_value();
  EXPECT_TRUE(opened.get());
  EXPECT_EQ(call.get().answer, "after");
}

}  // namespace
}  // namespace orv::platform
