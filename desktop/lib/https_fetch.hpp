// One HTTPS GET through libcurl, verified against the system's certificate store. Any thread; blocking.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace orv::net {

struct FetchOptions {
  std::size_t max_bytes = 1 << 20;  // a longer body fails the fetch
  std::chrono::seconds connect_timeout{15};
  std::chrono::seconds total_timeout{0};   // 0: none (large downloads); the stall limit still applies
  std::chrono::seconds stall_timeout{60};  // fails when under 1 KiB/s arrives for this long
  std::string user_agent;
  std::string ca_file;  // empty: the system store
  // Called as bytes arrive with the running total and the announced length; returning false aborts.
  std::function<bool(std::uint64_t received, std::optional<std::uint64_t> total)> on_progress;
  const std::atomic<bool>* cancelled = nullptr;
};

struct FetchAnswer {
  long status = 0;
  std::vector<std::uint8_t> body;
};

// Only https addresses are fetched, and redirects are followed (at most five) only to https.
// Fails with one sentence when nothing usable arrived; any HTTP status is an answer.
using Fetcher = std::function<result<FetchAnswer>(const std::string& url, const FetchOptions& options)>;
result<FetchAnswer> https_get(const std::string& url, const FetchOptions& options);

}  // namespace orv::net
