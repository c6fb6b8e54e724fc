/*
 * Grabs system-wide key chords on X11 and reports their presses and releases. register_chord opens
 * a private display connection on first use and turns the chord's key name into a keycode. It then
 * grabs that key on the root window under the chord's modifiers in each Caps Lock and Num Lock
 * combination, and gives every variant back if the server refuses one. The GLib main loop watches
 * the connection and calls dispatch, which matches key events against grabs_; each grab's held
 * flag keeps a held chord to one press report. unregister_all drops all grabs, and the destructor
 * then removes the watch and closes the display.
 */
#include "x11.shortcut.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <glib-unix.h>
#include <glib.h>

#include <cctype>

namespace orv::platform {

namespace {

// Xlib reports a refused grab through the process-wide error handler; it is swapped in only around our own
// requests and passes errors of other connections on to the handler it replaced.
struct GrabErrorTrap {
  static inline Display* display = nullptr;
  static inline bool refused = false;
  static inline XErrorHandler previous = nullptr;

  // Any error on the trapped display, whatever its kind, only sets refused; errors of other
  // displays go to the earlier handler, or are dropped when there was none.
  static int handler(Display* d, XErrorEvent* e) {
    if (d == display) {
      refused = true;
      return 0;
    }
    return previous ? previous(d, e) : 0;
  }
  explicit GrabErrorTrap(Display* d) {
    // Syncing before installing the handler sends errors from earlier requests to the old handler,
    // so they are not counted as a refused grab.
    XSync(d, False);
    display = d;
    refused = false;
    previous = XSetErrorHandler(&GrabErrorTrap::handler);
  }
  // Waits for the server's answers to everything sent so far; true when any request was refused.
  bool sync() {
    XSync(display, False);
    bool r = refused;
    refused = false;
    return r;
  }
  // Syncs once more before restoring the old handler, so late errors from the trapped requests
  // still land here.
  ~GrabErrorTrap() {
    XSync(display, False);
    XSetErrorHandler(previous);
    display = nullptr;
  }
};

// A name that matches no keysym as written is retried in lower case; NoSymbol from both tries
// means the key is unknown.
KeySym keysym_for(const std::string& key) {
  KeySym sym = XStringToKeysym(key.c_str());
  if (sym != NoSymbol) return sym;
  std::string lower;
  for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return XStringToKeysym(lower.c_str());
}

// Alt is taken as Mod1 and Super as Mod4; dispatch compares event state against exactly these four
// bits.
unsigned modifier_mask(const Chord& chord) {
  unsigned m = 0;
  if (chord.control) m |= ControlMask;
  if (chord.shift) m |= ShiftMask;
  if (chord.alt) m |= Mod1Mask;
  if (chord.super) m |= Mod4Mask;
  return m;
}

// Returning G_SOURCE_CONTINUE keeps the watch installed after every call.
gboolean readable(gint, GIOCondition, gpointer data) {
  static_cast<X11Shortcut*>(data)->dispatch();
  return G_SOURCE_CONTINUE;
}

}  // namespace

// Modifiers always come out in Ctrl, Shift, Alt, Super order; control with key "Space" gives
// "Ctrl+Space".
std::string chord_label(const Chord& chord) {
  std::string s;
  if (chord.control) s += "Ctrl+";
  if (chord.shift) s += "Shift+";
  if (chord.alt) s += "Alt+";
  if (chord.super) s += "Super+";
  return s + chord.key;
}

// Grabs are released while the display is still open, and the watch is removed before the close so
// the main loop stops polling that descriptor first.
X11Shortcut::~X11Shortcut() {
  unregister_all();
  if (watch_ != 0) g_source_remove(watch_);
  if (display_ != nullptr) XCloseDisplay(display_);
}

result<void> X11Shortcut::connect() {
  // A second call keeps the existing connection and watch.
  if (display_ != nullptr) return {};
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return fail("System-wide shortcuts need an X display, and none could be opened.");
  // A held key then repeats as presses only, without the release in between.
  Bool supported = False;
  // When the server lacks this feature, dispatch's same-time-stamp check handles the release and
  // press pairs instead.
  XkbSetDetectableAutoRepeat(display_, True, &supported);
  watch_ = g_unix_fd_add(ConnectionNumber(display_), G_IO_IN, readable, this);
  return {};
}

unsigned X11Shortcut::lock_masks() const {
  unsigned num_lock = 0;
  const KeyCode num_code = XKeysymToKeycode(display_, XK_Num_Lock);
  if (XModifierKeymap* map = XGetModifierMapping(display_)) {
    // If Num Lock's keycode sits in modifier row 4, num_lock becomes 1<<4, which is Mod2Mask; a
    // later matching row overrides an earlier one.
    for (int mod = 0; mod < 8 && num_code != 0; ++mod)
      for (int k = 0; k < map->max_keypermod; ++k)
        if (map->modifiermap[mod * map->max_keypermod + k] == num_code) num_lock = 1u << mod;
    XFreeModifiermap(map);
  }
  if (num_lock == 0) num_lock = Mod2Mask;  // the usual place when the map does not say
  return LockMask | num_lock;
}

result<void> X11Shortcut::register_chord(const Chord& chord, std::function<void(const Chord&, KeyState)> report) {
  if (auto r = connect(); !r) return r;
  const std::string label = chord_label(chord);
  const KeySym sym = keysym_for(chord.key);
  // A keysym with no key on the current layout gives keycode 0 and fails like an unknown name.
  const int keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
  if (keycode == 0) return fail("The shortcut " + label + " names a key this keyboard does not have.");

  const unsigned base = modifier_mask(chord);
  const unsigned locks = lock_masks();
  // With Num Lock on Mod2, a Ctrl+Space chord is grabbed as Control, Control|Lock, Control|Mod2
  // and Control|Lock|Mod2.
  const unsigned num_lock = locks & ~static_cast<unsigned>(LockMask);
  const unsigned variants[] = {0u, static_cast<unsigned>(LockMask), num_lock, locks};
  const Window root = DefaultRootWindow(display_);

  bool refused = false;
  {
    GrabErrorTrap trap(display_);
    // All four requests are sent before a single sync collects any refusal.
    for (unsigned v : variants) XGrabKey(display_, keycode, base | v, root, True, GrabModeAsync, GrabModeAsync);
    refused = trap.sync();
    if (refused) {
      // Another client holds at least one variant: give back whatever we got.
      for (unsigned v : variants) XUngrabKey(display_, keycode, base | v, root);
      // Synced while the trap is still installed, so errors from the ungrabs are absorbed by it.
      trap.sync();
    }
  }
  if (refused) return fail("The shortcut " + label + " is already in use by another program.");

  // Only the base mask is stored; dispatch masks lock bits away, so one entry covers all four
  // grabs.
  grabs_.push_back(Grab{chord, keycode, base, std::move(report), false});
  return {};
}

void X11Shortcut::unregister_all() {
  if (display_ == nullptr) return;
  const Window root = DefaultRootWindow(display_);
  // AnyModifier releases every lock variant of the keycode in one request.
  for (const auto& g : grabs_) XUngrabKey(display_, g.keycode, AnyModifier, root);
  grabs_.clear();
  XSync(display_, False);
}

void X11Shortcut::dispatch() {
  if (display_ == nullptr) return;
  // Lock bits are left out so Caps Lock or Num Lock being on does not prevent a match.
  const unsigned relevant = ControlMask | ShiftMask | Mod1Mask | Mod4Mask;
  while (XPending(display_) > 0) {
    XEvent ev;
    XNextEvent(display_, &ev);
    if (ev.type != KeyPress && ev.type != KeyRelease) continue;
    const XKeyEvent& key = ev.xkey;
    for (auto& g : grabs_) {
      if (static_cast<int>(key.keycode) != g.keycode) continue;
      if (ev.type == KeyPress) {
        // Modifiers must match exactly: Ctrl+Shift+Space does not fire a Ctrl+Space grab. A press
        // while held is a repeat and is dropped.
        if ((key.state & relevant) != g.modifiers || g.held) continue;
        g.held = true;
        if (g.report) g.report(g.chord, KeyState::pressed);
      } else {
        // Without detectable auto-repeat a repeat arrives as a release and a press with the same time stamp.
        if (XEventsQueued(display_, QueuedAfterReading) > 0) {
          XEvent next;
          XPeekEvent(display_, &next);
          // Skips this release only; the repeated press that follows is then dropped because held
          // is still true.
          if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time) continue;
        }
        // Releases ignore modifiers, so letting go of Ctrl before Space still reports released; a
        // release with no reported press is ignored.
        if (!g.held) continue;
        g.held = false;
        if (g.report) g.report(g.chord, KeyState::released);
      }
    }
  }
}

}  // namespace orv::platform
