// One system-wide key chord.
#pragma once

#include <functional>
#include <string>

#include "../base/result.hpp"

namespace orv::platform {

enum class KeyState { pressed, released };

struct Chord {
  bool control = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
  std::string key;  // "Space"
};

class Shortcut {
 public:
  virtual ~Shortcut() = default;
  // Reports arrive on any thread; a chord held down is reported pressed once.
  virtual result<void> register_chord(const Chord& chord, std::function<void(const Chord&, KeyState)> report) = 0;
  virtual void unregister_all() = 0;
};

}  // namespace orv::platform
