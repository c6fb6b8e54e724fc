// System-wide key chords on X11: passive key grabs on the root window over a connection of our own.
#pragma once

#include <string>
#include <vector>

#include "../shortcut.hpp"

struct _XDisplay;

namespace orv::platform {

// "Ctrl+Shift+Space" and the like, for messages.
std::string chord_label(const Chord& chord);

// Main thread: grabs are made there and reports are read on the GLib main loop. A grab is held with and without
// Caps Lock and Num Lock; a chord held down is reported pressed once (key repeat is swallowed). A grab the X server
// refuses because another client holds the chord is a registration failure.
class X11Shortcut : public Shortcut {
 public:
  X11Shortcut() = default;
  ~X11Shortcut() override;
  X11Shortcut(const X11Shortcut&) = delete;
  X11Shortcut& operator=(const X11Shortcut&) = delete;

  result<void> register_chord(const Chord& chord, std::function<void(const Chord&, KeyState)> report) override;
  void unregister_all() override;

  // Reads what the X server has sent; called by the main loop when the connection is readable.
  void dispatch();

 private:
  struct Grab {
    Chord chord;
    int keycode = 0;
    unsigned modifiers = 0;
    std::function<void(const Chord&, KeyState)> report;
    bool held = false;
  };
  result<void> connect();
  unsigned lock_masks() const;  // Caps Lock and Num Lock masks on this server

  _XDisplay* display_ = nullptr;
  unsigned watch_ = 0;  // GLib source id
  std::vector<Grab> grabs_;
};

}  // namespace orv::platform
