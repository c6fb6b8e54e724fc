// libFuzzer target for the command dispatcher's argument handling, open_website and the URL parser.
//
// The first byte picks the path: even bytes fuzz a link (the URL parser and open_website), odd bytes a call to
// the dispatcher, whose command and window come from the next two bytes and whose arguments are the rest read as
// JSON (or, when that is not JSON, as one text). Checked on every input: a recognised command is answered exactly
// once and an unknown one never; whatever open_website hands to the browser is a public http(s) link in the
// parser's normalised form; the normalised form of any URL reads back as itself.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>

#include "host/app.hpp"
#include "lib/url.hpp"
#include "platform/memory/memory.hpp"
#include "src/commands.hpp"
#include "src/open_website.hpp"

namespace {

using orv::json;

[[noreturn]] void broken(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

struct Harness {
  Harness()
      : root(make_root()), mem(root), platform(mem.platform()), app(platform, config(), orv::host::AppDescription{}) {}
  ~Harness() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  static std::filesystem::path make_root() {
    std::string templ = (std::filesystem::temp_directory_path() / "orvanet-fuzz-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    return templ;
  }
  static orv::host::AppConfig config() {
    orv::host::AppConfig cfg;
    cfg.identity.identifier = "com.orvanet.desktop.fuzz";
    cfg.app_scheme = "orvanet";
    cfg.app_host = "localhost";
    return cfg;
  }

  std::filesystem::path root;
  orv::platform::memory::MemoryPlatform mem;
  orv::platform::Platform platform;
  orv::host::App app;
};

Harness* the_harness = nullptr;

Harness& harness() {
  if (the_harness == nullptr) {
    the_harness = new Harness();  // left alive: tasks of the last run may still hold the app
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(the_harness->root, ec);
    });
  }
  return *the_harness;
}

void check_round_trip(std::string_view input) {
  auto parsed = orv::url::parse(input);
  if (!parsed) return;
  const std::string href = parsed->href();
  auto again = orv::url::parse(href);
  if (!again) broken("normalised form does not parse", href);
  if (again->href() != href) broken("normalised form changes when read again", href + " -> " + again->href());
}

void fuzz_link(const std::string& link) {
  check_round_trip(link);
  auto& browser = harness().mem.browser;
  browser.opened.clear();
  auto answer = orv::commands::open_website(browser, link);
  if (!answer.ok() && answer.message() != "Choose a public http or https website link.")
    broken("odd refusal", answer.message());
  if (answer.ok() != !browser.opened.empty()) broken("answer and browser disagree", link);
  if (browser.opened.empty()) return;
  const std::string& opened = browser.opened.front();
  auto parsed = orv::url::parse(opened);
  if (!parsed || parsed->href() != opened) broken("opened text is not normalised", opened);
  if (parsed->scheme != "http" && parsed->scheme != "https") broken("opened a scheme other than http(s)", opened);
  if (!parsed->username.empty() || !parsed->password.empty() || parsed->port)
    broken("opened credentials or a port", opened);
  if (auto v4 = std::get_if<orv::url::Ipv4>(&*parsed->host); v4 && !orv::commands::is_public_address(*v4))
    broken("opened a private IPv4 address", opened);
  if (auto v6 = std::get_if<orv::url::Ipv6>(&*parsed->host); v6 && !orv::commands::is_public_address(*v6))
    broken("opened a private IPv6 address", opened);
}

void fuzz_call(const std::uint8_t* data, std::size_t size) {
  static const char* const commands[] = {
      "open_website",           "notify_native",
      "secure_store_read",      "secure_store_write",
      "secure_store_clear",     "secure_session_read",
      "secure_session_write",   "secure_session_delete",
      "open_websites",          "",
      "plugin:opener|open_url",
  };
  static const char* const windows[] = {"main", "other", ""};
  constexpr std::size_t kKnown = 8;
  if (size < 2) return;
  const std::size_t which = data[0] % std::size(commands);
  const char* window = windows[data[1] % std::size(windows)];
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  json args = json::parse(rest, nullptr, false);
  if (args.is_discarded()) args = rest;

  auto answers = std::make_shared<std::atomic<int>>(0);
  auto done = std::make_shared<std::promise<void>>();
  orv::host::Reply reply = [answers, done](orv::result<json>) {
    if (answers->fetch_add(1) == 0) done->set_value();
  };
  auto& h = harness();
  h.mem.browser.opened.clear();
  const bool taken = orv::commands::invoke_handler(h.app, commands[which], std::move(args),
                                                   orv::host::CallContext{window, true}, reply);
  if (taken != (which < kKnown)) broken("wrong commands taken", commands[which]);
  if (!taken) {
    if (answers->load() != 0) broken("answered a command it did not take", commands[which]);
    return;
  }
  done->get_future().wait();
  if (answers->load() != 1) broken("answered more than once", commands[which]);
  const auto opened = h.mem.browser.opened;
  for (const auto& link : opened) fuzz_link(link);

  // Keep the store folders from piling up over a long run.
  static unsigned calls = 0;
  if (++calls % 512 == 0) {
    std::error_code ec;
    std::filesystem::remove_all(h.mem.folders.data_home(), ec);
    std::lock_guard lock(h.mem.vault.mutex);
    h.mem.vault.entries.clear();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    fuzz_link(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  else
    fuzz_call(data + 1, size - 1);
  return 0;
}
