// Long reply texts held for the page to fetch once through the app scheme, so megabytes never cross the message
// channel. In memory only; nothing here is ever logged.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace orv::host {

// The path under the app origin a kept text is served at: <origin>/reply/<token>.
inline constexpr std::string_view kReplyPath = "/reply/";

class ReplyStash {
 public:
  using Clock = std::chrono::steady_clock;
  // How long a kept text waits for its fetch; the page asks at once on receiving the reply.
  static constexpr std::chrono::seconds kLifetime{10};

  explicit ReplyStash(std::function<Clock::time_point()> now = Clock::now) : now_(std::move(now)) {}

  // Keeps the text for the window under a fresh random token (128 bits, hex), taking it over; none, and the
  // text left where it was, if no random bytes were had.
  // `gzipped`: the text is kept as its gzip stream, served as it is.
  std::optional<std::string> keep(const std::string& window_label, std::string&& text, bool gzipped = false);
  // The text, once: any request naming a kept token ends it, whoever asks. Only the window it was kept for,
  // showing the app's own page, gets it back, and only before it expires.
  std::optional<std::string> take(std::string_view token, const std::string& window_label, bool app_page,
                                  bool* gzipped = nullptr);
  // A page that reloads or a window that goes takes its kept texts with it.
  void drop_window(const std::string& window_label);
  // Frees the texts whose time is up.
  void sweep();
  std::size_t size() const;

 private:
  struct Kept {
    std::string window_label;
    std::string text;
    Clock::time_point expires;
    bool gzipped = false;
  };
  std::function<Clock::time_point()> now_;
  mutable std::mutex mutex_;
  std::map<std::string, Kept, std::less<>> kept_;
};

}  // namespace orv::host
