/*
 * Workers wait on one queue guarded by mutex_; submit pushes and wakes one, and the destructor
 * sets stopping_, wakes all and joins.
 */
#include "thread_pool.hpp"

namespace orv::host {

ThreadPool::ThreadPool(unsigned workers) {
  // Zero workers would leave tasks queued forever, so at least one runs.
  if (workers == 0) workers = 1;
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
}

void ThreadPool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  cv_.notify_one();
}

void ThreadPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The queue is found empty here only when stopping, so workers leave once it is drained.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // A task that throws must not end the process; its owner answers for it.
    try {
      // Runs outside the lock, so other workers can take tasks meanwhile.
      task();
    } catch (...) {
    }
  }
}

}  // namespace orv::host
