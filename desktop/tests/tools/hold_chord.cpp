// Holds Ctrl+Shift+Space through the X11 shortcut backend and prints what it reports, one line each:
// "held" once the grab stands, then "pressed" / "released"; "refused: <text>" and status 3 when the grab is refused.
// Ends on SIGTERM or SIGINT. Desktop tests use it as "another program holding the chord" and to watch the grab.
#include <glib-unix.h>
#include <glib.h>

#include <cstdio>

#include "platform/linux/x11.shortcut.hpp"

int main() {
  orv::platform::X11Shortcut shortcut;
  orv::platform::Chord chord;
  chord.control = true;
  chord.shift = true;
  chord.key = "Space";
  auto held = shortcut.register_chord(chord, [](const orv::platform::Chord&, orv::platform::KeyState state) {
    std::printf("%s\n", state == orv::platform::KeyState::pressed ? "pressed" : "released");
    std::fflush(stdout);
  });
  if (!held) {
    std::printf("refused: %s\n", held.message().c_str());
    return 3;
  }
  std::printf("held\n");
  std::fflush(stdout);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  auto quit = [](gpointer l) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(l));
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGTERM, quit, loop);
  g_unix_signal_add(SIGINT, quit, loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
