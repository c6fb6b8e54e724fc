/*
 * Pins how keyring_label names a keyring entry: the part before the colon picks the wording, and
 * at most eight characters after it follow in parentheses, left out entirely when nothing follows.
 */
#include <gtest/gtest.h>

#include "platform/linux/libsecret.vault.hpp"

namespace orv::platform {
namespace {

TEST(KeyringLabel, SaysWhatTheEntryHoldsAndWhoseItIs) {
  const struct {
    const char* account;
    const char* label;
  } cases[] = {
      {"key:0f1e2d3c4b5a69788796a5b4c3d2e1f0", "Orvanet storage key (0f1e2d3c)"},
      {"session:a1b2c3d4e5f6", "Orvanet sign-in (a1b2c3d4)"},
      {"session:abc", "Orvanet sign-in (abc)"},
      {"other:a1b2c3d4e5f6", "Orvanet (a1b2c3d4)"},
      {"key:", "Orvanet storage key"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyring_label(c.account), c.label) << c.account;
}

}  // namespace
}  // namespace orv::platform
