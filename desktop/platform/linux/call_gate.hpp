// One blocking call at a time, each answered within a bound. A call past its bound is answered as failed and left to
// finish by itself; until it does, every later call fails at once instead of waiting behind it.
//
// Thread affinity: any thread. The calls run on threads of their own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace orv::platform {

class CallGate : public std::enable_shared_from_this<CallGate> {
 public:
  CallGate() = default;
  // `may_pass` asks nothing of a person and answers whether a call can do without what the call past its bound
  // waits for (the keyring was unlocked by another route while its prompt stays open): such a call then runs
  // beside it, one at a time, instead of failing at once.
  explicit CallGate(std::function<bool()> may_pass) : may_pass_(std::move(may_pass)) {}

  // Runs `call` on a thread of its own and waits for it until `wait` has passed; answers `too_long` when the gate
  // is held by a call past its bound, when it is still held at the bound, or when `call` has not answered by then.
  // Nothing is cancelled: the call that is left may still be waiting on something a person must answer.
  template <class T>
  T run(std::chrono::milliseconds wait, std::function<T()> call, T too_long) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::uint64_t serial = 0;
    bool beside = false;
    {
      std::unique_lock lock(mutex_);
      changed_.wait_until(lock, deadline, [&] { return (!busy_ && !beside_) || overdue_; });
      if (busy_ || beside_) {
        if (!overdue_ || beside_ || !may_pass_) return too_long;
        beside = beside_ = true;
      } else {
        busy_ = true;
        serial = ++serial_;
      }
    }
    struct Outcome {
      std::mutex mutex;
      std::condition_variable ready;
      bool done = false;
      std::optional<T> value;  // none: a call beside found the way still closed
    };
    auto outcome = std::make_shared<Outcome>();
    std::thread([self = shared_from_this(), outcome, call = std::move(call), beside] {
      std::optional<T> value;
      if (!beside || self->may_pass_()) value.emplace(call());
      // The gate is free before the answer is out, so a call its caller makes next never finds it still held.
      if (beside)
        self->release_beside();
      else
        self->release();
      {
        std::lock_guard lock(outcome->mutex);
        if (value) outcome->value.emplace(std::move(*value));
        outcome->done = true;
      }
      outcome->ready.notify_all();
    }).detach();
    {
      std::unique_lock lock(outcome->mutex);
      if (outcome->ready.wait_until(lock, deadline, [&] { return outcome->done; })) {
        if (outcome->value) return std::move(*outcome->value);
        return too_long;
      }
    }
    if (!beside) {
      std::lock_guard lock(mutex_);
      if (busy_ && serial_ == serial) overdue_ = true;
    }
    changed_.notify_all();
    return too_long;
  }

  // Holds the gate for work that asks nothing of a person (a connection), so calls wait for it within their bound.
  // Answers false, doing nothing, when the gate is held.
  bool run_unbounded(const std::function<void()>& work) {
    {
      std::lock_guard lock(mutex_);
      if (busy_ || beside_) return false;
      busy_ = true;
      ++serial_;
    }
    work();
    release();
    return true;
  }

 private:
  void release() {
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
      overdue_ = false;
    }
    changed_.notify_all();
  }

  void release_beside() {
    {
      std::lock_guard lock(mutex_);
      beside_ = false;
    }
    changed_.notify_all();
  }

  const std::function<bool()> may_pass_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool busy_ = false;
  bool beside_ = false;       // a call running beside the one past its bound
  bool overdue_ = false;      // the call holding the gate was answered as failed at its bound
  std::uint64_t serial_ = 0;  // the call holding the gate, so a late answer never marks the one after it
};

}  // namespace orv::platform
