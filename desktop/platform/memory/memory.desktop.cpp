// Tray, shortcut and notifications in memory.
#include "memory.hpp"

namespace orv::platform::memory {

// The toast and its callback share an index, so activate(n) reaches the n-th successful show; a
// failing show records neither.
result<void> MemoryNotifier::show(const Toast& toast, ToastActivated on_activated) {
  if (fail_with) return fail(*fail_with);
  shown.push_back(toast);
  callbacks_.push_back(std::move(on_activated));
  return {};
}

// Out-of-range indexes and empty callbacks are ignored.
void MemoryNotifier::activate(std::size_t index, const std::string& action) {
  if (index < callbacks_.size() && callbacks_[index]) callbacks_[index](action);
}

result<void> MemoryTray::build(TraySpec spec) {
  if (fail_with) return fail(*fail_with);
  built = std::move(spec);
  return {};
}

// Does nothing before a successful build.
void MemoryTray::choose(const std::string& item_id) {
  if (built && built->on_menu) built->on_menu(item_id);
}

result<void> MemoryShortcut::register_chord(const Chord& chord, std::function<void(const Chord&, KeyState)> report) {
  if (fail_with) return fail(*fail_with);
  registered = chord;
  report_ = std::move(report);
  return {};
}

// Reports the chord last registered; after unregister_all, presses are dropped even though report_
// is still kept.
void MemoryShortcut::press(KeyState state) {
  if (registered && report_) report_(*registered, state);
}

}  // namespace orv::platform::memory
