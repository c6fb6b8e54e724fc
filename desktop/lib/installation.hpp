// Where this copy of the program sits on the machine, and the names the desktop knows it by. Pure and thread-safe
// (locate only reads the file system).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace orv::install {

// What the folders around the program say about it.
struct Installation {
  std::filesystem::path program;
  // Installed: the program is <prefix>/bin/<name> and the entry <prefix>/share/applications/<identifier>.desktop
  // that `make install` and the package put beside it exists.
  bool installed = false;
  std::filesystem::path prefix;  // when installed
  // The package format that put it there ("deb"), from the package's marker file; empty when no package manager
  // owns the program.
  std::string package_type;
};

Installation locate(const std::filesystem::path& program, std::string_view identifier);

// The marker a package leaves below its prefix, naming its format; `make install` leaves none.
std::filesystem::path package_marker(const std::filesystem::path& prefix);

// The identity windows, toasts, the badge and the link handler are known by: the configured identifier when
// installed, else the development identity (the identifier followed by ".devel"), so the two never mix.
std::string application_id(const Installation& where, std::string_view identifier);

// The development build's icon, written beside its handler entry in the user's icon theme.
std::filesystem::path development_icon(const std::filesystem::path& data_home, std::string_view application_id);

// The installed program's icon in its prefix's hicolor theme (the size toasts carry).
std::filesystem::path installed_icon(const std::filesystem::path& prefix, std::string_view application_id);

// The icon every toast carries, as a file address: the installed theme icon (by name when its file is missing),
// or the development icon.
std::string toast_icon(const Installation& where, std::string_view application_id,
                       const std::filesystem::path& data_home);

// Who a toast is from on this desktop: the desktop entry it belongs to and the icon it carries. Installed, the
// configured identifier and its theme icon; run from anywhere else, the development identity and its own icon.
struct ToastSender {
  std::string identity;
  std::string icon;
};
ToastSender toast_sender(const std::filesystem::path& program, std::string_view identifier,
                         const std::filesystem::path& data_home);

// A desktop entry's string value: backslash, line feed and tab escaped.
std::string entry_string(std::string_view text);

// A program path as the command of a desktop entry's Exec key, written so every launcher runs it: bare when it
// holds no character the desktop-entry format reserves, else double-quoted with that format's escapes, and "%"
// doubled; the result is escaped as a string value (each backslash doubled). A path that is not UTF-8, or that
// holds a control character other than tab and line feed, cannot be written.
result<std::string> exec_command(std::string_view path);

}  // namespace orv::install
