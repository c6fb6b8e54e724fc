/*
 * Tracks whether the desktop prefers a dark or light scheme, as an optional bool. `start` reads
 * GNOME's "color-scheme" setting at once where its schema exists. It then subscribes to the
 * freedesktop portal's SettingChanged signal and asks the portal asynchronously through ReadOne,
 * falling back to Read. The first portal reply of a known type sets `portal_answers`, and from
 * then on GNOME's changes are ignored. Every source reports through `Impl::set`, which calls the
 * callback only when the value changes. The destructor cancels the pending call and detaches both
 * sources, since each holds a raw `Impl` pointer.
 */
#include "portal.colorscheme.hpp"

#include <gio/gio.h>

#include <string_view>

#include "../../base/gobject.hpp"

namespace orv::platform::linux_ {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kGnomeSchema = "org.gnome.desktop.interface";

// The portal's value, however deep the variants wrap it (Read wraps one more than ReadOne): 1 is "prefer dark", 2
// "prefer light", anything else no preference.
std::optional<bool> portal_dark(GVariant* value, bool* known) {
  // Takes its own reference because each `reset` while unwrapping drops the previous one, and the
  // caller's value must survive.
  GVariantRef v(g_variant_ref(value));
  while (g_variant_is_of_type(v.get(), G_VARIANT_TYPE_VARIANT)) v.reset(g_variant_get_variant(v.get()));
  *known = g_variant_is_of_type(v.get(), G_VARIANT_TYPE_UINT32);
  const guint32 scheme = *known ? g_variant_get_uint32(v.get()) : 0;
  if (scheme == 1) return true;
  if (scheme == 2) return false;
  // A known 0 still counts as an answer: it yields nullopt with `known` true.
  return std::nullopt;
}

std::optional<bool> gnome_dark(GSettings* settings) {
  const GChars scheme(g_settings_get_string(settings, "color-scheme"));
  if (!scheme) return std::nullopt;
  const std::string_view value(scheme.get());
  if (value == "prefer-dark") return true;
  // Values such as "default" give no preference.
  if (value == "prefer-light") return false;
  return std::nullopt;
}

}  // namespace

struct ColorSchemeWatch::Impl {
  // Stored only after the first GNOME read, so that initial value never triggers it.
  std::function<void(std::optional<bool>)> changed;
  bool started = false;
  std::optional<bool> dark;
  bool portal_answers = false;  // once it does, its value is the desktop's
  GRef<GDBusConnection> bus;
  guint subscription = 0;
  GRef<GSettings> gnome;
  // Cancelled in the destructor, so `on_read` never runs against a freed `Impl`.
  GRef<GCancellable> cancel{g_cancellable_new()};

  void set(std::optional<bool> next) {
    // A repeat value calls nothing: GNOME's initial "prefer-dark" followed by a portal 1 gives no
    // callback.
    if (next == dark) return;
    dark = next;
    if (changed) changed(dark);
  }

  void read_portal(const char* method);
  static void on_read(GObject* source, GAsyncResult* res, gpointer data);
  static void on_setting(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* params,
                         gpointer data);
  static void on_gnome(GSettings* settings, const gchar*, gpointer data);
};

void ColorSchemeWatch::Impl::read_portal(const char* method) {
  // Asked without waiting: a portal that is slow to start must not hold up the window.
  g_dbus_connection_call(bus.get(), kPortal, kPortalPath, kSettings, method,
                         g_variant_new("(ss)", kAppearance, "color-scheme"), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
                         cancel.get(), on_read, this);
}

void ColorSchemeWatch::Impl::on_read(GObject* source, GAsyncResult* res, gpointer data) {
  GErrorBox err;
  const GVariantRef reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), res, err.out()));
  if (!reply) {
    // Cancellation means the watch is being destroyed, so `data` must not be touched.
    if (g_error_matches(err.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    auto* self = static_cast<Impl*>(data);
    // An older portal has only Read; no portal at all leaves GNOME's setting in charge.
    if (g_error_matches(err.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) self->read_portal("Read");
    return;
  }
  auto* self = static_cast<Impl*>(data);
  GVariant* value = nullptr;
  // "(v)" hands back a new reference, released by `held`.
  g_variant_get(reply.get(), "(v)", &value);
  const GVariantRef held(value);
  bool known = false;
  const auto dark = portal_dark(value, &known);
  // A reply of an unexpected type leaves GNOME's setting in charge.
  if (!known) return;
  self->portal_answers = true;
  self->set(dark);
}

void ColorSchemeWatch::Impl::on_setting(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                        GVariant* params, gpointer data) {
  const gchar* ns = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  // The strings are borrowed from `params`; only `value` is a new reference.
  g_variant_get(params, "(&s&sv)", &ns, &key, &value);
  const GVariantRef held(value);
  auto* self = static_cast<Impl*>(data);
  // The subscription already filters on the namespace as its first argument; the key still has to
  // be checked.
  if (std::string_view(ns) == kAppearance && std::string_view(key) == "color-scheme") {
    bool known = false;
    const auto dark = portal_dark(value, &known);
    if (known) {
      self->portal_answers = true;
      self->set(dark);
    }
  }
}

void ColorSchemeWatch::Impl::on_gnome(GSettings* settings, const gchar*, gpointer data) {
  auto* self = static_cast<Impl*>(data);
  // Once the portal has answered, GNOME's later changes are ignored.
  if (self->portal_answers) return;
  self->set(gnome_dark(settings));
}

ColorSchemeWatch::ColorSchemeWatch() : impl_(std::make_unique<Impl>()) {}

ColorSchemeWatch::~ColorSchemeWatch() {
  g_cancellable_cancel(impl_->cancel.get());
  if (impl_->subscription != 0) g_dbus_connection_signal_unsubscribe(impl_->bus.get(), impl_->subscription);
  // Handlers registered with the `Impl` pointer as data are detached before that pointer is freed.
  if (impl_->gnome) g_signal_handlers_disconnect_by_data(impl_->gnome.get(), impl_.get());
}

std::optional<bool> ColorSchemeWatch::dark() const { return impl_->dark; }

void ColorSchemeWatch::start(std::function<void(std::optional<bool> dark)> changed) {
  // A second call is ignored and does not replace the callback.
  if (impl_->started) return;
  impl_->started = true;
  // GNOME's setting answers at once where its schema is installed (GSettings aborts on a missing schema, so it is
  // looked up first); the portal's answer, when it comes, takes over.
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  const GOwn<GSettingsSchema, g_settings_schema_unref> schema(
      source ? g_settings_schema_source_lookup(source, kGnomeSchema, TRUE) : nullptr);
  // The `TRUE` looks in parent schema sources too; without the key, GNOME's setting is never
  // created.
  if (schema && g_settings_schema_has_key(schema.get(), "color-scheme")) {
    impl_->gnome = GRef<GSettings>(g_settings_new(kGnomeSchema));
    impl_->dark = gnome_dark(impl_->gnome.get());
    g_signal_connect(impl_->gnome.get(), "changed::color-scheme", G_CALLBACK(Impl::on_gnome), impl_.get());
  }
  impl_->changed = std::move(changed);
  // Errors are discarded; with no session bus only GNOME's setting, if any, applies.
  impl_->bus = GRef<GDBusConnection>(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!impl_->bus) return;
  impl_->subscription =
      g_dbus_connection_signal_subscribe(impl_->bus.get(), kPortal, kSettings, "SettingChanged", kPortalPath,
                                         kAppearance, G_DBUS_SIGNAL_FLAGS_NONE, Impl::on_setting, impl_.get(), nullptr);
  // Subscribing first, then asking, leaves no gap in which a change would be missed.
  impl_->read_portal("ReadOne");
}

}  // namespace orv::platform::linux_
