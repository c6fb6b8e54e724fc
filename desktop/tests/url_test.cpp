#include "lib/url.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "base/json.hpp"

namespace orv::url {
namespace {

struct Case {
  const char* input;
  const char* href;  // nullptr: refused
  const char* host = "";
};

// The forms open_website and the feed check depend on, with what the URL Standard makes of them.
TEST(Url, ParsesTheSpecialSchemesAsTheStandardSays) {
  const Case cases[] = {
      // scheme and host lower-cased, default ports dropped, an empty path becomes "/"
      {"HTTPS://EXAMPLE.COM:443", "https://example.com/", "example.com"},
      {"http://Example.com:80/A?B#C", "http://example.com/A?B#C", "example.com"},
      {"wss://a.b:443/", "wss://a.b/", "a.b"},
      {"ftp://a.b:21/", "ftp://a.b/", "a.b"},
      {"https://a.b:80/", "https://a.b:80/", "a.b"},
      {"http://a.b:065535/", "http://a.b:65535/", "a.b"},
      {"http://a.b:65536/", nullptr},
      {"http://a.b:8o/", nullptr},
      // user info is percent-encoded; "@" in it is taken from the last one
      {"http://us er:p@ss@a.b/", "http://us%20er:p%40ss@a.b/", "a.b"},
      {"http://:secret@a.b/", "http://:secret@a.b/", "a.b"},
      {"http://:@a.b/", "http://a.b/", "a.b"},
      {"http://user@/", nullptr},
      // IPv4 number forms
      {"http://0x7f000001/", "http://127.0.0.1/", "127.0.0.1"},
      {"http://0177.0.0.01/", "http://127.0.0.1/", "127.0.0.1"},
      {"http://127.1/", "http://127.0.0.1/", "127.0.0.1"},
      {"http://10.0x10203/", "http://10.1.2.3/", "10.1.2.3"},
      {"http://4294967295/", "http://255.255.255.255/", "255.255.255.255"},
      {"http://4294967296/", nullptr},
      {"http://1.2.3.4.5/", nullptr},
      {"http://1.2.3.08/", nullptr},
      {"http://example.09/", nullptr},
      {"http://1.2.3.4./", "http://1.2.3.4/", "1.2.3.4"},
      {"http://%31%32%37.0.0.1/", "http://127.0.0.1/", "127.0.0.1"},
      // IPv6: compression of the first longest zero run, embedded IPv4, no zone identifiers
      {"http://[0:0:0:0:0:0:0:1]/", "http://[::1]/", "[::1]"},
      {"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/", "[1:0:0:2::3]"},
      {"http://[1:0:0:2:0:0:3:4]/", "http://[1::2:0:0:3:4]/", "[1::2:0:0:3:4]"},
      {"http://[1:2:3:4:5:6:7:0]/", "http://[1:2:3:4:5:6:7:0]/", "[1:2:3:4:5:6:7:0]"},
      {"http://[::ffff:192.168.0.1]/", "http://[::ffff:c0a8:1]/", "[::ffff:c0a8:1]"},
      {"http://[2001:DB8::A]:80/", "http://[2001:db8::a]/", "[2001:db8::a]"},
      {"http://[fe80::1%25eth0]/", nullptr},
      {"http://[::1.2.3]/", nullptr},
      {"http://[1::2::3]/", nullptr},
      // hosts are percent-decoded, then put through IDNA; forbidden code points refuse
      {"http://ex%41mple.com/", "http://example.com/", "example.com"},
      {"http://M%C3%BCnchen.de/", "http://xn--mnchen-3ya.de/", "xn--mnchen-3ya.de"},
      {"http://faß.de/", "http://xn--fa-hia.de/", "xn--fa-hia.de"},
      {"http://ＥＸＡＭＰＬＥ。com/", "http://example.com/", "example.com"},
      {"http://a%2Fb.com/", nullptr},
      {"http://a^b.com/", nullptr},
      {"http://a%25b.com/", nullptr},
      {"http://xn--a.com/", nullptr},
      {"http://a\u200Db.com/", nullptr},
      {"http://\u0301a.com/", nullptr},
      // Bidi rule: Node's bundled IDNA lets these through; ICU and UTS #46 refuse them
      {"http://a\u05D0.com/", nullptr},
      {"http://\u0661\u0662.com/", nullptr},
      // input trimming and tab/line-break removal
      {" \thttp://a.b/\n ", "http://a.b/", "a.b"},
      {"ht\ntp://a.\rb/x\ty", "http://a.b/xy", "a.b"},
      // a scheme is required; there is no base to resolve against
      {"//a.b/", nullptr},
      {"a.b/c", nullptr},
      {"http://", nullptr},
      {"http:\\\\a.b\\c", "http://a.b/c", "a.b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    auto parsed = parse(c.input);
    if (c.href == nullptr) {
      EXPECT_FALSE(parsed.has_value()) << parsed->href();
      continue;
    }
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->href(), c.href);
    EXPECT_EQ(parsed->host_text(), c.host);
    // The normalised form reads back as itself.
    auto again = parse(parsed->href());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->href(), c.href);
  }
}

TEST(Url, RefusesTextThatIsNotUtf8) {
  EXPECT_FALSE(parse("http://a.b/\xFF").has_value());
  EXPECT_FALSE(parse("http://a.b/\xC0\xAF").has_value());      // overlong "/"
  EXPECT_FALSE(parse("http://a.b/\xED\xA0\x80").has_value());  // a surrogate
  EXPECT_TRUE(parse("http://a.b/\xC3\xBC").has_value());
}

TEST(Url, KeepsComponentsApart) {
  auto u = parse("https://u:p@xn--mnchen-3ya.de:8443/a/../b/./c?q=1 2#f g");
  ASSERT_TRUE(u.has_value());
  EXPECT_EQ(u->scheme, "https");
  EXPECT_EQ(u->username, "u");
  EXPECT_EQ(u->password, "p");
  EXPECT_EQ(u->host_text(), "xn--mnchen-3ya.de");
  EXPECT_EQ(u->port, 8443);
  EXPECT_EQ(u->path, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(u->query, "q=1%202");
  EXPECT_EQ(u->fragment, "f%20g");
  ASSERT_TRUE(u->host.has_value());
  EXPECT_TRUE(std::holds_alternative<Name>(*u->host));

  auto v4 = parse("http://10.1.2.3/");
  ASSERT_TRUE(v4 && v4->host);
  EXPECT_EQ(std::get<Ipv4>(*v4->host), 0x0A010203u);
  auto v6 = parse("http://[2a00:1::5]/");
  ASSERT_TRUE(v6 && v6->host);
  EXPECT_EQ(std::get<Ipv6>(*v6->host), (Ipv6{0x2a00, 1, 0, 0, 0, 0, 0, 5}));
  auto mail = parse("mailto:a@b.c");
  ASSERT_TRUE(mail.has_value());
  EXPECT_FALSE(mail->host.has_value());
  EXPECT_EQ(mail->host_text(), "");
}

// Where Node's WHATWG URL (Ada with its own IDNA tables) and the URL Standard part ways. Each entry names
// the input and why; remove an entry once Node agrees.
const std::map<std::string, std::string>& known_node_differences() {
  static const std::map<std::string, std::string> differences = {
      {"http://\u0661\u0662\u0663.com/",
       "Node skips the Bidi rule: a label of Arabic-Indic digits must not start with AN"},
      {"https://\u0661\u0662\u0663.com/path", "Node skips the Bidi rule"},
      {"http://a\u05D0.com/", "Node skips the Bidi rule: L and R in one label"},
      {"https://a\u05D0.com/path", "Node skips the Bidi rule"},
      {"http://xn--abc-/", "Node accepts an A-label that decodes to plain ASCII; UTS #46 refuses it"},
      {"https://xn--abc-/path", "Node accepts an A-label that decodes to plain ASCII"},
  };
  return differences;
}

// Where the current URL Standard has moved on from the parser bundled with the Node that wrote the corpus: "^" is
// in the path percent-encode set, and an opaque path's last space before "?" or "#" is written "%20". Each entry
// gives the Standard's answer; drop it once the corpus comes from a Node that agrees.
const std::map<std::string, std::string>& newer_than_node() {
  static const std::map<std::string, std::string> hrefs = {
      {"http://a.com/a^b", "http://a.com/a%5Eb"},
      {"http://a.com/^/x^", "http://a.com/%5E/x%5E"},
      {"foo://h/a^b", "foo://h/a%5Eb"},
      {"foo:a b ?q", "foo:a b%20?q"},
      {"foo:a b #f", "foo:a b%20#f"},
      {"foo:a  ?q", "foo:a %20?q"},
      {"mailto:x ?subject=y", "mailto:x%20?subject=y"},
      {"data:text/plain,a b ?x", "data:text/plain,a b%20?x"},
      {"foo:a b ?", "foo:a b%20?"},
      {"foo:a\t ?x", "foo:a%20?x"},
      {"foo:a ?b ?c", "foo:a%20?b%20?c"},
  };
  return hrefs;
}

TEST(Url, FollowsTheCurrentStandardWhereNodeLagsBehind) {
  for (const auto& [input, href] : newer_than_node()) {
    auto parsed = parse(input);
    ASSERT_TRUE(parsed.has_value()) << input;
    EXPECT_EQ(parsed->href(), href) << json(input).dump();
    // The normal form reads back as itself.
    EXPECT_EQ(parse(href)->href(), href);
  }
  // Queries and fragments keep "^"; a space inside an opaque path is left as it is.
  EXPECT_EQ(parse("http://a.com/?a^b#c^d")->href(), "http://a.com/?a^b#c^d");
  EXPECT_EQ(parse("foo:a b")->href(), "foo:a b");
}

TEST(Url, AgreesWithNodeOnTheCorpus) {
  std::ifstream file(std::string(ORVANET_TEST_DATA) + "/url_corpus.json");
  ASSERT_TRUE(file.good()) << "run: node e2e/desktop/url-corpus.mjs";
  const json corpus = json::parse(file);
  ASSERT_FALSE(corpus.at("cases").empty());
  const auto& differences = known_node_differences();
  std::ostringstream mismatches;
  for (const auto& c : corpus.at("cases")) {
    const std::string input = c.at("input");
    if (differences.contains(input)) {
      EXPECT_FALSE(parse(input).has_value()) << json(input).dump() << ": " << differences.at(input);
      continue;
    }
    auto parsed = parse(input);
    if (auto newer = newer_than_node().find(input); newer != newer_than_node().end() && c.at("href") != newer->second) {
      EXPECT_TRUE(parsed && parsed->href() == newer->second) << json(input).dump();
      continue;
    }
    const bool want_ok = c.at("ok");
    if (parsed.has_value() != want_ok) {
      mismatches << json(input).dump() << ": "
                 << (want_ok ? "refused, Node parses it as " + c.at("href").get<std::string>()
                             : "parsed as " + parsed->href() + ", Node refuses it")
                 << "\n";
      continue;
    }
    if (!want_ok) continue;
    const std::string port = parsed->port ? std::to_string(*parsed->port) : "";
    const std::pair<const char*, std::pair<std::string, std::string>> fields[] = {
        {"href", {parsed->href(), c.at("href")}},
        {"host", {parsed->host_text(), c.at("host")}},
        {"port", {port, c.at("port")}},
        {"scheme", {parsed->scheme, c.at("scheme")}},
        {"username", {parsed->username, c.at("username")}},
        {"password", {parsed->password, c.at("password")}},
    };
    for (const auto& [name, values] : fields)
      if (values.first != values.second)
        mismatches << json(input).dump() << ": " << name << " " << json(values.first).dump() << ", Node "
                   << json(values.second).dump() << "\n";
  }
  EXPECT_EQ(mismatches.str(), "");
}

}  // namespace
}  // namespace orv::url
