// A long reply kept aside and fetched once through the app scheme: who may take it, and when it is gone.
#include <gio/gio.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "host/app.hpp"
#include "host/bridge.hpp"
#include "host/reply_stash.hpp"
#include "platform/memory/memory.hpp"
#include "test_support.hpp"

namespace orv::host {
// Declared here so that config() below can start from the app's base context and change only its
// assets.
AppConfig base_context();
}

namespace {

using namespace orv;
using host::ReplyStash;
using platform::memory::MemoryWindow;
namespace fsys = std::filesystem;

// A record-like text the envelope would have to escape.
std::string long_record() {
  // The raw string holds an escaped quote and newline plus non-ASCII letters and an emoji. Each
  // pass doubles it, so a record starting below kReplyTailMinBytes ends at least that long and
  // under twice it.
  std::string record = R"({"items":["a\"b\nc","ÅÄÖ 東京 🚀"]})"
                       "\n";
  while (record.size() < host::kReplyTailMinBytes) record += record;
  return record;
}

TEST(ReplyStash, AKeptTextIsTakenOnceByItsWindowsOwnPageBeforeItExpires) {
  struct Case {
    const char* what;
    std::string window;
    bool app_page;
    std::chrono::milliseconds later;
    bool taken;
  };
  // The two expiry rows fix the boundary: at kLifetime minus one millisecond the text is still
  // taken, and at exactly kLifetime it is gone. The last two rows change only the window label or
  // whether the asking page is the app's own.
  const Case cases[] = {
      {"its window's own page", "main", true, {}, true},
      {"just before it expires", "main", true, ReplyStash::kLifetime - std::chrono::milliseconds(1), true},
      {"once it has expired", "main", true, ReplyStash::kLifetime, false},
      {"another window", "second", true, {}, false},
      {"a remote page in the same view", "main", false, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto now = ReplyStash::Clock::time_point(std::chrono::hours(1));
    ReplyStash stash([&] { return now; });
    std::string text = "the record";
    auto token = stash.keep("main", std::move(text));
    ASSERT_TRUE(token);
    now += c.later;
    auto taken = stash.take(*token, c.window, c.app_page);
    EXPECT_EQ(taken, c.taken ? std::optional<std::string>("the record") : std::nullopt);
    // Whoever asked, the token is spent.
    EXPECT_EQ(stash.take(*token, "main", true), std::nullopt);
    // The refused rows also leave the stash empty, so a failed take removes the entry rather than
    // saving it for a rightful page.
    EXPECT_EQ(stash.size(), 0u);
  }
}

TEST(ReplyStash, TokensAreFreshAndUnknownOnesTakeNothing) {
  ReplyStash stash;
  std::set<std::string> tokens;
  for (int i = 0; i < 64; ++i) {
    auto token = stash.keep("main", std::to_string(i));
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 32u) << "128 bits";
    EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos) << *token;
    tokens.insert(*token);
  }
  EXPECT_EQ(tokens.size(), 64u);
  const std::string first = *tokens.begin();
  // Near misses are all refused: empty, a 31-character prefix, a 33-character extension and 32
  // non-hex letters. So lookup matches the whole token and nothing shorter or longer.
  for (const std::string& unknown : {std::string(), first.substr(0, 31), first + "0", std::string(32, 'z')})
    EXPECT_EQ(stash.take(unknown, "main", true), std::nullopt) << unknown;
  EXPECT_EQ(stash.size(), 64u) << "a wrong token spends no other";
}

TEST(ReplyStash, AWindowsTextsGoWithItAndExpiredOnesAreSwept) {
  auto now = ReplyStash::Clock::time_point(std::chrono::hours(1));
  ReplyStash stash([&] { return now; });
  auto a = stash.keep("main", std::string("a"));
  auto b = stash.keep("main", std::string("b"));
  auto c = stash.keep("second", std::string("c"));
  ASSERT_TRUE(a && b && c);
  stash.drop_window("main");
  EXPECT_EQ(stash.take(*a, "main", true), std::nullopt);
  EXPECT_EQ(stash.size(), 1u);
  now += std::chrono::seconds(1);
  auto d = stash.keep("second", std::string("d"));
  // Timeline: c is kept at T, d at T+1s, and the sweep runs at T+kLifetime. c has reached its
  // lifetime and goes, while d is one second short and stays.
  now += ReplyStash::kLifetime - std::chrono::seconds(1);
  stash.sweep();
  EXPECT_EQ(stash.take(*c, "second", true), std::nullopt) << "swept at its time";
  EXPECT_EQ(stash.take(*d, "second", true), std::optional<std::string>("d"));
}

TEST(Bridge, ALongMemberIsKeptAsideAndTheEnvelopeNamesItsToken) {
  const std::string record = long_record();
  const json answer = {{"value", record}, {"recovered", true}};
  std::string kept;
  int asked = 0;
  // keep(accept) builds a keeper that counts each call in asked. When accepting, it moves the text
  // into kept and returns a fixed 32-hex token; otherwise it returns nullopt.
  auto keep = [&](bool accept) -> host::KeepText {
    return [&, accept](std::string&& text) -> std::optional<std::string> {
      ++asked;
      if (!accept) return std::nullopt;
      kept = std::move(text);
      return "0123456789abcdef0123456789abcdef";
    };
  };
  const std::string reply = host::reply_envelope(result<json>(answer), keep(true));
  EXPECT_EQ(json::parse(reply), (json{{"ok", true},
                                      {"fetch", "value"},
                                      {"token", "0123456789abcdef0123456789abcdef"},
                                      {"value", {{"value", nullptr}, {"recovered", true}}}}));
  EXPECT_TRUE(kept == record) << "the member's text, byte for byte";
  // Nothing kept: the text follows the envelope, as without a keeper; short texts and refusals are never offered.
  EXPECT_EQ(host::reply_envelope(result<json>(answer), keep(false)), host::reply_envelope(result<json>(answer)));
  // asked is 2 after one accepted and one refused offer. The checks below leave it at 2, so
  // neither a short value nor an error reaches the keeper.
  EXPECT_EQ(asked, 2);
  const json short_answer = {{"value", "short"}, {"recovered", false}};
  EXPECT_EQ(host::reply_envelope(result<json>(short_answer), keep(true)),
            R"({"ok":true,"value":{"recovered":false,"value":"short"}})");
  EXPECT_EQ(host::reply_envelope(result<json>(fail("No.")), keep(true)), R"({"error":"No.","ok":false})");
  EXPECT_EQ(asked, 2);
}

// A record of megabytes, as a large workspace's is.
std::string huge_record() {
  std::string record = long_record();
  while (record.size() < (3u << 20)) record += std::to_string(record.size()) + record.substr(0, 70000);
  return record;
}

std::string gunzip(const std::string& gz) {
  // Decodes gzip through GIO. The memory stream reads gz in place without copying, so gz must
  // outlive the stream, and the converter stream feeds it through the zlib decompressor.
  GZlibDecompressor* d = g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP);
  GInputStream* mem = g_memory_input_stream_new_from_data(gz.data(), static_cast<gssize>(gz.size()), nullptr);
  GInputStream* in = g_converter_input_stream_new(mem, G_CONVERTER(d));
  // The converter stream holds its own reference to the decompressor, so this one can be released
  // here.
  g_object_unref(d);
  std::string out;
  char buf[1 << 16];
  for (gssize n; (n = g_input_stream_read(in, buf, sizeof buf, nullptr, nullptr)) > 0;)
    out.append(buf, static_cast<size_t>(n));
  g_object_unref(in);
  g_object_unref(mem);
  return out;
}

class ReplyScheme : public ::testing::Test {
 protected:
  // Members initialize in declaration order (root, mem, app), matching this list. mem is built
  // over root and app over mem's platform, so reordering the fields would hand them unbuilt
  // objects. The main window is looked up by label after start.
  ReplyScheme() : root(orv::testing::make_temp_root("reply")), mem(root), app(mem.platform(), config(), describe()) {
    EXPECT_TRUE(app.build().ok());
    EXPECT_TRUE(app.start().ok());
    main = mem.windows.find("main");
  }
  ~ReplyScheme() override { fsys::remove_all(root); }
  // The served document may be empty here.
  static host::AppConfig config() {
    host::AppConfig cfg = host::base_context();
    cfg.assets = {{"index.html", "text/html; charset=utf-8", nullptr, 0, 0}};
    return cfg;
  }
  static host::AppDescription describe() {
    host::AppDescription desc;
    // Answers huge_read and long_read with a record too long to inline, and returns false for any
    // other command, leaving it unhandled.
    desc.command_handler = [](host::App&, const std::string& command, const json&, const host::CallContext&,
                              host::Reply& reply) {
      if (command == "huge_read") {
        reply(json{{"value", huge_record()}, {"recovered", false}});
        return true;
      }
      if (command != "long_read") return false;
      reply(json{{"value", long_record()}, {"recovered", false}});
      return true;
    };
    return desc;
  }
  // Reads the long text as the page does; gives the token the reply named.
  std::string read_long() {
    // The app page is set as the window's address first, because kept texts go only to the app's
    // own page. The loop then drains the default main context without blocking, so the reply
    // callback has run before parsing.
    main->set_uri(kPage);
    std::string reply;
    main->post_from_page(R"({"cmd":"long_read","args":{}})", [&](std::string r) { reply = std::move(r); });
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    const json env = json::parse(reply);
    EXPECT_EQ(env["fetch"], "value");
    EXPECT_EQ(env["value"], (json{{"value", nullptr}, {"recovered", false}}));
    return env["token"].get<std::string>();
  }
  static constexpr const char* kPage = "orvanet-app://localhost/index.html";
  fsys::path root;
  platform::memory::MemoryPlatform mem;
  host::App app;
  MemoryWindow* main = nullptr;
};

TEST_F(ReplyScheme, ThePageThatAskedFetchesTheTextOnceAndThenTheTokenIsNotFound) {
  const std::string token = read_long();
  auto first = mem.windows.fetch("/reply/" + token, *main);
  EXPECT_EQ(first.status, 200);
  EXPECT_TRUE(first.body == long_record());
  EXPECT_EQ(first.mime, "text/plain; charset=utf-8");
  EXPECT_TRUE(first.gzip) << "megabytes cross the web view sooner compressed";
  EXPECT_EQ(first.headers["Cache-Control"], "no-store");
  EXPECT_EQ(mem.windows.fetch("/reply/" + token, *main).status, 404);
  // An empty token, 32 zeros never issued and a path climbing out of /reply/ all answer 404, like
  // the spent token above.
  for (const std::string& path :
       {std::string("/reply/"), "/reply/" + std::string(32, '0'), std::string("/reply/../index.html")})
    EXPECT_EQ(mem.windows.fetch(path, *main).status, 404) << path;
}

TEST_F(ReplyScheme, AReplyOfMegabytesIsCompressedAheadAndServedAsTheGzipOfItsText) {
  main->set_uri(kPage);
  std::string reply;
  main->post_from_page(R"({"cmd":"huge_read","args":{}})", [&](std::string r) { reply = std::move(r); });
  // Compressed on the workers: the answer comes on a later turn of the loop.
  for (int i = 0; i < 2000 && reply.empty(); i++) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (reply.empty()) g_usleep(1000);
  }
  const json env = json::parse(reply);
  EXPECT_EQ(env["fetch"], "value");
  EXPECT_EQ(env["value"], (json{{"value", nullptr}, {"recovered", false}}));
  auto served = mem.windows.fetch("/reply/" + env["token"].get<std::string>(), *main);
  EXPECT_EQ(served.status, 200);
  // The body itself is already gzip (gzipped) and the transport flag gzip is off, so it is not
  // compressed twice; gunzip recovers the exact text.
  EXPECT_TRUE(served.gzipped);
  EXPECT_FALSE(served.gzip) << "not compressed a second time";
  EXPECT_LT(served.body.size(), huge_record().size() / 4);
  EXPECT_TRUE(gunzip(served.body) == huge_record()) << "the text, byte for byte";
  EXPECT_EQ(mem.windows.fetch("/reply/" + env["token"].get<std::string>(), *main).status, 404);
}

TEST_F(ReplyScheme, AnyoneButThePageThatAskedGetsNothingAndTheTextIsGone) {
  host::WindowConfig second_config = app.config().window;
  second_config.label = "second";
  auto second = app.create_window(second_config);
  ASSERT_TRUE(second.ok());
  struct Case {
    const char* what;
    std::function<platform::AssetResponse(const std::string& path)> ask;
  };
  // Each row is a different asker: a remote origin, a host that only starts with localhost,
  // another window, and a fetch with no window at all.
  const Case cases[] = {
      {"a remote page navigated in the same view",
       [&](const std::string& path) {
         main->set_uri("https://example.com/index.html");
         return mem.windows.fetch(path, *main);
       }},
      {"a look-alike address in the same view",
       [&](const std::string& path) {
         main->set_uri("orvanet-app://localhost.example.com/index.html");
         return mem.windows.fetch(path, *main);
       }},
      {"another window of the app",
       [&](const std::string& path) { return mem.windows.fetch(path, *static_cast<MemoryWindow*>(*second)); }},
      {"a web view that is no window", [&](const std::string& path) { return mem.windows.fetch(path); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "/reply/" + read_long();
    auto refused = c.ask(path);
    EXPECT_EQ(refused.status, 404);
    EXPECT_EQ(refused.body.find("ÅÄÖ"), std::string::npos);
    // Restores the app page so that this last fetch fails only because the token is spent, not
    // because of the address.
    main->set_uri(kPage);
    EXPECT_EQ(mem.windows.fetch(path, *main).status, 404) << "a token asked for by anyone is spent";
  }
}

TEST_F(ReplyScheme, AReloadedPageOrAClosedWindowLeavesNothingToFetch) {
  struct Case {
    const char* what;
    std::function<void()> happen;
  };
  // Fetching /index.html stands for a reload, a new document, and destroyed ends the window. Both
  // must drop what was kept for main.
  const Case cases[] = {
      {"the page reloads", [&] { EXPECT_EQ(mem.windows.fetch("/index.html", *main).status, 200); }},
      {"the window goes", [&] { main->fire(platform::WindowEventKind::destroyed); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "/reply/" + read_long();
    c.happen();
    EXPECT_EQ(mem.windows.fetch(path, *main).status, 404);
  }
  // A file the page asks for is no new document and leaves a kept text where it is.
  const std::string path = "/reply/" + read_long();
  EXPECT_EQ(mem.windows.fetch("/assets/missing.js", *main).status, 404);
  EXPECT_EQ(mem.windows.fetch(path, *main).status, 200);
}

}  // namespace
