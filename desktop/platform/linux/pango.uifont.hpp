// The desktop's interface font, handed to the client's pages as a CSS custom property.
#pragma once

#include <string>
#include <string_view>

namespace orv::platform::linux_ {

// A GTK font name ("Cantarell Bold 11", "Noto Sans, Cantarell 10") as a CSS font-family list: each family a
// quoted, escaped string, fontconfig's generic names as CSS keywords. Empty when it names no family.
std::string css_font_families(std::string_view gtk_font_name);

// The user style sheet that gives a page the desktop's interface font as `--desktop-ui-font`, or empty when the
// font name gives no family.
std::string desktop_font_style(std::string_view gtk_font_name);

// GTK's current "gtk-font-name", or empty.
std::string gtk_font_name();

}  // namespace orv::platform::linux_
