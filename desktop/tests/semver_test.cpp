/*
 * Tests the strict version grammar, the precedence order between versions, the install rule built
 * on that order, and the reading of update manifests. The local helper v turns a literal into a
 * Version and throws on bad input, so table rows can use plain text. Parsing is checked by
 * round-tripping through to_string. Ordering is checked by comparing every pair from an ascending
 * list. The install rule is checked with a table of candidate, running and highest-recorded
 * versions. The manifest reader gets one good document and a list it must refuse.
 */
#include "lib/semver.hpp"

#include <gtest/gtest.h>

#include "lib/update_manifest.hpp"

namespace orv {
namespace {

// Throws rather than returning the empty optional, so a mistyped literal stops the test instead of
// being dereferenced.
semver::Version v(const char* text) {
  auto parsed = semver::parse(text);
  if (!parsed) throw std::runtime_error(std::string("not a version: ") + text);
  return *parsed;
}

// The good list includes the largest 64-bit unsigned value as a major number, and the bad list
// includes its successor, so overflow must be refused rather than wrapped.
TEST(Semver, ParsesOnlyTheStrictGrammar) {
  for (const char* good :
       {"0.0.0", "1.0.76", "10.20.30", "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-0.3.7", "1.0.0-x-y-z.--",
        "1.0.0+20130313144700", "1.0.0-beta+exp.sha.5114f85", "18446744073709551615.0.0"}) {
    auto parsed = semver::parse(good);
    ASSERT_TRUE(parsed) << good;
    // A round trip must give back the exact input, so pre-release and build parts are kept
    // verbatim.
    EXPECT_EQ(semver::to_string(*parsed), good);
  }
  // Each bad entry breaks one rule: too few or too many parts, a prefix or surrounding space,
  // leading zeros, an empty or zero-led identifier, an empty build part, a disallowed character,
  // or a non-ASCII letter.
  for (const char* bad : {"", "1", "1.0", "1.0.0.0", "v1.0.0", " 1.0.0", "1.0.0 ", "01.0.0", "1.00.0", "1.0.0-",
                          "1.0.0-01", "1.0.0-alpha..1", "1.0.0+", "1.0.0+a..b", "1.0.0-a_b", "-1.0.0", "1.0.x",
                          "18446744073709551616.0.0", "1.0.0-é"})
    EXPECT_FALSE(semver::parse(bad)) << bad;
}

TEST(Semver, OrdersByPrecedenceIgnoringBuildMetadata) {
  // Numeric identifiers compare as numbers (beta.2 before beta.11, 1.0.9 before 1.0.10), and a
  // pre-release sorts below its release.
  const char* ascending[] = {
      "0.9.99",     "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11",
      "1.0.0-rc.1", "1.0.0",       "1.0.9",         "1.0.10",           "1.2.0",      "2.0.0"};
  // All 13 by 13 pairs are checked, including each entry against itself, so the sign of compare
  // must match the index order in both directions.
  for (std::size_t i = 0; i < std::size(ascending); ++i)
    for (std::size_t j = 0; j < std::size(ascending); ++j) {
      const int c = semver::compare(v(ascending[i]), v(ascending[j]));
      EXPECT_EQ(c < 0, i < j) << ascending[i] << " vs " << ascending[j];
      EXPECT_EQ(c == 0, i == j) << ascending[i] << " vs " << ascending[j];
    }
  // Build metadata is ignored for precedence, so two builds of 1.0.0 compare equal.
  EXPECT_EQ(semver::compare(v("1.0.0+build.1"), v("1.0.0+build.2")), 0);
}

// may_install allows a candidate only when it is strictly above the running version and, when one
// is recorded, strictly above the highest one. For example, 1.0.77 against running 1.0.76 and
// highest 1.0.78 is refused.
TEST(UpdateRule, OnlyAStrictlyNewerVersionThanRunningAndEverInstalledMayBeInstalled) {
  struct Case {
    const char* candidate;
    const char* running;
    const char* highest;  // nullptr: nothing recorded yet
    bool allowed;
  } cases[] = {
      {"1.0.75", "1.0.76", nullptr, false},          // older
      {"1.0.76", "1.0.76", nullptr, false},          // equal
      {"1.0.76+rebuild", "1.0.76", nullptr, false},  // equal, other build
      {"1.0.77", "1.0.76", nullptr, true},           // newer
      {"1.0.77-beta.1", "1.0.76", nullptr, true},    // pre-release of a newer version
      {"1.0.76-rc.1", "1.0.76", nullptr, false},     // pre-release of the running version
      {"1.0.77", "1.0.77-rc.1", nullptr, true},      // release after its own pre-release
      {"1.0.77", "1.0.76", "1.0.78", false},         // newer than running, older than once installed
      {"1.0.78", "1.0.76", "1.0.78", false},         // the once installed version again
      {"1.0.79", "1.0.76", "1.0.78", true},
  };
  for (const auto& c : cases) {
    std::optional<semver::Version> highest;
    // A null highest leaves the optional empty, which is the case where nothing has been recorded
    // yet.
    if (c.highest) highest = v(c.highest);
    EXPECT_EQ(update::may_install(v(c.candidate), v(c.running), highest), c.allowed)
        << c.candidate << " running " << c.running << " highest " << (c.highest ? c.highest : "-");
  }
}

TEST(UpdateManifest, ReadsThisSystemsEntryAndRefusesUnusableOnes) {
  // The signature only needs to be valid base64. The test expects parse_manifest to decode it into
  // signature_text.
  const std::string sig = "dW50cnVzdGVkIGNvbW1lbnQ6IHgK";  // any base64 text; verified later
  // Builds a well-formed manifest with one linux-x86_64 entry, varying only the version and the
  // download URL.
  auto manifest = [&](const std::string& version, const std::string& url) {
    return R"({"version":")" + version +
           R"(","notes":"Fixes","pub_date":"2024-05-01T00:00:00Z","platforms":{"linux-x86_64":{"url":")" + url +
           R"(","signature":")" + sig + R"("}}})";
  };
  auto ok = update::parse_manifest(manifest("1.0.77", "https://orvanet.com/desktop/orvanet-1.0.77"), "linux-x86_64");
  ASSERT_TRUE(ok.ok()) << ok.message();
  EXPECT_EQ(ok->version_text, "1.0.77");
  EXPECT_EQ(ok->notes, "Fixes");
  EXPECT_EQ(ok->signature_text, "untrusted comment: x\n");

  // In order, these are refused for: a non-strict version, plain http, credentials in the URL, a
  // non-URL, a signature that is not base64, no entry for the requested platform, no platforms at
  // all, a top level that is not an object, and malformed JSON.
  const std::string refused[] = {
      manifest("1.0", "https://orvanet.com/p"),
      manifest("1.0.77", "http://orvanet.com/p"),
      manifest("1.0.77", "https://user:pw@orvanet.com/p"),
      manifest("1.0.77", "not a url"),
      R"({"version":"1.0.77","platforms":{"linux-x86_64":{"url":"https://orvanet.com/p","signature":"!!"}}})",
      R"({"version":"1.0.77","platforms":{"windows-x86_64":{"url":"https://orvanet.com/p","signature":"eA=="}}})",
      R"({"version":"1.0.77"})",
      R"([1,2,3])",
      "{not json",
  };
  for (const auto& m : refused) EXPECT_FALSE(update::parse_manifest(m, "linux-x86_64").ok()) << m;
}

}  // namespace
}  // namespace orv
