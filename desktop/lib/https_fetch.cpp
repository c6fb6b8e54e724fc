/*
 * Performs one blocking HTTPS GET with libcurl and keeps the body in memory. https_get puts a
 * Transfer on its stack and passes its address to both callbacks. on_data appends chunks and
 * enforces max_bytes. on_progress polls the cancel flag, refuses an announced length over the
 * limit and reports progress. After curl_easy_perform returns, the flags those callbacks set are
 * read before curl's own result code.
 */
#include "https_fetch.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace orv::net {

namespace {

struct Transfer {
  const FetchOptions* options;
  std::vector<std::uint8_t> body;
  std::optional<std::uint64_t> announced;
  bool too_large = false;
  bool aborted = false;
};

// Returning fewer bytes than offered makes curl end with a write error. For example, with a 1 MiB
// limit, 1,048,000 bytes already held and a 1,000-byte chunk arriving, the chunk is refused.
size_t on_data(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->options->max_bytes) {
    t->too_large = true;
    return 0;  // stops the transfer
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

int on_progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->options->cancelled && t->options->cancelled->load()) {
    t->aborted = true;
    return 1;
  }
  // total stays 0 until the length is known, so the size check and announced apply only once the
  // server states a length.
  if (total > 0) {
    if (static_cast<std::uint64_t>(total) > t->options->max_bytes) {
      t->too_large = true;
      return 1;
    }
    t->announced = static_cast<std::uint64_t>(total);
  }
  if (t->options->on_progress && now > 0 && !t->options->on_progress(static_cast<std::uint64_t>(now), t->announced)) {
    t->aborted = true;
    return 1;
  }
  return 0;
}

struct CurlFree {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

result<FetchAnswer> https_get(const std::string& url, const FetchOptions& options) {
  static std::once_flag init;
  // curl_global_init is not thread-safe, so call_once runs it a single time for all callers.
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
  if (!curl) return fail("The update server could not be reached.");
  Transfer t{&options, {}, {}, false, false};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Restricting both the request and every redirect to https makes an http address fail with
  // CURLE_UNSUPPORTED_PROTOCOL.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options.ca_file.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connect_timeout.count()));
  if (options.total_timeout.count() > 0)
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(options.total_timeout.count()));
  // The transfer fails once fewer than 1024 bytes per second arrive for stall_timeout seconds.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1024L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stall_timeout.count()));
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
  if (!options.user_agent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, options.user_agent.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  // The progress callback only runs with NOPROGRESS off.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

  const CURLcode rc = curl_easy_perform(c);
  // Callback flags are checked first, because a stop from either callback surfaces only as a
  // generic write or abort code.
  if (t.too_large || rc == CURLE_FILESIZE_EXCEEDED) return fail("The update server sent more than expected.");
  if (t.aborted) return fail("The download was stopped.");
  if (rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CACERT_BADFILE || rc == CURLE_SSL_CONNECT_ERROR)
    return fail("The update server's identity could not be verified.");
  if (rc == CURLE_UNSUPPORTED_PROTOCOL) return fail("The update address is not a secure address.");
  if (rc != CURLE_OK) return fail("The update server could not be reached.");
  FetchAnswer answer;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.body = std::move(t.body);
  return answer;
}

}  // namespace orv::net
