// Namespaces, the sealed file format and the shape check.
#include "secure_store_support.hpp"

namespace orv::store::testing {
namespace {

// Structural damage found before decryption: the file is too short, has the wrong magic, or is too
// large.
const std::string kDamaged = "The encrypted local store is damaged.";
// Authenticated decryption failed: wrong key, wrong namespace, or any changed byte after the
// magic.
const std::string kNotVerified = "The encrypted local store did not pass verification.";
const std::string kIncomplete = "The local store is incomplete. Previous data was preserved.";
const std::string kNotJson = "The local store is not valid JSON.";

// A 32-byte key filled with one byte value; a different fill gives a second valid key.
Bytes fixed_key(std::uint8_t fill = 7) { return Bytes(32, fill); }

// A failed seal is recorded as a non-fatal failure, and empty bytes are returned so the remaining
// table cases still run.
Bytes seal(const Bytes& key, const std::string& ns, const std::string& text) {
  auto sealed = seal_store(key, ns, text);
  EXPECT_TRUE(sealed) << sealed.message();
  return sealed ? *sealed : Bytes{};
}

std::string refusal(const result<std::string>& r) { return r ? "ok" : r.message(); }
std::string refusal(const result<void>& r) { return r ? "ok" : r.message(); }

TEST(NamespaceDigest, IsTheLowerCaseHexSha256OfTheUtf8Bytes) {
  EXPECT_EQ(*namespace_digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The digest is taken over the bytes as given, with no case folding, so names differing only in
  // case map to different digests.
  EXPECT_NE(*namespace_digest("Orvanet-Workspace"), *namespace_digest("orvanet-workspace"));
}

// The limit is counted in bytes, not characters, and the empty namespace is refused.
TEST(NamespaceDigest, ServesOneTo2048BytesAndRefusesTheRest) {
  struct Case {
    std::string ns;
    bool served;
  } cases[] = {{"x", true},
               {std::string(2048, 'n'), true},
               // 1,024 two-byte characters: 2,048 bytes though only 1,024 characters.
               {[] {
                  std::string s;
                  for (int i = 0; i < 1024; ++i) s += "\xC3\xA9";
                  return s;
                }(),
                true},
               {std::string(2049, 'n'), false},
               {"", false}};
  for (const auto& c : cases) {
    auto digest = namespace_digest(c.ns);
    EXPECT_EQ(digest.ok(), c.served) << c.ns.size() << " bytes";
    if (!c.served) {
      EXPECT_EQ(digest.message(), "Invalid storage namespace.");
    }
  }
}

// 36 bytes of overhead: the 8-byte magic, a 12-byte nonce (bytes 8 to 19) and a 16-byte tag around
// the ciphertext.
TEST(SealedFile, IsMagicNonceCiphertextAndTagThatOpensToTheText) {
  const std::string text = record(4, ",\"note\":\"h\\u00e9llo\"");
  Bytes sealed = seal(fixed_key(), "ns", text);
  ASSERT_EQ(sealed.size(), 36 + text.size());
  EXPECT_EQ(std::string(sealed.begin(), sealed.begin() + 8), "ORVANET1");
  EXPECT_EQ(*open_sealed_store(fixed_key(), "ns", sealed), text);
}

TEST(SealedFile, TakesAFreshNonceForEverySealing) {
  Bytes a = seal(fixed_key(), "ns", record(1));
  Bytes b = seal(fixed_key(), "ns", record(1));
  // Compares bytes 8 to 19, the nonce, of two sealings of the same text.
  EXPECT_NE(Bytes(a.begin() + 8, a.begin() + 20), Bytes(b.begin() + 8, b.begin() + 20));
}

// Shape errors (shorter than 36 bytes, empty, wrong magic, over the limit) are reported as damage.
// The namespace is bound into the sealing, so another namespace, even one differing only in case,
// fails verification just as another key does. A 31-byte key is refused as a key.
TEST(SealedFile, RefusesEveryDamage) {
  const Bytes key = fixed_key();
  const Bytes good = seal(key, "ns", record(1));
  Bytes wrong_magic = good;
  wrong_magic[7] = '2';
  // Only the size is wrong: the file carries a valid magic at its start.
  Bytes too_long(kMaxSealedFile + 1, 0);
  std::copy(good.begin(), good.begin() + 8, too_long.begin());
  struct Case {
    const char* what;
    Bytes key;
    std::string ns;
    Bytes file;
    std::string expected;
  } cases[] = {
      {"35 bytes", key, "ns", Bytes(good.begin(), good.begin() + 35), kDamaged},
      {"empty", key, "ns", {}, kDamaged},
      {"wrong magic", key, "ns", wrong_magic, kDamaged},
      {"over the size limit", key, "ns", too_long, kDamaged},
      {"another namespace", key, "other", good, kNotVerified},
      {"namespace differing in case", key, "NS", good, kNotVerified},
      {"another key", fixed_key(8), "ns", good, kNotVerified},
      {"short key", Bytes(31, 7), "ns", good, "Invalid encryption key."},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(open_sealed_store(c.key, c.ns, c.file)), c.expected) << c.what;
}

// Starts at byte 8 because a change inside the magic is reported as damage, not as a failed
// verification.
TEST(SealedFile, RefusesOneChangedByteAnywhereAfterTheMagic) {
  const Bytes key = fixed_key();
  const Bytes good = seal(key, "ns", record(1));
  for (std::size_t at = 8; at < good.size(); ++at) {
    Bytes changed = good;
    changed[at] ^= 0x01;
    EXPECT_EQ(refusal(open_sealed_store(key, "ns", changed)), kNotVerified) << "byte " << at;
  }
}

// The text is checked after decryption: invalid UTF-8 (a cut sequence, an encoded surrogate, an
// overlong form) is refused before the JSON is parsed, valid JSON that is not a record object
// counts as incomplete, and broken JSON is reported as not JSON.
TEST(SealedFile, RefusesTextThatIsNotUtf8OrNotARecord) {
  const Bytes key = fixed_key();
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"{\"version\":1,\"x\":\"\xC3\"}", "The local store has invalid text."},
      {"{\"version\":1,\"x\":\"\xED\xA0\x80\"}", "The local store has invalid text."},  // an encoded surrogate
      {"{\"version\":1,\"x\":\"\xC0\xAF\"}", "The local store has invalid text."},      // overlong
      {"[]", kIncomplete},
      {"{", kNotJson},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(open_sealed_store(key, "ns", seal(key, "ns", c.text))), c.expected);
}

TEST(SealedFile, OpensLargeFilesToTheSameTextWithTheSameRefusals) {
  // Large bodies are read in pieces side by side while the tag is checked on its own: sizes around the point
  // where that starts, of uneven length, and one of several pieces.
  const Bytes key = fixed_key();
  // 1 MiB, 1 MiB + 37 and 5 MiB of text.
  for (std::size_t size : {std::size_t{1} << 20, (std::size_t{1} << 20) + 37, std::size_t{5} << 20}) {
    SCOPED_TRACE(size);
    std::string text = record(1, ",\"pad\":\"");
    // Drops the record's last character so the pad string can be opened inside it; close then ends
    // both the string and the object.
    text.pop_back();
    const std::string close = "\"}";
    // JSON escapes and two-byte characters, whole, up to the size.
    const std::string unit = "h\\u00e9llo \xC3\xA9 ";
    std::string pad;
    while (text.size() + pad.size() + close.size() < size) pad += unit;
    text += pad + close;
    const Bytes good = seal(key, "ns", text);
    EXPECT_EQ(*open_sealed_store(key, "ns", good), text);
    for (std::size_t at : {std::size_t{20}, good.size() / 2, good.size() - 17, good.size() - 1}) {
      Bytes changed = good;
      changed[at] ^= 0x01;
      EXPECT_EQ(refusal(open_sealed_store(key, "ns", changed)), kNotVerified) << "byte " << at;
    }
    EXPECT_EQ(refusal(open_sealed_store(key, "other", good)), kNotVerified);
    // Replaces the final quote and brace with a lone lead byte followed by them, so the text has
    // invalid UTF-8 only near its end.
    EXPECT_EQ(refusal(open_sealed_store(key, "ns", seal(key, "ns", text.substr(0, text.size() - 2) + "\xC3\"}"))),
              "The local store has invalid text.");
    // The same large body wrapped in an array: valid JSON but not a record.
    EXPECT_EQ(refusal(open_sealed_store(key, "ns", seal(key, "ns", "[\"" + pad + "\"]"))), kIncomplete);
    EXPECT_EQ(refusal(open_sealed_store(key, "ns", seal(key, "ns", text.substr(0, text.size() - 1)))), kNotJson);
  }
}

TEST(SealedFile, RefusesToSealUnderAKeyOfTheWrongLength) {
  // Only a 32-byte key seals; shorter and longer keys get the same refusal.
  for (std::size_t size : {0, 16, 31, 33}) {
    auto sealed = seal_store(Bytes(size, 1), "ns", record(1));
    ASSERT_FALSE(sealed);
    EXPECT_EQ(sealed.message(), "Invalid encryption key.");
  }
}

TEST(StoreShape, AcceptsRecordsAndRefusesOthers) {
  // The five members a record must hold as arrays, alongside an integer version.
  const std::string arrays = "\"items\":[],\"events\":[],\"people\":[],\"areas\":[],\"pending\":[]";
  struct Case {
    std::string text;
    // version must be a JSON integer within the signed or unsigned 64-bit range.
    // 18446744073709551615 and -9223372036854775808 are the outer limits, and one past either is
    // refused, as are 1.0, 1e2 and a quoted number. A member that is missing or not an array makes
    // the text incomplete, and any syntax error makes it not JSON.
    std::string expected;
  } cases[] = {
      {record(1), "ok"},
      {record(-3), "ok"},
      {record(0, ",\"extra\":{\"version\":\"x\"},\"privacyCleanupPending\":true"), "ok"},
      {"{\"version\":18446744073709551615," + arrays + "}", "ok"},
      {"{\"version\":-9223372036854775808," + arrays + "}", "ok"},
      {" \n\t{\"version\":2," + arrays + "}\r\n", "ok"},
      {"{\"version\":1.0," + arrays + "}", kIncomplete},
      {"{\"version\":1e2," + arrays + "}", kIncomplete},
      {"{\"version\":\"1\"," + arrays + "}", kIncomplete},
      {"{\"version\":18446744073709551616," + arrays + "}", kIncomplete},
      {"{\"version\":-9223372036854775809," + arrays + "}", kIncomplete},
      {"{" + arrays + "}", kIncomplete},
      {"{\"version\":1,\"items\":[],\"events\":[],\"people\":[],\"areas\":[]}", kIncomplete},
      {"{\"version\":1,\"items\":{},\"events\":[],\"people\":[],\"areas\":[],\"pending\":[]}", kIncomplete},
      {"{\"version\":1,\"items\":[],\"events\":[],\"people\":[],\"areas\":null,\"pending\":[]}", kIncomplete},
      // The last of a repeated member counts, as in a parsed object.
      {"{\"version\":1," + arrays + ",\"pending\":0}", kIncomplete},
      {"{\"version\":1.5,\"version\":7," + arrays + "}", "ok"},
      // Members of nested objects are not the record's.
      {"{\"nested\":{\"version\":1," + arrays + "}}", kIncomplete},
      {"[" + record(1) + "]", kIncomplete},
      {"\"text\"", kIncomplete},
      {"", kNotJson},
      {"   ", kNotJson},
      {"{\"version\":1," + arrays + "} x", kNotJson},
      {record(1) + record(1), kNotJson},
      // A NUL byte is no end of the text.
      {record(1) + std::string(1, '\0') + "x", kNotJson},
      {record(1) + std::string(1, '\0'), kNotJson},
      {"{\"version\":1," + arrays + ",}", kNotJson},
      {"{\"version\":01," + arrays + "}", kNotJson},
      {"{\"version\":NaN," + arrays + "}", kNotJson},
      {"{\"version\":1," + arrays + ",\"a\":\"\\uZZZZ\"}", kNotJson},
      {"{\"version\":1," + arrays + ",\"a\":\"\\x\"}", kNotJson},
      {"{\"version\":1," + arrays + ",\"a\":\"\t\"}", kNotJson},  // raw control character
      {"{\"version\":1," + arrays + ",\"a\":\"\xFF\"}", kNotJson},
      {"{\"version\":1," + arrays + "} // note", kNotJson},
      {"\xEF\xBB\xBF" + record(1), kNotJson},
      // An escape outside a string stays invalid after the lone-surrogate handling.
      {"{\"version\":1," + arrays + ",\"a\":\\ud800}", kNotJson},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(check_store_shape(c.text)), c.expected) << c.text;
}

// Text exactly as JSON.stringify writes it for strings holding lone surrogates, U+2028, quotes, backslashes and
// control characters.
TEST(StoreShape, AcceptsWhatJsonStringifyProducesIncludingLoneSurrogates) {
  // Covers lone high and low surrogates, a doubled high surrogate, escaped NUL and control
  // characters, a raw U+2028, a literal emoji beside its surrogate-pair escape, a key that is
  // itself a lone surrogate, and a key holding an escaped backslash followed by text that looks
  // like a surrogate escape.
  const std::string produced =
      R"({"version":3,"items":[{"text":"\ud83d","t2":"a\udc00b","t3":"\ud800\ud800\udc00","t4":"\udbff"}],)"
      R"("events":[],"people":[{"name":"Zo\u0000e \"Z\" \\ \n\u001f)"
      "\xE2\x80\xA8"  // U+2028 raw
      R"( 😀 \ud83d\ude00"}],"areas":[],"pending":[],"\udead":1,"k\\ud800":"\\\ud800"})";
  EXPECT_EQ(refusal(check_store_shape(produced)), "ok");
  // The lone surrogate in a key must not turn into a member the check reads.
  EXPECT_EQ(
      refusal(check_store_shape(R"({"version\ud800":1,"items":[],"events":[],"people":[],"areas":[],"pending":[]})")),
      kIncomplete);
}

TEST(StoreShape, HoldsTheTextLimitOf128MiB) {
  std::string text = record(1);
  // Trailing spaces pad valid text to exactly kMaxStoreText bytes, which is accepted. One byte
  // more is refused by its size.
  text.resize(kMaxStoreText, ' ');
  EXPECT_EQ(refusal(check_store_shape(text)), "ok");
  text.push_back(' ');
  EXPECT_EQ(refusal(check_store_shape(text)), "The local store exceeds its size limit.");
}

TEST(StoreShape, ParsesDeepNestingWithoutRecursion) {
  std::string deep = "{\"version\":1,\"items\":[],\"events\":[],\"people\":[],\"areas\":[],\"pending\":[],\"d\":";
  // A million nested arrays in an extra member. A parser that recursed once per level would need a
  // million stack frames.
  deep += std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}";
  EXPECT_EQ(refusal(check_store_shape(deep)), "ok");
}

}  // namespace
}  // namespace orv::store::testing
