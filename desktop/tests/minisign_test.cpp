/*
 * Tests the minisign parser and verifier against keys and signatures made by the real minisign
 * tool at test time, and skips when the tool is absent. The MinisignVerify fixture makes one key
 * named release, and check parses a signature text and then verifies it, passing a parse failure
 * back unchanged. The line helpers count from zero: 1 is the signature, 2 the trusted comment and
 * 3 the global signature, so a test can tamper with one part at a time.
 */
#include "lib/minisign.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "minisign_tool.hpp"
#include "lib/base64.hpp"

namespace orv::minisign {
namespace {

using orv::testing::MinisignKeys;
using ::testing::HasSubstr;

std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

// Splits on newlines, replaces one line and rejoins the lines, ending each with a newline; at
// throws std::out_of_range for an index past the last line.
std::string replace_line(const std::string& text, std::size_t index, const std::string& line) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  lines.at(index) = line;
  std::string out;
  for (auto& l : lines) out += l + "\n";
  return out;
}

// Reads index + 1 lines and keeps the last one, so index 0 gives the first line.
std::string line_of(const std::string& text, std::size_t index) {
  std::stringstream ss(text);
  std::string l;
  for (std::size_t i = 0; i <= index; ++i) std::getline(ss, l);
  return l;
}

class MinisignVerify : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!orv::testing::have_minisign()) GTEST_SKIP() << "minisign is not installed";
    key_text = keys.generate("release");
    auto k = parse_public_key(key_text);
    ASSERT_TRUE(k.ok()) << k.message();
    key = *k;
  }
  result<void> check(const std::string& sig_text, const std::vector<std::uint8_t>& message) {
    auto sig = parse_signature(sig_text);
    if (!sig) return sig.error();
    return verify(key, *sig, message);
  }

  MinisignKeys keys;
  std::string key_text;
  PublicKey key;
  // The literal is split after \x7f because a hex escape takes every hex digit that follows it,
  // and \x7fE would swallow the E.
  std::vector<std::uint8_t> package = bytes_of(
      "\x7f"
      "ELF the new program, version 1.0.77");
};

TEST_F(MinisignVerify, AcceptsBothSignatureFormsOfTheSignedPackageOnly) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy" : "prehashed");
    const std::string sig = keys.sign("release", package, legacy);
    auto parsed = parse_signature(sig);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed->prehashed, !legacy);
    EXPECT_EQ(parsed->trusted_comment, "timestamp:1700000000\tfile:orvanet");
    EXPECT_TRUE(check(sig, package).ok());

    auto tampered = package;
    // Flipping the lowest bit of the last byte is enough to fail; appending a zero byte below
    // fails as well, so the length is covered too.
    tampered.back() ^= 1;
    EXPECT_THAT(check(sig, tampered).message(), HasSubstr("does not match"));
    auto longer = package;
    longer.push_back(0);
    EXPECT_FALSE(check(sig, longer).ok());
  }
}

TEST_F(MinisignVerify, RefusesASignatureOfAnotherKeyEvenUnderThisKeysId) {
  keys.generate("other");
  const std::string foreign = keys.sign("other", package);
  EXPECT_THAT(check(foreign, package).message(), HasSubstr("another key"));

  // The other key's signature relabelled with this key's id still fails on the signature itself.
  auto raw = *base64::decode(line_of(foreign, 1));
  // Bytes from offset 2 of the decoded signature line hold the key id; overwriting them with this
  // key's id passes the id check, so the failure must come from the signature bytes.
  std::copy(key.key_id.begin(), key.key_id.end(), raw.begin() + 2);
  const std::string relabelled = replace_line(foreign, 1, base64::encode(raw));
  EXPECT_THAT(check(relabelled, package).message(), HasSubstr("does not match"));
}

TEST_F(MinisignVerify, TheTrustedCommentIsCoveredByTheGlobalSignature) {
  const std::string sig = keys.sign("release", package);
  // Index 2 is the trusted comment line; changing only the file name in it must break the global
  // signature.
  const std::string edited = replace_line(sig, 2, "trusted comment: timestamp:1700000000\tfile:orvanet-old");
  EXPECT_THAT(check(edited, package).message(), HasSubstr("signed comment"));
  // A global signature from another signing does not fit this one either.
  const std::string other = keys.sign("release", package, false, "timestamp:1");
  EXPECT_THAT(check(replace_line(sig, 3, line_of(other, 3)), package).message(), HasSubstr("signed comment"));
}

TEST_F(MinisignVerify, TheSignedCommentIsCheckedWithoutTheFileAndReadByField) {
  // Fields are tab-separated name:value pairs; the lookup of vers shows that a name must match
  // whole, not as a prefix of version.
  auto sig = parse_signature(keys.sign("release", package, false, "timestamp:1\tfile:orvanet-1.0.77\tversion:1.0.77"));
  ASSERT_TRUE(sig.ok());
  EXPECT_TRUE(verify_trusted_comment(key, *sig).ok());
  EXPECT_EQ(trusted_field(*sig, "version").value_or("none"), "1.0.77");
  EXPECT_EQ(trusted_field(*sig, "file").value_or("none"), "orvanet-1.0.77");
  EXPECT_EQ(trusted_field(*sig, "vers").value_or("none"), "none");
  auto edited = *sig;
  // verify_trusted_comment takes no message bytes, so it checks the comment against the global
  // signature alone.
  edited.trusted_comment = "timestamp:1\tfile:orvanet-1.0.99\tversion:1.0.99";
  EXPECT_THAT(verify_trusted_comment(key, edited).message(), HasSubstr("signed comment"));
}

TEST_F(MinisignVerify, ReadsTheConfiguredKeyAsBase64OfTheKeyFile) {
  auto decoded = decode_public_key(base64::encode(bytes_of(key_text)));
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded->key, key.key);
  EXPECT_EQ(decoded->key_id, key.key_id);
  // The comment line names the id as minisign prints it.
  EXPECT_THAT(key_text, HasSubstr(key_id_text(key.key_id)));
}

TEST(MinisignParse, PrintsTheKeyIdAsMinisignDoes) {
  // The 8 bytes are read last to first as one hexadecimal number without leading zeros: 0A 8D 25
  // 61 C9 74 EB BD gives A8D2561C974EBBD, and all zeros give 0.
  EXPECT_EQ(key_id_text(KeyId{0xBD, 0xEB, 0x74, 0xC9, 0x61, 0x25, 0x8D, 0x0A}), "A8D2561C974EBBD");
  EXPECT_EQ(key_id_text(KeyId{0x59, 0x32, 0x54, 0x16, 0x08, 0x0D, 0x59, 0x74}), "74590D0816543259");
  EXPECT_EQ(key_id_text(KeyId{}), "0");
}

TEST(MinisignParse, RefusesMalformedKeysAndSignatures) {
  const std::string key_line = "RWRZMlQWCA1ZdM2Jh6agmJgFQT+lTRiI/BUIsBzOccQu6x5HvE+RmcxE";
  EXPECT_TRUE(parse_public_key("untrusted comment: minisign public key 74590D0816543259\n" + key_line + "\n").ok());
  const std::string bad_keys[] = {
      "",
      key_line,                                                                          // no comment line
      "comment: x\n" + key_line,                                                         // not an untrusted comment
      "untrusted comment: x\n" + key_line.substr(0, 52),                                 // short
      "untrusted comment: x\nRXRZMlQWCA1ZdM2Jh6agmJgFQT+lTRiI/BUIsBzOccQu6x5HvE+RmcxE",  // algorithm "Et"
      "untrusted comment: x\n" + key_line + "\nextra line",
      "untrusted comment: x\n" + key_line + " ",  // not strict base64
  };
  for (const auto& k : bad_keys) EXPECT_FALSE(parse_public_key(k).ok()) << k;
  EXPECT_FALSE(decode_public_key("not base64!").ok());
  EXPECT_FALSE(decode_public_key("").ok());

  // Only the form bytes are wrong in the first bad signature, which is otherwise complete with a
  // 64-byte global signature; the last entry is an over-long text.
  const std::string sig74 = base64::encode(std::vector<std::uint8_t>(74, 'E'));  // "EE..." : unknown form
  const std::string global = base64::encode(std::vector<std::uint8_t>(64, 1));
  const std::string bad_sigs[] = {
      "",
      "untrusted comment: x\n" + sig74 + "\ntrusted comment: t\n" + global + "\n",
      "untrusted comment: x\n" + sig74 + "\ntrusted comment: t\n",                    // no global signature
      "untrusted comment: x\n" + sig74 + "\nuntrusted comment: t\n" + global + "\n",  // wrong label
      std::string(20000, 'a'),
  };
  for (const auto& s : bad_sigs) EXPECT_FALSE(parse_signature(s).ok()) << s.substr(0, 60);
}

}  // namespace
}  // namespace orv::minisign
