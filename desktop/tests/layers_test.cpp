// The shell's folders stack one way: base/ beneath everything; lib/ on base; the platform interfaces on base; the
// host and each platform backend on those; the program (src/), the tests and the fuzz targets on top. A file
// includes only what lies beneath its own folder, so no layer reaches up again unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The part of the shell a file belongs to: its top folder, and for a platform backend its own folder as well.
std::string part_of(const fs::path& relative) {
  const std::vector<fs::path> parts(relative.begin(), relative.end());
  if (parts.size() > 2 && parts[0] == "platform") return "platform/" + parts[1].string();
  return parts.empty() ? std::string() : parts[0].string();
}

// What the files of a part may include besides the system's headers; nothing for the parts on top, which may
// include anything.
std::optional<std::set<std::string>> allowed_for(const std::string& part) {
  if (part == "base") return std::set<std::string>{"base"};
  if (part == "lib") return std::set<std::string>{"base", "lib"};
  if (part == "platform") return std::set<std::string>{"base", "platform"};
  if (part.starts_with("platform/")) return std::set<std::string>{"base", "lib", "platform", part};
  if (part == "host") return std::set<std::string>{"base", "lib", "platform", "host"};
  return std::nullopt;
}

// The file of the tree an include names, as the compiler finds it: a quoted name beside the including file first,
// then from the tree's root (the include path); nothing for a system header.
std::optional<fs::path> resolve(const fs::path& root, const fs::path& file, const std::string& name, bool quoted) {
  std::vector<fs::path> from{root};
  if (quoted) from.insert(from.begin(), file.parent_path());
  for (const auto& dir : from) {
    const fs::path candidate = (dir / name).lexically_normal();
    if (fs::is_regular_file(candidate)) return candidate.lexically_relative(root);
  }
  return std::nullopt;
}

struct Scan {
  std::vector<std::string> breaks;  // "<file> includes <file>", sorted
  int includes = 0;                 // of the ruled parts, so an empty scan cannot pass for a clean one
};

Scan scan_layers(const fs::path& root) {
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  Scan scan;
  for (const char* top : {"base", "lib", "platform", "host"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".hpp" && ext != ".cpp" && ext != ".h")) continue;
      const fs::path relative = entry.path().lexically_relative(root);
      const auto allowed = allowed_for(part_of(relative));
      if (!allowed) continue;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, m, include_line)) continue;
        const bool quoted = m[1] == "\"";
        const std::string name = m[2];
        const auto target = resolve(root, entry.path(), name, quoted);
        if (quoted || target) ++scan.includes;
        if (!target) {
          // A quoted name that is no file here is a generated header, which belongs to the program alone.
          if (quoted)
            scan.breaks.push_back(relative.string() + " includes " + name + ", which is no file of the shell");
          continue;
        }
        if (!allowed->contains(part_of(*target)))
          scan.breaks.push_back(relative.string() + " includes " + target->string());
      }
    }
  }
  std::sort(scan.breaks.begin(), scan.breaks.end());
  return scan;
}

std::string listed(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

TEST(Layers, NoFolderOfTheShellIncludesOneAboveIt) {
  const auto scan = scan_layers(ORVANET_SOURCE_DIR);
  EXPECT_GT(scan.includes, 50) << "the scan found the shell's own includes";
  EXPECT_TRUE(scan.breaks.empty()) << "includes against the layers:" << listed(scan.breaks);
}

TEST(Layers, AnIncludeThatReachesUpIsFoundHoweverItIsWritten) {
  const fs::path root = testing::make_temp_root("layers");
  const std::vector<std::pair<std::string, std::string>> files = {
      // Beneath: nothing of the shell's other folders; a system header and a commented include are no includes.
      {"base/result.hpp", "#include <string>\n// #include \"../lib/url.hpp\"\n"},
      {"base/utf8.hpp", "#include \"../lib/url.hpp\"\n"},
      // The libraries: base and each other.
      {"lib/url.hpp", "#include \"base/result.hpp\"\n#include \"url_internal.hpp\"\n"},
      {"lib/url_internal.hpp", "#  include \"host/bridge.hpp\"\n"},
      {"lib/url.cpp", "#include \"url.hpp\"\n#include \"shell_contract.hpp\"\n"},
      // The interfaces: base and each other.
      {"platform/window.hpp", "#include \"../base/result.hpp\"\n#include \"../host/bridge.hpp\"\n"},
      {"platform/vault.hpp", "#include \"window.hpp\"\n#include \"lib/url.hpp\"\n"},
      // A backend: base, the libraries, the interfaces and its own folder.
      {"platform/linux/web.hpp", "#include \"../window.hpp\"\n"},
      {"platform/linux/web.cpp",
       "#include \"web.hpp\"\n#include \"lib/url.hpp\"\n#include \"../../base/utf8.hpp\"\n"
       "#include \"../../host/bridge.hpp\"\n#include \"../memory/memory.hpp\"\n"},
      {"platform/memory/memory.hpp", "#include \"../vault.hpp\"\n"},
      // The host: base, the libraries, the interfaces and itself; never the program.
      {"host/bridge.hpp", "#include \"../base/result.hpp\"\n#include \"../platform/window.hpp\"\n"},
      {"host/plugins/notify.cpp",
       "#include \"../bridge.hpp\"\n#include \"lib/url.hpp\"\n#include \"src/notify.hpp\"\n#include <src/main.hpp>\n"
       "#include \"../../platform/linux/web.hpp\"\n"},
      // The program on top may include anything.
      {"src/notify.hpp", "#include \"host/bridge.hpp\"\n#include \"platform/linux/web.hpp\"\n"},
      {"src/main.hpp", "#include \"shell_contract.hpp\"\n"},
  };
  for (const auto& [name, text] : files) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name) << text;
  }
  const auto scan = scan_layers(root);
  fs::remove_all(root);
  const std::vector<std::string> expected = {
      "base/utf8.hpp includes lib/url.hpp",
      "host/plugins/notify.cpp includes platform/linux/web.hpp",
      "host/plugins/notify.cpp includes src/main.hpp",
      "host/plugins/notify.cpp includes src/notify.hpp",
      "lib/url.cpp includes shell_contract.hpp, which is no file of the shell",
      "lib/url_internal.hpp includes host/bridge.hpp",
      "platform/linux/web.cpp includes host/bridge.hpp",
      "platform/linux/web.cpp includes platform/memory/memory.hpp",
      "platform/vault.hpp includes lib/url.hpp",
      "platform/window.hpp includes host/bridge.hpp",
  };
  EXPECT_EQ(scan.breaks, expected) << listed(scan.breaks);
}

}  // namespace
}  // namespace orv
