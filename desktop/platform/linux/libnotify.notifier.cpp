/*
 * Sends desktop notifications through libnotify and keeps each shown toast alive until the server
 * closes it. `show` initialises libnotify once, asks once for the "body-markup" capability and
 * escapes the body to match. It then builds a `ShownToast` that owns the notification and its
 * callbacks, wires the action and "closed" signals to it, and stores it in `shown_` under a rising
 * key. When the server closes it, `closed` calls `forget`, which erases the entry on a later idle
 * turn. The idle callback first checks the shared `alive_` flag, so a destroyed notifier is never
 * touched.
 */
#include "libnotify.notifier.hpp"

#include <libnotify/notify.h>

#include <cstring>

#include "../../base/gobject.hpp"

namespace orv::platform {

namespace {

constexpr const char* kDefaultAction = "default";  // the server invokes it for a click on the body
constexpr const char* kDefaultLabel = "Open";      // libnotify wants a label; servers do not show it as a button

// Whether the server advertises a capability; nullopt when it cannot be asked.
std::optional<bool> server_capability(const char* capability) {
  const GCharsList caps(notify_get_server_caps());
  // A null list means the server could not be asked, so `show` leaves `body_markup_` unset and
  // asks again on the next toast.
  if (caps == nullptr) return std::nullopt;
  bool found = false;
  for (GList* c = caps.get(); c != nullptr; c = c->next)
    if (std::strcmp(static_cast<const char*>(c->data), capability) == 0) found = true;
  return found;
}

// The server's own sentence, without GDBus's remote-error prefix.
std::string error_text(const GErrorBox& error, const char* fallback) {
  if (!error) return fallback;
  // Strips the prefix in place, so the message read on the next line is already the shortened one.
  g_dbus_error_strip_remote_error(error.get());
  std::string text = error.get()->message ? error.get()->message : "";
  // An error with no message, or an empty one, also yields the fallback.
  return text.empty() ? fallback : text;
}

}  // namespace

// With markup, "a<b & c" becomes "a&lt;b &amp; c"; without it the server shows text literally, so
// the body goes unchanged.
std::string notification_body(std::string_view body, bool server_takes_markup) {
  if (!server_takes_markup) return std::string(body);
  std::string out;
  out.reserve(body.size());
  for (char c : body) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Its address is the user data of every signal handler on the notification, so it lives behind a
// `unique_ptr` and never moves.
struct ShownToast {
  unsigned long key = 0;
  GRef<NotifyNotification> notification;
  ToastActivated on_activated;
  std::function<void(unsigned long)> on_closed;
  ~ShownToast() {
    // Disconnecting here keeps a later emission from handing the handlers a pointer to this freed
    // struct.
    if (notification) g_signal_handlers_disconnect_by_data(notification.get(), this);
  }
};

namespace {

void action_invoked(NotifyNotification*, char* action, gpointer data) {
  auto* shown = static_cast<ShownToast*>(data);
  // The body click (`kDefaultAction`) and a null action both map to an empty id; any other action
  // passes its own id.
  const std::string id = (action == nullptr || std::strcmp(action, kDefaultAction) == 0) ? "" : action;
  if (shown->on_activated) shown->on_activated(id);
}

void closed(NotifyNotification*, gpointer data) {
  auto* shown = static_cast<ShownToast*>(data);
  // Disconnects first so no action arrives after the close; the erase itself is deferred by
  // `forget`.
  g_signal_handlers_disconnect_by_data(shown->notification.get(), shown);
  if (shown->on_closed) shown->on_closed(shown->key);
}

}  // namespace

LibnotifyNotifier::LibnotifyNotifier() = default;

LibnotifyNotifier::~LibnotifyNotifier() {
  *alive_ = false;
  // Each `ShownToast` destructor disconnects its handlers, so no signal reaches a freed toast
  // after this.
  shown_.clear();
  // libnotify stays initialised: other parts of the process may use it too.
}

result<void> LibnotifyNotifier::ensure_init(const std::string& identity) {
  if (!initialised_) {
    // Accepts an initialisation done elsewhere in the process; `initialised_` spares the check on
    // later calls.
    if (!notify_is_initted() && !notify_init(identity.c_str()))
      return fail("The notification service could not be reached.");
    initialised_ = true;
  }
  return {};
}

void LibnotifyNotifier::forget(unsigned long key) {
  // Released on the next turn of the loop, not inside the notification's own signal emission.
  struct Release {
    std::weak_ptr<bool> alive;
    LibnotifyNotifier* owner;
    unsigned long key;
  };
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* r = static_cast<Release*>(data);
        // After the notifier is destroyed the lock fails or reads false, and only the `Release`
        // itself is freed.
        if (auto alive = r->alive.lock(); alive && *alive) r->owner->shown_.erase(r->key);
        delete r;
        return G_SOURCE_REMOVE;
      },
      new Release{alive_, this, key});
}

result<void> LibnotifyNotifier::show(const Toast& toast, ToastActivated on_activated) {
  // With an empty `app_name` the identity doubles as the name given to libnotify.
  const std::string& name = toast.app_name.empty() ? toast.app_identity : toast.app_name;
  if (auto r = ensure_init(name); !r) return r;
  if (!body_markup_) body_markup_ = server_capability("body-markup");
  const std::string body = notification_body(toast.body, body_markup_.value_or(false));

  auto shown = std::make_unique<ShownToast>();
  // `next_` starts at 1 and only grows, so each toast of this notifier gets its own key.
  shown->key = next_++;
  shown->on_activated = std::move(on_activated);
  // Capturing `this` holds because the notifier's destructor clears `shown_`, disconnecting
  // "closed" before `this` goes.
  shown->on_closed = [this](unsigned long key) { forget(key); };
  shown->notification = GRef<NotifyNotification>(notify_notification_new(
      toast.title.c_str(), body.c_str(), toast.app_icon.empty() ? nullptr : toast.app_icon.c_str()));
  if (!shown->notification) return fail("The notification could not be created.");
  NotifyNotification* n = shown->notification.get();

  if (!toast.app_identity.empty())
    notify_notification_set_hint(n, "desktop-entry", g_variant_new_string(toast.app_identity.c_str()));
  if (toast.silent) {
    notify_notification_set_hint(n, "suppress-sound", g_variant_new_boolean(TRUE));
  } else if (!toast.sound.empty()) {
    notify_notification_set_hint(n, "sound-name", g_variant_new_string(toast.sound.c_str()));
  }
  notify_notification_set_timeout(n, toast.long_lived ? kLongLivedTimeoutMs : NOTIFY_EXPIRES_DEFAULT);
  if (toast.urgent) notify_notification_set_urgency(n, NOTIFY_URGENCY_CRITICAL);

  // The free function is null because `shown_` owns the `ShownToast`, not the notification.
  notify_notification_add_action(n, kDefaultAction, kDefaultLabel, action_invoked, shown.get(), nullptr);
  for (const auto& a : toast.actions)
    notify_notification_add_action(n, a.id.c_str(), a.label.c_str(), action_invoked, shown.get(), nullptr);
  g_signal_connect(n, "closed", G_CALLBACK(closed), shown.get());

  // libnotify's application name is process-wide: set this toast's name for the call only.
  const char* previous = notify_get_app_name();
  const std::string previous_name = previous ? previous : "";
  if (!name.empty()) notify_set_app_name(name.c_str());
  GErrorBox error;
  const bool ok = notify_notification_show(n, error.out());
  // Restored only when a name was set before; with none, this toast's name stays set after the
  // call.
  if (!previous_name.empty()) notify_set_app_name(previous_name.c_str());
  // On failure `shown` is destroyed on return, which disconnects the handlers just connected.
  if (!ok) return fail(error_text(error, "The notification server refused the notification."));
  const unsigned long key = shown->key;
  // Only a toast the server accepted is kept; its entry lasts until `forget` erases it after
  // "closed".
  shown_.emplace(key, std::move(shown));
  return {};
}

}  // namespace orv::platform
