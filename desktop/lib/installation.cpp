/*
 * Works out from the program's own path whether it is an installed copy, and derives the identity
 * and icon its notifications use. locate requires <prefix>/bin/<program> plus the desktop entry
 * under that prefix, then reads the optional package marker. application_id, toast_icon and
 * toast_sender build on its result. entry_string and exec_command turn a program path into a value
 * fit for a desktop entry's Exec key.
 */
#include "installation.hpp"

#include <glib.h>

#include <fstream>
#include <memory>

#include "base/gobject.hpp"
#include "base/utf8.hpp"

namespace orv::install {

namespace {

constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

}  // namespace

std::filesystem::path package_marker(const std::filesystem::path& prefix) {
  return prefix / "share" / "orvanet" / "package-type";
}

Installation locate(const std::filesystem::path& program, std::string_view identifier) {
  Installation where;
  where.program = program;
  const auto bin = program.parent_path();
  // For example, /usr/bin/app gives prefix /usr. A program outside a folder named bin is never
  // treated as installed.
  if (bin.filename() != "bin") return where;
  const auto prefix = bin.parent_path();
  std::error_code ec;
  const auto entry = prefix / "share" / "applications" / (std::string(identifier) + ".desktop");
  if (!std::filesystem::is_regular_file(entry, ec)) return where;
  where.installed = true;
  where.prefix = prefix;
  std::ifstream marker(package_marker(prefix));
  std::string type;
  // Only the first line is read, with trailing spaces, tabs and a carriage return stripped. A
  // missing marker leaves package_type empty.
  if (marker && std::getline(marker, type)) {
    while (!type.empty() && (type.back() == ' ' || type.back() == '\r' || type.back() == '\t')) type.pop_back();
    where.package_type = type;
  }
  return where;
}

std::string application_id(const Installation& where, std::string_view identifier) {
  std::string id(identifier);
  if (!where.installed) id += ".devel";
  return id;
}

std::filesystem::path development_icon(const std::filesystem::path& data_home, std::string_view application_id) {
  return data_home / "icons" / "hicolor" / "128x128" / "apps" / (std::string(application_id) + ".png");
}

std::filesystem::path installed_icon(const std::filesystem::path& prefix, std::string_view application_id) {
  return prefix / "share" / "icons" / "hicolor" / "128x128" / "apps" / (std::string(application_id) + ".png");
}

std::string toast_icon(const Installation& where, std::string_view application_id,
                       const std::filesystem::path& data_home) {
  // By file: a notification server finds a theme icon by name only in a theme folder with an index, and a
  // per-user prefix (~/.local) has none.
  auto icon = development_icon(data_home, application_id);
  if (where.installed) {
    icon = installed_icon(where.prefix, application_id);
    std::error_code ec;
    // When the installed icon file is missing, the bare id is returned, which the notification
    // server looks up by theme name.
    if (!std::filesystem::is_regular_file(icon, ec)) return std::string(application_id);
  }
  GChars uri(g_filename_to_uri(icon.c_str(), nullptr, nullptr));
  // g_filename_to_uri returns null for a relative path, which gives an empty string here.
  return uri ? uri.get() : "";
}

ToastSender toast_sender(const std::filesystem::path& program, std::string_view identifier,
                         const std::filesystem::path& data_home) {
  const auto where = locate(program, identifier);
  const auto id = application_id(where, identifier);
  return ToastSender{id, toast_icon(where, id, data_home)};
}

std::string entry_string(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

result<std::string> exec_command(std::string_view path) {
  std::size_t at = 0;
  char32_t cp = 0;
  // Refuses invalid UTF-8 and any control character that the Exec format cannot carry.
  while (at < path.size())
    if (!utf8::next(path, at, cp) || (cp < 0x20 && cp != '\t' && cp != '\n') || cp == 0x7F)
      return fail("The program's path cannot be written in a desktop entry.");
  const bool quote = path.empty() || path.find_first_of(kReserved) != std::string_view::npos;
  // The quoting rule's own escapes first, then the string value's: a quoted backslash ends up as four.
  std::string argument;
  if (quote) argument += '"';
  for (char c : path) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
    argument += c;
    // '%' starts a field code, so each one is doubled whether the path is quoted or not: a/50%b
    // becomes a/50%%b.
    if (c == '%') argument += '%';
  }
  if (quote) argument += '"';
  // For example, /opt/my app/x is quoted because of its space and becomes "/opt/my app/x", which
  // needs no further escaping.
  return entry_string(argument);
}

}  // namespace orv::install
