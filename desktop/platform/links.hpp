// Registering a development build as the handler of its link schemes (an installed program's entry does that).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::platform {

struct SchemeHandler {
  std::string desktop_id;  // the entry's file name without ".desktop"
  std::string name;        // shown in the desktop's choosers
  std::string exec;        // the Exec key's value, already written for the entry format
  std::string wm_class;    // the windows' class, so the desktop groups them under the entry
  std::vector<std::uint8_t> icon_png;
  std::vector<std::string> schemes;
  std::vector<std::string> replaces;  // entries earlier builds wrote under other names; they are removed
};

class SchemeRegistry {
 public:
  virtual ~SchemeRegistry() = default;
  // Writes the handler's entry and icon for the current user when they differ from what is there. It becomes the
  // default handler of a scheme only where no handler answers it yet or the one that does is of this program's own
  // making (`desktop_id` or one it replaces): a handler the person chose, or an installed Orvanet, keeps the scheme.
  // Best effort: a desktop without a mime database simply keeps the links unregistered.
  virtual void register_handler(const SchemeHandler& handler) = 0;
};

}  // namespace orv::platform
