/*
 * Tests the open_website command through a CommandShell on the memory platform, whose browser
 * records each link handed to it. The first test reads a shared table of links, each paired with
 * the normalised form it opens as, or null for a refusal. The others fix the byte limit, the
 * dispatcher's order of checks, a failing browser, the address blocks that is_public_address
 * refuses and the small helpers. A fresh shell for every case keeps browser.opened holding only
 * that case's link.
 */
#include "src/open_website.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "commands_fixture.hpp"

namespace orv::commands {
namespace {

using ::testing::HasSubstr;

constexpr char kRefused[] = "Choose a public http or https website link.";
constexpr char kWrongWindow[] = "Website links are available only in the main application window.";
// These two are markers that are compared against expect to pick a branch below; no message is
// ever compared with them.
constexpr char kArgRejection[] = "<the host's rejection naming `url`>";
constexpr char kUnknown[] = "<the host's rejection naming the command>";

struct LinkCase {
  const char* what;
  std::string url;          // sent as {"url": url} unless `args` is set
  std::string expect;       // "null" when the link opens
  std::string opened = "";  // the text handed to the default handler
  const char* window = "main";
  const char* command = "open_website";
  std::optional<json> args = std::nullopt;
};

// The prefix is 20 bytes, so bytes must be at least 20; link_of_length(2048) is the prefix
// followed by 2,028 letters.
std::string link_of_length(std::size_t bytes) {
  std::string prefix = "https://example.com/";
  return prefix + std::string(bytes - prefix.size(), 'a');
}

// The links table the web client's own copy of this check answers too, so a screen draws as a link only what
// the shell opens.
TEST(OpenWebsite, OpensOnlyPublicWebLinksInTheirNormalisedForm) {
  std::ifstream file(std::string(ORVANET_TEST_DATA) + "/website_links.json");
  ASSERT_TRUE(file.good());
  const json table = json::parse(file);
  // Requires more than 50 rows, so an empty or cut-short table cannot pass.
  ASSERT_GT(table.size(), 50u);
  for (const auto& c : table) {
    SCOPED_TRACE(c.at("what").get<std::string>());
    testing::CommandShell shell;
    auto answer = shell.call("main", "open_website", json{{"url", c.at("url")}});
    if (c.at("opens").is_null()) {
      EXPECT_EQ(testing::answer_text(answer), kRefused);
      EXPECT_TRUE(shell.mem.browser.opened.empty());
    } else {
      EXPECT_EQ(testing::answer_text(answer), "null");
      EXPECT_EQ(shell.mem.browser.opened, std::vector<std::string>{c.at("opens").get<std::string>()});
    }
  }
}

TEST(OpenWebsite, CountsBytesAndTakesItsArgumentsBeforeTheWindowRule) {
  // A two-byte character counts twice: 2,046 bytes of link plus the two UTF-8 bytes of ü make
  // exactly 2,048, which is allowed, and the link opens percent-encoded as %C3%BC. A missing url
  // in another window draws the argument rejection, not the window text, so arguments are checked
  // first.
  const LinkCase cases[] = {
      // length in bytes
      {"2,048 bytes", link_of_length(2048), "null", link_of_length(2048)},
      {"2,049 bytes", link_of_length(2049), kRefused},
      {"2,048 bytes counting a two-byte character", link_of_length(2047).substr(0, 2046) + "\u00FC", "null",
       link_of_length(2047).substr(0, 2046) + "%C3%BC"},
      {"the empty text", "", kRefused},
      // the dispatcher: arguments before the window rule, the rule before the body
      {"no url", "", kArgRejection, "", "main", "open_website", json::object()},
      {"url null", "", kArgRejection, "", "main", "open_website", json{{"url", nullptr}}},
      {"url not a text", "", kArgRejection, "", "main", "open_website", json{{"url", 5}}},
      {"no url from another window", "", kArgRejection, "", "other", "open_website", json::object()},
      {"another window", "https://example.com/", kWrongWindow, "", "other"},
      {"a misspelt command", "https://example.com/", kUnknown, "", "main", "open_websites"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::CommandShell shell;
    const json args = c.args ? *c.args : json{{"url", c.url}};
    auto answer = shell.call(c.window, c.command, args);
    // A rejected argument must name both the argument and the command; an unknown command must
    // name itself and differ from the link refusal.
    if (c.expect == kArgRejection) {
      ASSERT_FALSE(answer.ok());
      EXPECT_THAT(answer.message(), HasSubstr("`url`"));
      EXPECT_THAT(answer.message(), HasSubstr("open_website"));
    } else if (c.expect == kUnknown) {
      ASSERT_FALSE(answer.ok());
      EXPECT_THAT(answer.message(), HasSubstr(c.command));
      EXPECT_NE(answer.message(), kRefused);
    } else {
      EXPECT_EQ(testing::answer_text(answer), c.expect);
    }
    // Every refused case must leave the browser untouched.
    if (c.opened.empty())
      EXPECT_TRUE(shell.mem.browser.opened.empty());
    else
      EXPECT_EQ(shell.mem.browser.opened, std::vector<std::string>{c.opened});
  }
}

TEST(OpenWebsite, ReportsABrowserThatCannotOpen) {
  platform::memory::MemoryBrowser browser;
  browser.fail_with = "xdg-open is missing";
  // The browser's own error text is replaced by one fixed message.
  auto opened = open_website(browser, "https://example.com/");
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.message(), "Could not open the default browser.");
}

struct AddressCase {
  const char* address;
  bool is_public;
};

IpAddress address_of(const std::string& text) {
  // IPv6 is tried first, then IPv4; text that is neither throws, which fails the test instead of
  // counting as refused.
  if (auto v6 = url::parse_ipv6(text)) return *v6;
  auto v4 = url::parse_ipv4(text);
  if (!v4) throw std::invalid_argument(text);
  return *v4;
}

// The edges of every refused block, and their neighbours.
TEST(IsPublicAddress, RefusesWholeBlocks) {
  // Each refused IPv4 block is checked at its first and last address, with a public neighbour on
  // each side. In IPv6 only 2000:: to 3ffe:ffff:: is public here, apart from 2001:: through
  // 2001:ffff:ffff:: and 2002::1. The IPv4-mapped form of a public address is still refused.
  const AddressCase cases[] = {
      {"0.0.0.0", false},
      {"0.255.255.255", false},
      {"1.0.0.0", true},
      {"9.255.255.255", true},
      {"10.0.0.0", false},
      {"10.255.255.255", false},
      {"11.0.0.0", true},
      {"126.255.255.255", true},
      {"127.0.0.0", false},
      {"127.255.255.255", false},
      {"128.0.0.0", true},
      {"223.255.255.255", true},
      {"224.0.0.0", false},
      {"239.1.1.1", false},
      {"255.255.255.255", false},
      {"169.253.255.255", true},
      {"169.254.0.0", false},
      {"169.254.255.255", false},
      {"169.255.0.0", true},
      {"100.63.255.255", true},
      {"100.64.0.0", false},
      {"100.127.255.255", false},
      {"100.128.0.0", true},
      {"172.15.255.255", true},
      {"172.16.0.0", false},
      {"172.31.255.255", false},
      {"172.32.0.0", true},
      {"191.255.255.255", true},
      {"192.0.0.0", false},
      {"192.0.255.255", false},
      {"192.1.0.0", true},
      {"192.2.0.0", false},
      {"192.2.255.255", false},
      {"192.3.0.0", true},
      {"192.87.255.255", true},
      {"192.88.0.0", false},
      {"192.88.255.255", false},
      {"192.89.0.0", true},
      {"192.167.255.255", true},
      {"192.168.0.0", false},
      {"192.168.255.255", false},
      {"192.169.0.0", true},
      {"198.17.255.255", true},
      {"198.18.0.0", false},
      {"198.19.255.255", false},
      {"198.20.0.0", true},
      {"198.50.255.255", true},
      {"198.51.0.0", false},
      {"198.51.255.255", false},
      {"198.52.0.0", true},
      {"202.255.255.255", true},
      {"203.0.0.0", false},
      {"203.0.255.255", false},
      {"203.1.0.0", true},
      {"8.8.8.8", true},
      {"::", false},
      {"::1", false},
      {"::ffff:8.8.8.8", false},
      {"fe80::1", false},
      {"fc00::1", false},
      {"fd12:3456::1", false},
      {"ff02::1", false},
      {"1fff:ffff::", false},
      {"2000::", true},
      {"2001::", false},
      {"2001:db8::1", false},
      {"2001:ffff:ffff::", false},
      {"2002::1", false},
      {"2003::", true},
      {"2a00:1::5", true},
      {"3ffe:ffff::", true},
      {"3fff::", false},
      {"3fff:ffff::1", false},
      {"4000::", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_public_address(address_of(c.address)), c.is_public) << c.address;
}

TEST(OpenWebsiteHelpers, NameTheHostOrRefuse) {
  // A trailing dot still counts as a dot; a single label such as intranet does not.
  EXPECT_TRUE(host_has_dot("a.b"));
  EXPECT_TRUE(host_has_dot("example.com."));
  EXPECT_FALSE(host_has_dot("intranet"));
  EXPECT_EQ(website_link_error().message, kRefused);

  auto web = url::parse("https://[2a00:1::5]:443/");
  ASSERT_TRUE(web.has_value());
  // The host comes back with its brackets and without the port; a mailto link has no host and gets
  // the same refusal text.
  EXPECT_EQ(*require_link_host(*web), "[2a00:1::5]");
  auto mail = url::parse("mailto:ann@example.com");
  ASSERT_TRUE(mail.has_value());
  auto none = require_link_host(*mail);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.message(), kRefused);
}

}  // namespace
}  // namespace orv::commands
