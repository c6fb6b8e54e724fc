#include "platform/linux/pango.uifont.hpp"

#include <gtest/gtest.h>

namespace orv::platform::linux_ {
namespace {

TEST(UiFont, GivesTheFamiliesOfAGtkFontNameAsCss) {
  const struct {
    const char* name;
    const char* css;
  } cases[] = {
      {"Cantarell 11", "\"Cantarell\""},
      {"Noto Sans Bold Italic 10", "\"Noto Sans\""},
      {"Noto Sans, Cantarell 10", "\"Noto Sans\", \"Cantarell\""},
      {"Sans 10", "sans-serif"},
      {"Monospace 9", "monospace"},
      {"Ubuntu,Sans 11", "\"Ubuntu\", sans-serif"},
      {"", ""},
      {"11", ""},
      // Nothing in a name can close the string and add rules of its own.
      {"Evil\"; } body { display: none; } x 10", "\"Evil\\22 ; } body { display: none; } x\""},
      {"Back\\slash 10", "\"Back\\5c slash\""},
  };
  for (const auto& c : cases) EXPECT_EQ(css_font_families(c.name), c.css) << c.name;
}

TEST(UiFont, NamesTheFontOnTheRootOrNothing) {
  EXPECT_EQ(desktop_font_style("Cantarell 11"), ":root { --desktop-ui-font: \"Cantarell\"; }");
  EXPECT_EQ(desktop_font_style("12"), "");
}

}  // namespace
}  // namespace orv::platform::linux_
