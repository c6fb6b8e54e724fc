/*
 * Registers a system-wide chord whose reports are posted onto the app's main loop and passed to
 * the one handler given at construction; start must run first.
 */
#include "global_shortcut.hpp"

namespace orv::host {

result<void> GlobalShortcutPlugin::register_chord(const platform::Chord& chord) {
  if (!app_) return fail("the global-shortcut plug-in is not running");
  App* app = app_;
  ShortcutHandler handler = handler_;
  return app->platform().shortcut.register_chord(chord, [app, handler](const platform::Chord& c, platform::KeyState s) {
    app->post([app, handler, c, s] {
      if (handler) handler(*app, c, s);
    });
  });
}

}  // namespace orv::host
