// The host's own rules: start timing, grant, opener and file-system scopes, the served document's policy, the bridge.
#include <brotli/encode.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/utf8.hpp"
#include "host/app.hpp"
#include "host/assets.hpp"
#include "host/bridge.hpp"
#include "host/grant.hpp"
#include "host/plugins/fs.hpp"
#include "host/plugins/opener.hpp"
#include "lib/url.hpp"
#include "platform/memory/memory.hpp"
#include "src/timing.hpp"
#include "test_support.hpp"

namespace orv::host {
// Declared here so the tests can reach the configuration the host starts from; each call returns
// its own AppConfig by value, so a test may change its copy (as the served-document tests do with
// assets) without touching the next test.
AppConfig base_context();
}

namespace {

using namespace orv;
using namespace std::chrono;
namespace fsys = std::filesystem;

// The flag is on for any non-null value that is valid UTF-8, so its text is never read as true or
// false: "0" and "false" turn it on as well, and only a null pointer or bytes that fail UTF-8
// leave it off.
TEST(StartTiming, MeasurementFlagLooksOnlyAtPresenceAndValidUnicode) {
  EXPECT_FALSE(shell::measurement_flag(nullptr));
  for (const char* on : {"", "0", "false", "1", "yes", "\xc3\xa9"}) EXPECT_TRUE(shell::measurement_flag(on)) << on;
  for (const char* off : {"\xff", "a\xc3", "\xed\xa0\x80", "\xc0\xaf"}) EXPECT_FALSE(shell::measurement_flag(off));
}

// One table is run through four readers: utf8::valid, utf8::for_each, the measurement flag and
// url::parse. A change to any one of them that makes them disagree on a case fails here.
TEST(Utf8, OneRuleForEveryReaderOfText) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ascii text!", true},
      {"caf\xC3\xA9", true},
      {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},
      {"\xED\x9F\xBF", true},
      {"\xC0\x80", false},          // overlong NUL
      {"\xE0\x80\xAF", false},      // overlong slash
      {"\xF0\x80\x80\xAF", false},  // overlong, four bytes
      {"\xED\xA0\x80", false},      // an encoded surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE2\x82", false},          // cut short
      {"\x80", false},
      {"\xFE", false},
      {"\xFF", false},
      {"abcdefgh\xC3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(utf8::valid(c.bytes), c.valid);
    EXPECT_EQ(utf8::for_each(c.bytes, [](char32_t) { return true; }), c.valid);
    // measurement_flag takes a C string, which would stop at a NUL byte, so any case holding one
    // is kept away from it.
    if (c.bytes.find('\0') == std::string::npos) EXPECT_EQ(shell::measurement_flag(c.bytes.c_str()), c.valid);
    // The bytes are appended to a fixed https prefix, so the address parses exactly when its path
    // bytes are valid UTF-8.
    EXPECT_EQ(url::parse("https://example.com/" + c.bytes).has_value(), c.valid);
  }
  std::u32string seen;
  // for_each hands the callback one code point at a time, in order; returning true asks for the
  // next one. Sequences of one, two and four bytes must come out as three code points, not as
  // bytes.
  ASSERT_TRUE(utf8::for_each("a\xC3\xA9\xF0\x9F\x98\x80", [&](char32_t cp) {
    seen += cp;
    return true;
  }));
  EXPECT_EQ(seen, std::u32string(U"a\u00E9\U0001F600"));
}

TEST(StartTiming, MillisecondsAreTruncatedWholeMilliseconds) {
  // The start sits at 100 s on the clock so that a reading one second before it is still a valid
  // time point.
  const auto t0 = shell::Clock::time_point(seconds(100));
  struct Case {
    nanoseconds elapsed;
    std::uint64_t ms;
  } cases[] = {{seconds(2) + nanoseconds(999'999), 2000},
               {microseconds(500), 0},
               {seconds(1) + nanoseconds(999'900'000), 1999},
               {nanoseconds(0), 0}};
  for (const auto& c : cases) EXPECT_EQ(shell::elapsed_ms(t0, t0 + c.elapsed), c.ms);
  // The unsigned result is clamped rather than wrapped, so a clock reading taken before the start
  // cannot turn into a huge count.
  EXPECT_EQ(shell::elapsed_ms(t0, t0 - seconds(1)), 0u) << "a reading before the start counts as zero";
}

TEST(StartTiming, PrintsOneLineWithALoneLineFeed) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // Each call appends one "cold_start_ms=<n>" line, and the two calls must come out in call order.
  shell::print_start_timing(2000, f);
  shell::print_start_timing(0, f);
  // Writing leaves the position at the end of the file, so it is rewound before the text is read
  // back.
  std::rewind(f);
  char buf[64] = {};
  std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "cold_start_ms=2000\ncold_start_ms=0\n");
  shell::print_start_timing(1, nullptr);  // no stream: dropped, nothing fails
}

TEST(StartTiming, BootPhasesArePlainLinesOnlyWithTheFlagFirstRenderAndReadyOnce) {
  // Reads everything written to the temporary file and closes it, so each stream is read exactly
  // once.
  auto read = [](std::FILE* f) {
    std::rewind(f);
    char buf[256] = {};
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    return std::string(buf, n);
  };
  // Checks that every line has the form "boot <name>: 1… ms" and keeps the part before the colon,
  // so the comparison below sees only the phase names and their order.
  auto phase_names = [](const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(line.starts_with("boot ") && line.ends_with(" ms") && line.find(": 1") != std::string::npos) << line;
      names.push_back(line.substr(0, line.find(':')));
    }
    return names;
  };
  using Names = std::vector<std::string>;
  // The start is set one second back, so every reading falls between 1000 and 1999 ms as long as
  // the test finishes within a second; that is why each line must contain ": 1".
  const auto t0 = shell::Clock::now() - std::chrono::seconds(1);
  // With the flag off, BootPhases writes nothing at all, not even the phases that are always
  // recorded.
  for (bool on : {true, false}) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The arguments are the start time, whether to print, and the stream to print to.
    shell::BootPhases phases(t0, on, f);
    phases.mark("window");
    phases.first_render();
    phases.first_render();  // a second frame is no new phase
    phases.ready();
    phases.ready();  // a reload's "ready" is not a phase of this boot
    std::string text = read(f);
    EXPECT_EQ(phase_names(text), on ? Names({"boot window", "boot first render", "boot ready"}) : Names{});
  }
  // A reload's first frame after "ready" closed the list is not part of this boot either.
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // Calling ready() closes the list, so the first_render() after it writes nothing and only "boot
  // ready" remains.
  shell::BootPhases late(t0, true, f);
  late.ready();
  late.first_render();
  EXPECT_EQ(phase_names(read(f)), Names({"boot ready"}));
  shell::BootPhases(t0, true, nullptr).mark("window");  // no stream: dropped, nothing fails
}

TEST(Grant, HoldsTheConfiguredCommandsForTheMainWindowsEmbeddedPageOnly) {
  auto cfg = host::base_context();
  // Exactly what the configuration lists, in its order: nothing added, nothing lost on the way.
  std::ifstream file(std::string(ORVANET_CONFIG_DIR) + "/app.json");
  ASSERT_TRUE(file) << "desktop/config/app.json";
  // ordered_json keeps the plugins in the order the file gives them; plain json would sort the
  // keys, and the order comparison below would then fail against the host's list.
  auto listed = nlohmann::ordered_json::parse(file)["grant"]["commands"];
  std::vector<std::string> want, have;
  // Each pair is flattened to "plugin|command" so one vector comparison checks the contents and
  // the order together.
  for (const auto& [plugin, commands] : listed.items())
    for (const auto& command : commands) want.push_back(plugin + "|" + command.get<std::string>());
  for (const auto& c : cfg.grant.commands) have.push_back(c.plugin + "|" + c.command);
  EXPECT_EQ(have, want);
  struct Case {
    const char* label;
    bool embedded;
    const char* plugin;
    const char* command;
    bool allowed;
  } cases[] = {
      {"main", true, "event", "listen", true},         {"main", true, "window", "set_theme", true},
      {"main", true, "process", "restart", true},      {"main", true, "process", "exit", false},
      {"main", true, "clipboard", "read_text", false}, {"main", true, "fs", "write_file", true},
      {"main", false, "event", "listen", false},       {"other", true, "event", "listen", false},
      {"main", true, "opener", "open_path", false},    {"main", true, "deep-link", "get_current", true},
  };
  // A command is allowed only for the window labelled "main" whose page is embedded, and only if
  // the grant holds it. A different label, a non-embedded page, or a command the grant does not
  // hold (process|exit, clipboard|read_text, opener|open_path) is refused.
  for (const auto& c : cases)
    EXPECT_EQ(host::grant_allows(cfg.grant, c.label, c.embedded, c.plugin, c.command), c.allowed)
        << c.label << " " << c.plugin << "|" << c.command;
}

TEST(OpenerScope, AllowsOnlyTheListedAddresses) {
  // In these cases the shop-host suffix counts only when it is the real host. When it follows a
  // path slash, a query "?", a fragment "#" or a backslash, the host is the text before it. An
  // address that carries user info before "@" is refused even though its host ends in the suffix.
  auto cfg = host::base_context();
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://accounts.google.com/o/oauth2/v2/auth?client_id=x", true},
      {"https://login.microsoftonline.com/common/oauth2/v2.0/authorize?x=1", true},
      {"https://shop.myshopify.com/admin/oauth/authorize?client_id=1", true},
      {"https://evil.com/x.myshopify.com/admin/oauth/authorize", false},
      {"https://user@evil.com.myshopify.com/admin/oauth/authorize", false},
      {"https://evil.com?.myshopify.com/admin/oauth/authorize", false},
      {"https://evil.com#.myshopify.com/admin/oauth/authorize", false},
      {"https://evil.com\\.myshopify.com/admin/oauth/authorize", false},
      {"https://api.orvanet.com/auth/google", true},
      {"https://api.orvanet.com/auth/google?prompt=select_account", true},
      {"https://api.orvanet.com/auth/google/extra", false},
      {"https://api.orvanet.com/auth/microsoft?x=1", true},
      {"https://orvanet.com/pricing", true},
      {"https://app.orvanet.com/legal/terms.html", true},
      {"https://app.orvanet.com/legal/terms.html?x=1", false},
      {"https://app.orvanet.com/legal/privacy.html#top", false},
      {"https://app.orvanet.com/legal/dpa.html", true},
      {"https://slack.com/oauth/v2/authorize?scope=a", true},
      {"http://orvanet.com/pricing", false},
      {"https://example.com/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host::opener_allows(cfg.opener, c.url), c.allowed) << c.url;
}

TEST(OpenerScope, JudgesTheAddressAsTheBrowserReadsItAndOpensThatForm) {
  // opener_target returns the form of the address that would be opened, or nothing when the
  // address is refused. A host with an encoded slash, at sign or space is refused, as is a
  // bracketed host that is not an address, text before the scheme, or a port above 65535. The
  // scheme and host are lowercased, the default port 443 is dropped, and "." path segments are
  // removed before the address is judged and opened.
  auto cfg = host::base_context();
  struct Case {
    const char* url;
    const char* opened;  // nullptr: refused
  } cases[] = {
      // Hosts that only look like a shop: an encoded slash, an encoded at sign, a space, a host that does not parse.
      {"https://evil.com%2f.myshopify.com/admin/oauth/authorize", nullptr},
      {"https://evil.com%2F.myshopify.com/admin/oauth/authorize?x=1", nullptr},
      {"https://evil.com%40.myshopify.com/admin/oauth/authorize", nullptr},
      {"https://evil.com%20.myshopify.com/admin/oauth/authorize", nullptr},
      {"https://[evil.com].myshopify.com/admin/oauth/authorize", nullptr},
      {"https://evil.com\\.myshopify.com/admin/oauth/authorize", nullptr},
      {"not a url https://orvanet.com/x", nullptr},
      {"https://orvanet.com:99999/pricing", nullptr},
      // The same address written differently opens in its one normal form.
      {"https://ORVANET.com/pricing", "https://orvanet.com/pricing"},
      {"HTTPS://orvanet.com:443/pricing", "https://orvanet.com/pricing"},
      {"https://app.orvanet.com/legal/./terms.html", "https://app.orvanet.com/legal/terms.html"},
      {"https://shop.myshopify.com/admin/oauth/authorize?client_id=1",
       "https://shop.myshopify.com/admin/oauth/authorize?client_id=1"},
  };
  for (const auto& c : cases) {
    auto target = host::opener_target(cfg.opener, c.url);
    // value_or("refused") folds both outcomes into one string comparison, so a refusal and an
    // unexpected address both show up in the failure message.
    EXPECT_EQ(target.value_or("refused"), c.opened ? c.opened : "refused") << c.url;
  }
}

// Each test gets a fresh temporary root. The in-memory platform's folders live under that root,
// and scope_folders maps placeholders such as "$APPLOCALDATA" to the folders for the given
// application id.
class FsScope : public ::testing::Test {
 protected:
  void SetUp() override {
    root = orv::testing::make_temp_root("fs");
    mem = std::make_unique<platform::memory::MemoryPlatform>(root);
    bases = host::scope_folders(mem->folders, "com.orvanet.app");
    // The local-data folder and the downloads folder are created on disk before any path inside
    // them is checked.
    fsys::create_directories(bases["$APPLOCALDATA"]);
    fsys::create_directories(bases["$DOWNLOAD"]);
  }
  void TearDown() override { fsys::remove_all(root); }
  // Checking is done in two stages. resolve_scoped_path joins the path to the named base folder;
  // with no base it takes the path as given. It yields nothing for an unknown base or for an
  // absolute path with a base, and only a path it does yield is then checked against the
  // configured file-system scope.
  bool allowed(const std::string& path, std::optional<std::string> base) {
    auto resolved = host::resolve_scoped_path(bases, path, base);
    return resolved && host::fs_scope_allows(cfg.fs, bases, *resolved);
  }
  fsys::path root;
  std::unique_ptr<platform::memory::MemoryPlatform> mem;
  std::map<std::string, fsys::path> bases;
  // The scope patterns under test come from base_context's fs section.
  host::AppConfig cfg = host::base_context();
};

TEST_F(FsScope, AdmitsTheApplicationFoldersAndTheProductDownloadsFolderOnly) {
  EXPECT_TRUE(allowed("", "AppLocalData")) << "the local-data folder itself";
  EXPECT_TRUE(allowed("legacy.json", "AppLocalData"));
  EXPECT_TRUE(allowed("a/b/c.json", "AppLocalData"));
  EXPECT_TRUE(allowed("settings.json", "AppConfig"));
  // AppLocalData admits any depth below it, while AppConfig admits only files directly inside it.
  EXPECT_FALSE(allowed("deep/settings.json", "AppConfig")) << "a single * stays in one folder";
  EXPECT_TRUE(allowed("Orvanet", "Download"));
  EXPECT_TRUE(allowed("Orvanet/file_1-report.pdf", "Download"));
  // In Downloads, only the product's own subfolder and what lies under it are in scope, not the
  // downloads folder itself.
  EXPECT_FALSE(allowed("report.pdf", "Download")) << "Downloads outside the product folder";
  EXPECT_FALSE(allowed("../outside.txt", "AppLocalData"));
  // The ".." segment takes this path back to the downloads folder itself, which is out of scope
  // even though the text starts inside the product folder.
  EXPECT_FALSE(allowed("Orvanet/../report.pdf", "Download"));
  // With no base, an absolute path is judged where it points: inside a scoped folder it passes,
  // and elsewhere under the same temporary root it does not.
  EXPECT_FALSE(allowed((root / "elsewhere").string(), std::nullopt));
  EXPECT_TRUE(allowed((bases["$APPLOCALDATA"] / "x").string(), std::nullopt));
  EXPECT_FALSE(allowed("/etc/passwd", "AppLocalData")) << "an absolute path with a base folder";
  EXPECT_FALSE(allowed("x", "Home")) << "an unknown base folder";
}

TEST_F(FsScope, MatchesLetterCaseExactly) {
  // On a file system that tells case apart these are folders beside the allowed ones, not the same folders.
  auto upper = bases["$APPLOCALDATA"].string();
  // std::toupper is given an unsigned char because passing a negative char value is undefined
  // behaviour.
  for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Uppercasing the whole local-data path yields a different path, so it must fall outside the
  // scope even though it spells the same folder.
  EXPECT_FALSE(host::fs_scope_allows(cfg.fs, bases, fsys::path(upper) / "x.json"));
  EXPECT_FALSE(allowed("orvanet/x.pdf", "Download"));
  EXPECT_FALSE(allowed("ORVANET", "Download"));
  EXPECT_TRUE(allowed("Orvanet/x.pdf", "Download"));
}

// Compresses at quality 5 with the default window. n goes in as the buffer's capacity and comes
// back as the number of bytes written, which is why the vector is trimmed to it. EXPECT_TRUE is
// used rather than ASSERT_TRUE because a gtest assertion can only return from a void function.
std::vector<std::uint8_t> brotli(const std::string& s) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(s.size()) + 16);
  std::size_t n = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, s.size(),
                                    reinterpret_cast<const std::uint8_t*>(s.data()), &n, out.data()));
  out.resize(n);
  return out;
}

TEST(ServedDocument, CarriesThePolicyWithScriptHashesAndAFreshStyleNonce) {
  // The document is stored compressed; serving it inflates it, fills the style placeholder with a
  // nonce from the generator, and builds the Content-Security-Policy from a sha256 hash of each
  // inline script plus the same nonce.
  auto cfg = host::base_context();
  const std::string html =
      "<html><head><script></script><script src=\"/theme-init.js\"></script>"
      "<style nonce=\"__ORVANET_STYLE_NONCE__\">body{}</style></head></html>";
  auto packed = brotli(html);
  auto js = brotli("console.log(1)");
  std::vector<std::uint8_t> damaged = {1, 2, 3, 4};
  // Each asset carries a name, a MIME type, the compressed bytes and their length, and the
  // expected size once inflated; 14 is the length of "console.log(1)". broken.js holds four bytes
  // that are not a valid stream.
  cfg.assets = {{"index.html", "text/html; charset=utf-8", packed.data(), packed.size(), html.size()},
                {"app.js", "text/javascript", js.data(), js.size(), 14},
                {"broken.js", "text/javascript", damaged.data(), damaged.size(), 100}};
  int n = 0;
  // The generator counts its calls, so each served document shows which call gave it its nonce and
  // that it asked exactly once.
  auto nonce = [&] { return "nonce" + std::to_string(++n); };

  auto doc = host::serve_asset(cfg, "/", nonce);
  ASSERT_EQ(doc.status, 200);
  EXPECT_NE(doc.body.find("nonce=\"nonce1\""), std::string::npos);
  EXPECT_EQ(doc.body.find("__ORVANET_STYLE_NONCE__"), std::string::npos);
  const auto& policy = doc.headers.at("Content-Security-Policy");
  // The empty inline script's hash; the external one adds none.
  EXPECT_NE(policy.find("default-src 'self' 'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='; "),
            std::string::npos)
      << policy;
  EXPECT_NE(policy.find("style-src 'self' 'unsafe-inline' 'nonce-nonce1'"), std::string::npos) << policy;
  // A second "sha256" searched from just after the first would mean an extra hash, so exactly one
  // script hash is in the policy.
  EXPECT_EQ(policy.find("sha256", policy.find("sha256") + 1), std::string::npos);

  EXPECT_NE(host::serve_asset(cfg, "/admin/companies", nonce).body.find("nonce2"), std::string::npos)
      << "an app route gets the document, with a new nonce";
  // The query string is dropped before the asset is looked up.
  EXPECT_EQ(host::serve_asset(cfg, "/app.js?v=1", nonce).body, "console.log(1)");
  // Only the document carries the policy; script assets are served without it.
  EXPECT_FALSE(host::serve_asset(cfg, "/app.js", nonce).headers.contains("Content-Security-Policy"));
  EXPECT_EQ(host::serve_asset(cfg, "/missing.js", nonce).status, 404);
  auto broken = host::serve_asset(cfg, "/broken.js", nonce);
  // An asset that cannot be inflated is answered with 500 and a body mentioning damage, not with
  // 404 and not with partial bytes.
  EXPECT_EQ(broken.status, 500);
  EXPECT_NE(broken.body.find("damaged"), std::string::npos);
}

TEST(ServedDocument, AnswersFromTheCacheAsWithoutIt) {
  auto cfg = host::base_context();
  const std::string html = "<html><head><style nonce=\"__ORVANET_STYLE_NONCE__\"></style></head></html>";
  auto packed = brotli(html);
  auto js = brotli("console.log(1)");
  std::vector<std::uint8_t> damaged = {1, 2, 3, 4};
  cfg.assets = {{"index.html", "text/html; charset=utf-8", packed.data(), packed.size(), html.size()},
                {"app.js", "text/javascript", js.data(), js.size(), 14},
                {"broken.js", "text/javascript", damaged.data(), damaged.size(), 100}};
  host::AssetCache cache;
  // warm() fills the cache from the configured assets before the first request.
  cache.warm(cfg);
  // Each path twice: the second answer comes from what the first one kept.
  for (const char* path :
       {"/", "/index.html", "/people", "/app.js", "/app.js", "/broken.js", "/broken.js", "/missing.js"}) {
    for (int pass = 0; pass < 2; ++pass) {
      // A constant nonce makes the plain and cached documents byte-identical, so all four fields
      // of the answers can be compared directly, including the 404 and 500 answers.
      auto same_nonce = [] { return std::string("n"); };
      auto plain = host::serve_asset(cfg, path, same_nonce);
      auto cached = host::serve_asset(cfg, path, same_nonce, &cache);
      EXPECT_EQ(cached.status, plain.status) << path;
      EXPECT_EQ(cached.mime, plain.mime) << path;
      EXPECT_EQ(cached.body, plain.body) << path;
      EXPECT_EQ(cached.headers, plain.headers) << path;
    }
  }
  int n = 0;
  auto counting = [&] { return "nonce" + std::to_string(++n); };
  // The cache must keep the document with its placeholder, not a filled copy, so each cached serve
  // still asks for a new nonce and puts it in both the body and the policy.
  EXPECT_NE(host::serve_asset(cfg, "/", counting, &cache).body.find("nonce1"), std::string::npos);
  auto again = host::serve_asset(cfg, "/", counting, &cache);
  EXPECT_NE(again.body.find("nonce2"), std::string::npos) << "the kept document keeps its placeholder";
  EXPECT_NE(again.headers.at("Content-Security-Policy").find("'nonce-nonce2'"), std::string::npos);
}

TEST(Bridge, TakesTheArgumentThatFollowsTheEnvelopeAsItCame) {
  // The record holds escaped quotes, a line feed and non-ASCII text; only the first line feed of
  // the message separates the envelope from the text.
  const std::string record = "{\"body\":\"a \\\"quote\\\"\\n\"}\n\u00e9";
  // The first line is the envelope. Its "tail" names an args member that must be present and null,
  // and the text after the first line feed is put there as a string exactly as it came, with no
  // JSON unescaping.
  auto call = host::parse_bridge_message(R"({"cmd":"secure_store_write","args":{"namespace":"n","value":null},)"
                                         R"("tail":"value"})"
                                         "\n" +
                                         record);
  ASSERT_TRUE(call.ok()) << call.message();
  EXPECT_EQ(call->command, "secure_store_write");
  EXPECT_EQ(call->args, json({{"namespace", "n"}, {"value", record}}));
  // The text fills only a place the envelope left for it.
  for (const char* envelope :
       {R"({"cmd":"x","args":{"value":null},"tail":"other"})", R"({"cmd":"x","args":{"value":"kept"},"tail":"value"})",
        R"({"cmd":"x","tail":"value"})"})
    EXPECT_FALSE(host::parse_bridge_message(std::string(envelope) + "\nabc").ok()) << envelope;
  // A text that is not UTF-8 is refused as it is inside a whole message.
  EXPECT_FALSE(
      host::parse_bridge_message(std::string(R"({"cmd":"x","args":{"value":null},"tail":"value"})") + "\na\xff\xfe")
          .ok());
  // A first line that names no tail is no envelope of its own: the message is read whole, as before.
  auto spread = host::parse_bridge_message("{\"cmd\":\"x\",\n\"args\":{\"value\":\"v\"}}");
  // With no tail on its first line, the message is parsed whole, so a line feed inside ordinary
  // JSON is allowed.
  ASSERT_TRUE(spread.ok());
  EXPECT_EQ(spread->args["value"], "v");
  // An envelope without a tail followed by more text is parsed whole and fails as bad JSON.
  EXPECT_FALSE(host::parse_bridge_message("{\"cmd\":\"x\",\"args\":{}}\nabc").ok());
  // The depth rule holds for the envelope of a tail as for a whole message.
  const std::string deep = std::string(host::kMaxBridgeDepth + 1, '[') + std::string(host::kMaxBridgeDepth + 1, ']');
  // Any depth beyond kMaxBridgeDepth inside the envelope is refused even though the tail's text
  // would be flat.
  EXPECT_FALSE(host::parse_bridge_message(R"({"cmd":"x","args":{"value":null,"d":)" + deep +
                                          R"(},"tail":"value"})"
                                          "\nabc")
                   .ok());
}

// A PageText that counts how often its text is viewed, so a test can show that parsing never
// touches the text. The counter is mutable because view() is const.
class CountedText final : public platform::PageText {
 public:
  explicit CountedText(std::string text) : text(std::move(text)) {}
  std::string_view view() const override {
    ++reads;
    return text;
  }
  std::string text;
  mutable int reads = 0;
};

TEST(Bridge, LeavesATextBesideTheEnvelopeForTheCommandToTakeAndChecksItThen) {
  const std::string record = "{\"body\":\"a \\\"quote\\\"\\n\"}\n\u00e9";
  auto text = std::make_shared<CountedText>(record);
  auto call = host::parse_bridge_message(
      R"({"cmd":"secure_store_write","args":{"namespace":"n","value":null},"tail":"value"})", text);
  ASSERT_TRUE(call.ok()) << call.message();
  EXPECT_EQ(call->command, "secure_store_write");
  EXPECT_EQ(call->args, json({{"namespace", "n"}, {"value", nullptr}}));
  // No reads yet: the text has not been looked at before the command takes it.
  EXPECT_EQ(text->reads, 0);
  ASSERT_TRUE(host::take_pending(call->args, call->pending).ok());
  EXPECT_EQ(call->args, json({{"namespace", "n"}, {"value", record}}));
  EXPECT_TRUE(host::take_pending(call->args, nullptr).ok()) << "nothing pending changes nothing";

  // Only an envelope on one line that leaves a place for the text comes with one.
  const std::string deep = std::string(host::kMaxBridgeDepth + 1, '[') + std::string(host::kMaxBridgeDepth + 1, ']');
  // With a separate text, every envelope is refused here: one with no tail or the wrong tail, a
  // member already set, no args, a line feed inside the envelope, too much depth, or bad JSON.
  for (const std::string& envelope : std::vector<std::string>{
           R"({"cmd":"x","args":{"value":null}})", R"({"cmd":"x","args":{"value":null},"tail":"other"})",
           R"({"cmd":"x","args":{"value":"kept"},"tail":"value"})", R"({"cmd":"x","tail":"value"})",
           "{\"cmd\":\"x\",\n\"args\":{\"value\":null},\"tail\":\"value\"}",
           R"({"cmd":"x","args":{"value":null,"d":)" + deep + R"(},"tail":"value"})", std::string("{not json")})
    EXPECT_FALSE(host::parse_bridge_message(envelope, std::make_shared<CountedText>("abc")).ok()) << envelope;
  // A tail with no text to fill it is refused as well.
  EXPECT_FALSE(host::parse_bridge_message(R"({"cmd":"x","args":{"value":null},"tail":"value"})", nullptr).ok());

  // A text that is not UTF-8 is refused when taken, as a whole message with it would be.
  auto broken = host::parse_bridge_message(R"({"cmd":"x","args":{"value":null},"tail":"value"})",
                                           std::make_shared<CountedText>("a\xff\xfe"));
  // Parsing succeeds because the text has not been read. The UTF-8 check happens in take_pending,
  // which fails with the shell's fixed message and leaves the member null.
  ASSERT_TRUE(broken.ok());
  auto taken = host::take_pending(broken->args, broken->pending);
  ASSERT_FALSE(taken.ok());
  EXPECT_EQ(taken.message(), "The shell could not read this request.");
  EXPECT_EQ(broken->args["value"], nullptr);
}

TEST(Bridge, RefusesMessagesItCannotReadAndSplitsPluginAddresses) {
  // Refused here are an empty message, a non-object message, a "cmd" that is not a string or is
  // empty, bad JSON, and args that are not an object.
  for (const char* bad : {"", "null", "[]", "{\"cmd\":1}", "{\"cmd\":\"\"}", "{not json"})
    EXPECT_FALSE(host::parse_bridge_message(bad).ok()) << bad;
  EXPECT_FALSE(host::parse_bridge_message(R"({"cmd":"x","args":[1]})").ok());
  auto ok = host::parse_bridge_message(R"({"cmd":"plugin:event|listen","args":{"event":"ready"}})");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->args["event"], "ready");
  // A "plugin:<plugin>|<command>" name splits into its two parts, and a name without the prefix
  // gives nothing.
  auto split = host::split_plugin_command("plugin:deep-link|get_current");
  ASSERT_TRUE(split);
  EXPECT_EQ(split->first, "deep-link");
  EXPECT_EQ(split->second, "get_current");
  EXPECT_FALSE(host::split_plugin_command("open_website"));
  // The keys come out in sorted order, "error" before "ok", as the json library writes an object.
  EXPECT_EQ(host::reply_envelope(result<json>(fail("No."))), R"({"error":"No.","ok":false})");
}

TEST(Bridge, ALongTextMemberTravelsUnescapedAfterTheEnvelopeOnlyWhenItCanCrossAsItIs) {
  // A string member of the answer object that is at least kReplyTailMinBytes long, valid UTF-8 and
  // free of NUL bytes is replaced by null in the envelope. The envelope then gains "tail", and the
  // raw text follows after a line feed. Any other text stays escaped inside the envelope.
  const std::size_t n = host::kReplyTailMinBytes;
  // A record-like text: quotes, backslashes, line feeds and non-ASCII that the envelope would escape.
  std::string record = R"({"items":["a\"b\nc","ÅÄÖ 東京"]})"
                       "\n";
  while (record.size() < n) record += record;
  struct Case {
    const char* what;
    std::string text;
    bool tail;
  };
  const std::vector<Case> cases = {
      {"a long record", record, true},
      {"one byte short", std::string(n - 1, 'x'), false},
      {"bad UTF-8", record + "\xC3", false},
      {"a NUL byte", record + std::string(1, '\0'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json answer = {{"value", c.text}, {"recovered", true}};
    const std::string reply = host::reply_envelope(result<json>(answer));
    // Serialized JSON escapes every line feed, so a raw line feed in the reply can only be the
    // split before the tail.
    const auto cut = reply.find('\n');
    if (!c.tail) {
      ASSERT_EQ(cut, std::string::npos) << "the escaped envelope alone";
      const json env = json::parse(reply);
      EXPECT_EQ(env["value"]["recovered"], true);
      EXPECT_TRUE(env["value"]["value"].is_string());
      EXPECT_FALSE(env.contains("tail"));
      continue;
    }
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(json::parse(reply.substr(0, cut)),
              (json{{"ok", true}, {"tail", "value"}, {"value", {{"value", nullptr}, {"recovered", true}}}}));
    EXPECT_TRUE(reply.substr(cut + 1) == c.text) << "the member's text, byte for byte";
  }
  // A long text that is the whole answer, or an error, stays inside the envelope.
  EXPECT_EQ(host::reply_envelope(result<json>(json(record))).find('\n'), std::string::npos);
}

class HostApp : public ::testing::Test {
 protected:
  // The members are built in declaration order, and each needs the one before it: the memory
  // platform lives under root, and the app is built on that platform.
  HostApp() : root(make_root()), mem(root), app(mem.platform(), host::base_context(), {}) {}
  static fsys::path make_root() { return orv::testing::make_temp_root("app"); }
  ~HostApp() override { fsys::remove_all(root); }
  // Sets the main window's address, posts the message as if the page had sent it, then runs the
  // GLib main context until nothing is left to dispatch, so the reply callback has run before the
  // reply is returned. The main window exists only after build() and start().
  std::string post(const std::string& message, const std::string& uri = "orvanet-app://localhost/index.html") {
    auto* w = mem.windows.find("main");
    w->set_uri(uri);
    std::string reply;
    w->post_from_page(message, [&](std::string r) { reply = std::move(r); });
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    return reply;
  }
  fsys::path root;
  platform::memory::MemoryPlatform mem;
  host::App app;
};

TEST_F(HostApp, PageEventsReachShellListenersAndListeningPages) {
  ASSERT_TRUE(app.build().ok());
  ASSERT_TRUE(app.start().ok());
  int readies = 0;
  app.listen("ready", [&](const json&) { ++readies; });
  // A page's emit reaches a listener the shell registered through listen(), and the page gets the
  // reply envelope with a null value.
  EXPECT_EQ(post(R"({"cmd":"plugin:event|emit","args":{"event":"ready","payload":null}})"),
            R"({"ok":true,"value":null})");
  EXPECT_EQ(readies, 1);
  // After the page listens for "open-box", app.emit delivers that event to the window with its
  // payload serialized as JSON text. "not-heard" has no listening page and is not delivered.
  post(R"({"cmd":"plugin:event|listen","args":{"event":"open-box"}})");
  app.emit("open-box", nullptr);
  app.emit("not-heard", 1);
  auto* w = mem.windows.find("main");
  ASSERT_EQ(w->delivered.size(), 1u);
  EXPECT_EQ(w->delivered[0], std::make_pair(std::string("open-box"), std::string("null")));
}

TEST_F(HostApp, RemotePagesAndUnknownCommandsAreRefusedWithAReason) {
  ASSERT_TRUE(app.build().ok());
  ASSERT_TRUE(app.start().ok());
  // A page at a remote address is refused even for a granted command.
  auto remote = json::parse(post(R"({"cmd":"plugin:event|listen","args":{"event":"x"}})", "https://example.com/"));
  EXPECT_FALSE(remote["ok"]);
  auto unknown = json::parse(post(R"({"cmd":"open_websites","args":{}})"));
  EXPECT_FALSE(unknown["ok"]);
  // The refusal names the unknown command; a missing argument is named in the same way below.
  EXPECT_NE(unknown["error"].get<std::string>().find("open_websites"), std::string::npos);
  auto ungranted = json::parse(post(R"({"cmd":"plugin:process|exit","args":{}})"));
  EXPECT_FALSE(ungranted["ok"]);
  auto malformed = json::parse(post("{]"));
  EXPECT_FALSE(malformed["ok"]);
  auto missing = json::parse(post(R"({"cmd":"plugin:event|listen","args":{}})"));
  EXPECT_NE(missing["error"].get<std::string>().find("event"), std::string::npos);
}

TEST_F(HostApp, AMessageNestedTooDeeplyIsRefusedAndTheProgramGoesOn) {
  ASSERT_TRUE(app.build().ok());
  ASSERT_TRUE(app.start().ok());
  auto emit_with = [](const std::string& payload) {
    return R"({"cmd":"plugin:event|emit","args":{"event":"x","payload":)" + payload + "}}";
  };
  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const std::string refused = R"({"error":"This request is nested too deeply for the shell.","ok":false})";
  // The message's own object and its arguments are two levels.
  EXPECT_EQ(post(emit_with(nested(100'000))), refused);
  EXPECT_EQ(post(emit_with(nested(host::kMaxBridgeDepth - 1))), refused);
  EXPECT_EQ(post(emit_with(nested(host::kMaxBridgeDepth - 2))), R"({"ok":true,"value":null})");
  // Brackets inside texts are no nesting, escaped quotes included.
  const std::string text = "\"\\\"" + std::string(100'000, '[') + "\"";
  EXPECT_EQ(post(emit_with(text)), R"({"ok":true,"value":null})");
}

TEST_F(HostApp, TheMainWindowIsCreatedFromTheConfiguration) {
  ASSERT_TRUE(app.build().ok());
  ASSERT_TRUE(app.start().ok());
  auto* w = mem.windows.find("main");
  ASSERT_NE(w, nullptr);
  // These sizes and flags come from base_context's main-window settings.
  EXPECT_EQ(w->spec().width, 1200);
  EXPECT_EQ(w->spec().height, 820);
  EXPECT_EQ(w->spec().min_width, 420);
  EXPECT_EQ(w->spec().min_height, 480);
  EXPECT_TRUE(w->spec().centered);
  EXPECT_FALSE(w->spec().native_file_drop);
  EXPECT_EQ(w->spec().url, "orvanet-app://localhost/index.html");
  EXPECT_FALSE(w->spec().automation) << "automation stays off without the switch";
}

TEST_F(HostApp, TheMainWindowIsHandedTheBridgeForTheEmbeddedClientsDocuments) {
  ASSERT_TRUE(app.build().ok());
  ASSERT_TRUE(app.start().ok());
  auto* w = mem.windows.find("main");
  ASSERT_NE(w, nullptr);
  // The bridge is offered only to documents from the embedded app origin. The page script and the
  // world script must be exactly the host's own scripts.
  EXPECT_EQ(w->spec().bridge_origin, "orvanet-app://localhost");
  EXPECT_EQ(w->spec().bridge_world, host::kBridgeWorld);
  EXPECT_FALSE(w->spec().bridge_page_script.empty());
  EXPECT_EQ(w->spec().bridge_page_script, host::bridge_script());
  EXPECT_FALSE(w->spec().bridge_world_script.empty());
  EXPECT_EQ(w->spec().bridge_world_script, host::bridge_world_script());
}

}  // namespace

namespace {

TEST(HostDispatch, ACommandThatThrowsIsAnsweredOnceAndTheProgramGoesOn) {
  auto root = orv::testing::make_temp_root("throw");
  platform::memory::MemoryPlatform mem(root);
  host::AppDescription desc;
  // The handler throws for "boom" and returns false for any other command.
  desc.command_handler = [](host::App&, const std::string& command, const json&, const host::CallContext&,
                            host::Reply&) -> bool {
    if (command == "boom") throw std::runtime_error("internal");
    return false;
  };
  host::App app(mem.platform(), host::base_context(), std::move(desc));
  int answers = 0;
  std::string message;
  // The context marks the call as coming from the main window's embedded page. The throw must be
  // caught and turned into one failed answer whose message says "unexpected", rather than no
  // answer or two.
  app.dispatch("boom", json::object(), {"main", true}, [&](result<json> r) {
    ++answers;
    if (!r) message = r.message();
  });
  EXPECT_EQ(answers, 1);
  EXPECT_NE(message.find("unexpected"), std::string::npos);
  fsys::remove_all(root);
}

}  // namespace
