// The shape check's two paths agree: simdjson's walk and the streamed nlohmann check give the same verdict and
// facts on texts where JSON parsers tend to differ.
#include "secure_store_support.hpp"
#include "base/utf8.hpp"
#include "src/secure_store_detail.hpp"

namespace orv::store::testing {
namespace {

// The five arrays every case record carries, kept as one string so the builders can splice it
// after the version or before an added member.
const std::string kArrays = R"("items":[],"events":[],"people":[],"areas":[],"pending":[])";

// Builds a record whose version is the given raw JSON text, unchecked; for example,
// with_version("1e2") gives {"version":1e2,"items":[],...,"pending":[]}, so malformed versions
// reach the checks exactly as written.
std::string with_version(const std::string& version) { return "{\"version\":" + version + "," + kArrays + "}"; }
// Builds a version-1 record with one more raw member after the arrays; a key repeated here, such
// as "items", comes after the first one and so is the last.
std::string with_member(const std::string& member) { return "{\"version\":1," + kArrays + "," + member + "}"; }

// Reduces a verdict to one comparable string: the refusal message, or "ok" plus the privacy
// cleanup fact, which is the only fact these tests compare.
std::string describe(const result<detail::StoreFacts>& r) {
  if (!r) return r.message();
  return r->privacy_cleanup_pending ? "ok, privacy cleanup pending" : "ok";
}

// Balanced empty arrays; for example, nested(2) gives "[[]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Every case in one table: the brief reason is the label a failure prints.
std::vector<std::pair<std::string, std::string>> tricky_texts() {
  // Pairs are label then text; every test below loops over them in this order and prints the label
  // beside a mismatch.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"plain record", with_version("1")},
      {"privacy pending", with_member(R"("privacyCleanupPending":true)")},
      {"privacy false", with_member(R"("privacyCleanupPending":false)")},
      {"privacy as text", with_member(R"("privacyCleanupPending":"true")")},
      {"privacy as 1", with_member(R"("privacyCleanupPending":1)")},
      {"privacy true then false", with_member(R"("privacyCleanupPending":true,"privacyCleanupPending":false)")},
      {"privacy nested", with_member(R"("x":{"privacyCleanupPending":true})")},
      // Numbers as the version: integer, float, out of 64 bits, malformed.
      {"version 0", with_version("0")},
      {"version -0", with_version("-0")},
      {"version 1e2", with_version("1e2")},
      {"version 1E2", with_version("1E2")},
      {"version 1.0", with_version("1.0")},
      {"version -0.0", with_version("-0.0")},
      {"version uint64 max", with_version("18446744073709551615")},
      {"version uint64 max + 1", with_version("18446744073709551616")},
      {"version int64 min", with_version("-9223372036854775808")},
      {"version int64 min - 1", with_version("-9223372036854775809")},
      {"version int64 max + 1", with_version("9223372036854775808")},
      {"version 30 digits", with_version("123456789012345678901234567890")},
      {"version 1e400", with_version("1e400")},
      {"version 01", with_version("01")},
      {"version -", with_version("-")},
      {"version +1", with_version("+1")},
      {"version 1.", with_version("1.")},
      {"version .5", with_version(".5")},
      {"version 1e", with_version("1e")},
      {"version 1e+", with_version("1e+")},
      {"version 0x10", with_version("0x10")},
      {"version NaN", with_version("NaN")},
      {"version Infinity", with_version("Infinity")},
      {"version 1x", with_version("1x")},
      {"version then text", with_version("1 2")},
      {"version twice, int last", R"({"version":1.5,"version":7,)" + kArrays + "}"},
      {"version twice, float last", R"({"version":7,"version":1.5,)" + kArrays + "}"},
      {"version escaped key", R"({"vers\u0069on":1,)" + kArrays + "}"},
      {"version key with NUL", R"({"version\u0000":1,)" + kArrays + "}"},
      {"version key with lone surrogate", R"({"version\ud800":1,)" + kArrays + "}"},
      // Numbers elsewhere.
      {"floats near the limits", with_member(R"("a":[1.7976931348623157e308,2.2250738585072014e-308,5e-324,1e-400])")},
      {"float just past the limit", with_member(R"("a":1.7976931348623159e308)")},
      {"float overflow", with_member(R"("a":-1e400)")},
      {"big integer in an item", with_member(R"("a":[123456789012345678901234567890])")},
      {"number then letter", with_member(R"("a":[12a])")},
      // Repeated members: the last counts.
      {"items twice, object last", with_member(R"("items":{})")},
      {"items twice, array last", R"({"version":1,"items":{},)" + kArrays + "}"},
      // Literals.
      {"literals", with_member(R"("a":[true,false,null])")},
      {"tru", with_member(R"("a":tru)")},
      {"nul", with_member(R"("a":nul)")},
      {"truex", with_member(R"("a":truex)")},
      {"nulll", with_member(R"("a":nulll)")},
      {"True", with_member(R"("a":True)")},
      // Strings: escapes, control characters, UTF-8, NUL.
      {"every simple escape", with_member(R"("a":"\" \\ \/ \b \f \n \r \t \u00e9 \u0000")")},
      {"escaped backslash before quote", with_member(R"("a":"\\","b":"x\\\"y")")},
      {"invalid escape", with_member(R"("a":"\x")")},
      {"short unicode escape", with_member(R"("a":"\u12")")},
      {"bad hex", with_member(R"("a":"\uZZZZ")")},
      {"backslash at the end", with_version("1") + "\"\\"},
      {"lone high surrogate", with_member(R"("a":"\ud800")")},
      {"lone low surrogate", with_member(R"("a":"\udc00x")")},
      {"reversed pair", with_member(R"("a":"\udc00\ud800")")},
      {"high high low", with_member(R"("a":"\ud800\ud800\udc00")")},
      {"valid pair", with_member(R"("a":"\ud83d\ude00")")},
      {"escape outside a string", with_member(R"("a":\ud800)")},
      {"raw tab in a string", with_member("\"a\":\"\t\"")},
      {"raw 0x1f in a string", with_member("\"a\":\"\x1f\"")},
      {"raw DEL in a string", with_member("\"a\":\"\x7f\"")},
      {"NUL in a string", with_member(std::string("\"a\":\"x\0y\"", 8))},
      {"NUL in a key", std::string("{\"a\0\":1,", 8) + kArrays + "}"},
      {"NUL after the object", with_version("1") + std::string(1, '\0')},
      {"NUL before the object", std::string(1, '\0') + with_version("1")},
      {"NUL between members", "{\"version\":1," + std::string(1, '\0') + kArrays + "}"},
      {"valid UTF-8", with_member("\"a\":\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xE2\x80\xA8\"")},
      {"byte FF", with_member("\"a\":\"\xFF\"")},
      {"overlong", with_member("\"a\":\"\xC0\x80\"")},
      {"encoded surrogate", with_member("\"a\":\"\xED\xA0\x80\"")},
      {"above U+10FFFF", with_member("\"a\":\"\xF4\x90\x80\x80\"")},
      {"truncated sequence", with_member("\"a\":\"\xE2\x82\"")},
      {"UTF-8 outside a string", with_version("1") + "\xC3\xA9"},
      {"unclosed string", "{\"version\":1," + kArrays + ",\"a\":\"x}"},
      // Whitespace, trailing content, byte order mark.
      {"JSON whitespace around", " \t\r\n" + with_version("1") + " \t\r\n"},
      {"form feed after", with_version("1") + "\f"},
      {"vertical tab before", "\v" + with_version("1")},
      {"no-break space after", with_version("1") + "\xC2\xA0"},
      {"trailing letter", with_version("1") + " x"},
      {"two objects", with_version("1") + with_version("1")},
      {"closing bracket after", with_version("1") + "]"},
      {"closing brace after", with_version("1") + "}"},
      {"comma after", with_version("1") + ","},
      {"comment after", with_version("1") + " // note"},
      {"leading BOM", "\xEF\xBB\xBF" + with_version("1")},
      {"BOM after whitespace", " \xEF\xBB\xBF" + with_version("1")},
      // Structure.
      {"trailing comma in object", "{\"version\":1," + kArrays + ",}"},
      {"trailing comma in array", with_member(R"("a":[1,])")},
      {"leading comma in array", with_member(R"("a":[,1])")},
      {"missing comma in array", with_member(R"("a":[1 2])")},
      {"missing comma in object", "{\"version\":1 " + kArrays + "}"},
      {"missing colon", with_member(R"("a" 1)")},
      {"missing value", with_member(R"("a":)")},
      {"number as key", with_member(R"(1:2)")},
      {"unclosed object", "{\"version\":1," + kArrays},
      {"unclosed array", with_member(R"("a":[1)")},
      {"mismatched brackets", with_member(R"("a":[1})")},
      {"empty containers", with_member(R"("a":{},"b":[],"c":[{}],"d":{"e":[]})")},
      {"members of a nested object", R"({"nested":{"version":1,)" + kArrays + "}}"},
      // Top level.
      {"top-level array", "[" + with_version("1") + "]"},
      {"top-level string", "\"text\""},
      {"top-level number", "1"},
      {"top-level true", "true"},
      {"top-level null", "null"},
      {"empty object", "{}"},
      {"empty text", ""},
      {"whitespace only", " \n"},
      // Depth: within the walk's limit, beyond it, unbalanced.
      {"nested 200 deep", with_member("\"d\":" + nested(200))},
      {"nested 300 deep", with_member("\"d\":" + nested(300))},
      {"nested 100000 deep", with_member("\"d\":" + nested(100000))},
      {"objects nested 300 deep", with_member("\"d\":" +
                                              [] {
                                                // Appends 300 prefixes of {"k":, then a 1 and 300
                                                // closing braces, so the value is balanced objects
                                                // 300 deep.
                                                std::string s;
                                                for (int i = 0; i < 300; ++i) s += "{\"k\":";
                                                return s + "1" + std::string(300, '}');
                                              }())},
      {"unbalanced deep", with_member("\"d\":" + std::string(300, '['))},
  };
  return cases;
}

// The streamed check is the reference. inspect_store_text is compared on every text, and the walk
// only when it returns a verdict, because an empty result means the walk gave none of its own.
TEST(StoreShapePaths, GiveTheSameVerdictAndFactsOnTrickyTexts) {
  for (const auto& [label, text] : tricky_texts()) {
    // Computed once and reused by both comparisons.
    const std::string streamed = describe(detail::inspect_store_text_streamed(text));
    EXPECT_EQ(describe(detail::inspect_store_text(text)), streamed) << label;
    if (auto walked = detail::inspect_store_text_walked(text)) {
      EXPECT_EQ(describe(*walked), streamed) << label;
    }
  }
}

// The walk decides ordinary records itself; otherwise the comparison above would test the streamed check twice.
TEST(StoreShapePaths, TheWalkDecidesOrdinaryRecords) {
  // A minimal record; one with the privacy fact, a nested item holding a lone surrogate escape and
  // a float, and a null; and one with a float version. The walk must decide each of them.
  const std::string ordinary[] = {
      record(1),
      with_member(R"("privacyCleanupPending":true,"a":[{"t":"\u00e9\ud800","n":-1.5e3}],"b":null)"),
      with_version("1.5"),
  };
  for (const auto& text : ordinary) {
    auto walked = detail::inspect_store_text_walked(text);
    // ASSERT rather than EXPECT, because an empty result leaves nothing to compare, so the test
    // stops at the first text the walk declines.
    ASSERT_TRUE(walked.has_value()) << text;
    EXPECT_EQ(describe(*walked), describe(detail::inspect_store_text_streamed(text))) << text;
  }
}

// A buffer with room past the text is read in place, one without it through a copy: the verdict is the same.
TEST(StoreShapePaths, JudgeATextTheSameWhateverRoomItsBufferHas) {
  // Every table text is judged by inspect_store_text twice, once with room past it and once
  // without, against the streamed reference.
  for (const auto& [label, text] : tricky_texts()) {
    std::string roomy;
    // Reserving before the assignment makes the capacity passed below cover the padding past the
    // text.
    roomy.reserve(text.size() + detail::kTextPadding);
    roomy = text;
    const std::string expected = describe(detail::inspect_store_text_streamed(text));
    EXPECT_EQ(describe(detail::inspect_store_text(roomy, roomy.capacity())), expected) << label;
    // Passing the text's own size as its room leaves no padding, so this call takes the copying
    // path.
    EXPECT_EQ(describe(detail::inspect_store_text(text, text.size())), expected) << label;
  }
}

// The store's UTF-8 check answers as the shell's own reader on every sequence of up to three bytes, on four-byte
// sequences built from the bytes where the rules change, and on such sequences across a 64-byte block boundary.
TEST(StoreUtf8, JudgesAsTheShellsReaderDoes) {
  // Counts every disagreement, but only the first five print their bytes, so a systematic mismatch
  // does not flood the log; the final check still fails on any count.
  int disagreements = 0;
  auto compare = [&](const std::string& text) {
    if (detail::valid_store_utf8(text) != utf8::valid(text) && ++disagreements <= 5)
      ADD_FAILURE() << ::testing::PrintToString(text);
  };
  // An exhaustive sweep: 256 single bytes and 65,536 pairs, then all 256 third bytes after each
  // lead below 0x80 or from 0xE0 up. That is 160 leads, so 160 × 65,536 = 10,485,760 triples.
  for (int a = 0; a < 256; ++a) {
    compare(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) {
      compare({static_cast<char>(a), static_cast<char>(b)});
      if (a < 0xE0 && a >= 0x80) continue;  // three bytes after a lone continuation or a two-byte lead add nothing new
      for (int c = 0; c < 256; ++c) compare({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
    }
  }
  // The four-byte sequences draw every byte from these 23 values, so 23^4 = 279,841 sequences.
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                 0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
  for (unsigned char a : edges)
    for (unsigned char b : edges)
      for (unsigned char c : edges)
        for (unsigned char d : edges) {
          const std::string seq = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                                   static_cast<char>(d)};
          compare(seq);
          // Only sequences whose lead falls from 0xC2 through 0xF4, ten of the listed values, are
          // also placed inside a longer text.
          if (a >= 0xC2 && a <= 0xF4) {
            // In a 128-byte run of 'a', offset 60 ends the sequence at byte 63, just before offset
            // 64; offset 62 spans bytes 62 to 65; offset 63 leaves only the lead before 64.
            for (std::size_t at : {std::size_t{60}, std::size_t{62}, std::size_t{63}}) {
              std::string placed(128, 'a');
              // Replacing exactly seq.size() bytes keeps the text at 128 bytes.
              placed.replace(at, seq.size(), seq);
              compare(placed);
            }
          }
        }
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace orv::store::testing
