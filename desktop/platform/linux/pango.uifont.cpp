/*
 * Turns GTK's interface font name into a CSS font-family list for web pages. `gtk_font_name` reads
 * the setting. Pango parses it, and `css_font_families` splits its family part on commas, trims
 * each piece and turns each into a CSS keyword or an escaped, quoted string. `desktop_font_style`
 * wraps the list in a `:root` rule.
 */
#include "pango.uifont.hpp"

#include <gtk/gtk.h>
#include <pango/pango.h>

#include <array>
#include <cstdio>
#include <utility>

#include "../../base/gobject.hpp"

namespace orv::platform::linux_ {

namespace {

// Folds only ASCII letters, which is enough for matching the aliases in `kGeneric`.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// fontconfig's aliases, which a web view resolves through its own keywords rather than as family names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kGeneric{{
    {"sans", "sans-serif"},
    {"sans-serif", "sans-serif"},
    {"sans serif", "sans-serif"},
    {"serif", "serif"},
    {"monospace", "monospace"},
    {"mono", "monospace"},
    {"system-ui", "system-ui"},
}};

// A CSS string: quotes, backslashes and control characters as hex escapes, so no name can end the string.
std::string css_string(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f) {
      char escape[8];
      // The trailing space ends the CSS hex escape, so a following hex digit is not read into it:
      // '"' (0x22) becomes "\22 ".
      std::snprintf(escape, sizeof escape, "\\%x ", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string css_font_families(std::string_view gtk_font_name) {
  const std::string name(gtk_font_name);
  const GOwn<PangoFontDescription, pango_font_description_free> description(
      pango_font_description_from_string(name.c_str()));
  // An unparsable name or one with no family gives an empty list and an empty result.
  const char* family = description ? pango_font_description_get_family(description.get()) : nullptr;
  const std::string families = family ? family : "";

  std::string out;
  std::string_view rest = families;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string_view one = trim(rest.substr(0, comma));
    // Without a comma the rest becomes empty and ends the loop: "Noto Sans, Cantarell" yields
    // "Noto Sans", then "Cantarell".
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    // Pieces that trim to nothing, as in "A,,B", are dropped.
    if (one.empty()) continue;
    const std::string key = lower(one);
    std::string css = css_string(one);
    // Matching is case-insensitive: "Sans" lowers to "sans" and is emitted as the bare keyword
    // sans-serif, not as a quoted name.
    for (const auto& [alias, keyword] : kGeneric)
      if (key == alias) css = keyword;
    if (!out.empty()) out += ", ";
    out += css;
  }
  return out;
}

std::string desktop_font_style(std::string_view gtk_font_name) {
  const std::string families = css_font_families(gtk_font_name);
  return families.empty() ? std::string() : ":root { --desktop-ui-font: " + families + "; }";
}

std::string gtk_font_name() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return {};
  gchar* name = nullptr;
  g_object_get(settings, "gtk-font-name", &name, nullptr);
  // Frees GTK's copy when the function returns, after the returned `std::string` has been built
  // from it.
  const GChars held(name);
  return name ? name : "";
}

}  // namespace orv::platform::linux_
