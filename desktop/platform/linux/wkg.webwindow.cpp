#include "wkg.webwindow.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include "../../base/gobject.hpp"
#include "pango.uifont.hpp"
#include "portal.colorscheme.hpp"

namespace orv::platform::linux_ {

namespace {

class WkgWindow;

// A long text the page sent beside its envelope, held as the engine's own string until the thread that runs the
// command asks for it: converting a whole record to UTF-8 is that thread's work, never the main loop's. The
// engine's API locks its machine for the conversion; the value is let go on the main loop, where it lives.
class EngineText final : public PageText {
 public:
  explicit EngineText(JSCValue* text) : text_(static_cast<JSCValue*>(g_object_ref(text))) {}
  ~EngineText() override {
    g_main_context_invoke(
        nullptr,
        [](gpointer value) {
          g_object_unref(value);
          return G_SOURCE_REMOVE;
        },
        text_);
  }
  std::string_view view() const override {
    std::call_once(converted_, [this] {
      utf8_.reset(jsc_value_to_string(text_));
      if (utf8_) view_ = utf8_.get();
    });
    return view_;
  }

 private:
  JSCValue* text_;
  mutable std::once_flag converted_;
  mutable GChars utf8_;
  mutable std::string_view view_;
};

// {"head": envelope, "tail": text}: a call with one long text argument, that text beside the envelope. Anything
// else that is not a text is read as no message at all.
bool read_split_message(JSCValue* value, std::string& head, HeldText& tail) {
  if (!jsc_value_is_object(value) || jsc_value_is_array(value)) return false;
  const GRef<JSCValue> h(jsc_value_object_get_property(value, "head"));
  const GRef<JSCValue> t(jsc_value_object_get_property(value, "tail"));
  if (!h || !t || !jsc_value_is_string(h.get()) || !jsc_value_is_string(t.get())) return false;
  const GChars s(jsc_value_to_string(h.get()));
  if (!s) return false;
  head = s.get();
  tail = std::make_shared<const EngineText>(t.get());
  return true;
}

}  // namespace

struct WkgWindowSystem::Impl {
  std::filesystem::path data_dir;
  std::filesystem::path cache_dir;
  bool automation = false;
  std::function<bool()> paint_on_cpu;
  std::optional<bool> cpu_painting;  // decided at the first window
  std::string scheme;
  std::string host = "localhost";
  std::function<AssetResponse(const SchemeRequest&)> serve;
  WebKitWebView* automation_view = nullptr;
  std::map<WebKitWebView*, WebWindow*> windows;  // which window a scheme request's web view belongs to
  ColorSchemeWatch desktop_scheme;
  std::optional<bool> page_dark;        // the page's own theme; nullopt while its preference is the system's
  bool pinned = false;                  // GTK's dark preference is this program's, not GTK's own settings'
  GtkSettings* gtk_settings = nullptr;  // watched for changes of that preference
  gulong gtk_watch = 0;
  GRef<WebKitWebContext> context;  // declared last, so it is released first

  WebKitWebContext* ensure_context();
};

namespace {

using UserScript = GOwn<WebKitUserScript, webkit_user_script_unref>;
using UserStyleSheet = GOwn<WebKitUserStyleSheet, webkit_user_style_sheet_unref>;
using ApplicationInfo = GOwn<WebKitApplicationInfo, webkit_application_info_unref>;

GRef<GdkPixbuf> pixbuf_from_png(const std::vector<std::uint8_t>& png) {
  if (png.empty()) return {};
  GRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!loader) return {};
  GErrorBox err;
  if (!gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), err.out())) return {};
  if (!gdk_pixbuf_loader_close(loader.get(), nullptr)) return {};
  GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader.get());
  return pb ? GRef<GdkPixbuf>(static_cast<GdkPixbuf*>(g_object_ref(pb))) : GRef<GdkPixbuf>();
}

class WkgWindow : public WebWindow {
 public:
  WkgWindow(WkgWindowSystem::Impl& sys, const WindowSpec& spec, WindowHandlers handlers)
      : sys_(sys), spec_(spec), handlers_(std::move(handlers)), alive_(std::make_shared<std::atomic<bool>>(true)) {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, spec.title.c_str());
    gtk_window_set_default_size(window_, spec.width, spec.height);
    GdkGeometry hints{};
    hints.min_width = spec.min_width;
    hints.min_height = spec.min_height;
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (spec.centered) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window_, spec.resizable);
    if (const auto icon = pixbuf_from_png(spec.icon_png)) {
      gtk_window_set_icon(window_, icon.get());
      gtk_window_set_default_icon(icon.get());
    }

    // The bridge goes into the embedded client's top frame only, and its channel exists in the bridge's own
    // script world only: a remote page the window shows, or any frame inside the client, has no way to post.
    GRef<WebKitUserContentManager> content(webkit_user_content_manager_new());
    WebKitUserContentManager* ucm = content.get();
    const std::string pattern = spec.bridge_origin + "/*";
    const char* allowed[] = {pattern.c_str(), nullptr};
    const UserScript scripts[] = {
        UserScript(webkit_user_script_new_for_world(
            spec.bridge_world_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, spec.bridge_world.c_str(), allowed, nullptr)),
        UserScript(webkit_user_script_new(spec.bridge_page_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr))};
    for (const auto& us : scripts) webkit_user_content_manager_add_script(ucm, us.get());
    // The client draws in the desktop's own interface font, named before its first layout: a family it finds at
    // once also spares the web view a font lookup for each name of its cross-platform list it lacks.
    const std::string font_style = desktop_font_style(gtk_font_name());
    if (!font_style.empty()) {
      const UserStyleSheet sheet(webkit_user_style_sheet_new(font_style.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                             WEBKIT_USER_STYLE_LEVEL_USER, allowed, nullptr));
      webkit_user_content_manager_add_style_sheet(ucm, sheet.get());
    }
    g_signal_connect(ucm, "script-message-with-reply-received::orvanet", G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(ucm, "orvanet", spec.bridge_world.c_str());

    view_ =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", sys.ensure_context(), "user-content-manager",
                                     ucm, "is-controlled-by-automation", spec.automation ? TRUE : FALSE, nullptr));
    sys.windows[view_] = this;
    if (spec.automation) sys.automation_view = view_;
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    if (!sys.cpu_painting) sys.cpu_painting = sys.paint_on_cpu && sys.paint_on_cpu();
    if (*sys.cpu_painting)
      webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(on_state), this);
    g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_in), this);
    g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_out), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_policy), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(on_script_dialog), this);

    webkit_web_view_load_uri(view_, spec.url.c_str());
    gtk_widget_show(GTK_WIDGET(view_));
    if (spec.visible) gtk_widget_show(GTK_WIDGET(window_));
  }

  ~WkgWindow() override {
    alive_->store(false);
    sys_.windows.erase(view_);
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    if (auto* ucm = webkit_web_view_get_user_content_manager(view_)) g_signal_handlers_disconnect_by_data(ucm, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }

  const std::string& label() const override { return spec_.label; }
  result<void> show() override {
    gtk_widget_show(GTK_WIDGET(window_));
    return {};
  }
  result<void> hide() override {
    gtk_widget_hide(GTK_WIDGET(window_));
    return {};
  }
  result<void> unminimize() override {
    gtk_window_deiconify(window_);
    return {};
  }
  result<void> focus() override {
    gtk_window_present_with_time(window_, GDK_CURRENT_TIME);
    return {};
  }
  result<void> set_urgent(bool urgent) override {
    gtk_window_set_urgency_hint(window_, urgent);
    return {};
  }
  result<void> set_icon_png(const std::vector<std::uint8_t>& png) override {
    const auto icon = pixbuf_from_png(png);
    if (!icon) return fail("The image could not be read.");
    gtk_window_set_icon(window_, icon.get());
    return {};
  }
  result<void> set_overlay_png(const std::vector<std::uint8_t>& png) override {
    // No taskbar overlay here: the window icon itself carries the image in its lower right quarter.
    const auto base = pixbuf_from_png(spec_.icon_png);
    if (png.empty()) {
      if (base) gtk_window_set_icon(window_, base.get());
      return {};
    }
    const auto over = pixbuf_from_png(png);
    if (!over) return fail("The image could not be read.");
    if (!base) {
      gtk_window_set_icon(window_, over.get());
      return {};
    }
    GRef<GdkPixbuf> icon(gdk_pixbuf_add_alpha(base.get(), FALSE, 0, 0, 0));
    if (!icon) return fail("The image could not be read.");
    const int w = gdk_pixbuf_get_width(icon.get()), h = gdk_pixbuf_get_height(icon.get());
    const int side = std::max(1, std::min(w, h) / 2);
    gdk_pixbuf_composite(over.get(), icon.get(), w - side, h - side, side, side, w - side, h - side,
                         static_cast<double>(side) / gdk_pixbuf_get_width(over.get()),
                         static_cast<double>(side) / gdk_pixbuf_get_height(over.get()), GDK_INTERP_BILINEAR, 255);
    gtk_window_set_icon(window_, icon.get());
    return {};
  }
  result<void> set_badge_count(std::optional<std::int64_t> count) override {
    // The launcher-entry signal that docks and task bars on this desktop read, naming the entry this program's
    // windows belong to (its program name is that entry's id).
    const char* id = g_get_prgname();
    GRef<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus || !id) return fail("The launcher badge is not available.");
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&props, "{sv}", "count", g_variant_new_int64(count.value_or(0)));
    g_variant_builder_add(&props, "{sv}", "count-visible", g_variant_new_boolean(count.has_value()));
    const std::string uri = std::string("application://") + id + ".desktop";
    if (!g_dbus_connection_emit_signal(bus.get(), nullptr, "/com/canonical/unity/launcherentry/orvanet",
                                       "com.canonical.Unity.LauncherEntry", "Update",
                                       g_variant_new("(sa{sv})", uri.c_str(), &props), nullptr))
      return fail("The launcher badge is not available.");
    return {};
  }
  bool visible() const override { return gtk_widget_get_visible(GTK_WIDGET(window_)); }
  bool minimized() const override { return minimized_; }
  std::string current_uri() const override {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
  }
  void reload() override { webkit_web_view_reload(view_); }

  void after_next_paint(std::function<void()> done) override {
    paint_waiters_.push_back(std::move(done));
    // A draw now puts WebKit's latest picture on screen, which a still page would never ask for again.
    if (paint_handler_ == 0) paint_handler_ = g_signal_connect_after(view_, "draw", G_CALLBACK(on_draw), this);
    gtk_widget_queue_draw(GTK_WIDGET(view_));
  }

  void deliver_event(const std::string& event, const std::string& payload_json) override {
    GVariantBuilder b;
    g_variant_builder_init(&b, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&b, "{sv}", "e", g_variant_new_string(event.c_str()));
    g_variant_builder_add(&b, "{sv}", "p", g_variant_new_string(payload_json.c_str()));
    // Through the bridge world, which only the embedded client's documents have: a remote page the window may
    // show hears nothing, whatever it defines in its own world.
    webkit_web_view_call_async_javascript_function(
        view_, "const relay = window.__orvanetRelay; if (relay) relay(e, p);", -1, g_variant_builder_end(&b),
        spec_.bridge_world.c_str(), nullptr, nullptr, nullptr, nullptr);
  }

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer data) {
    auto* self = static_cast<WkgWindow*>(data);
    std::string text;
    HeldText bytes;
    if (jsc_value_is_string(value)) {
      const GChars s(jsc_value_to_string(value));
      text = s ? s.get() : "";
    } else if (!read_split_message(value, text, bytes)) {
      text.clear();
      bytes.reset();
    }
    // Both are held until the answer goes back; the responder is copied around, so they are shared.
    GRef<JSCContext> jsctx(static_cast<JSCContext*>(g_object_ref(jsc_value_get_context(value))));
    std::shared_ptr<WebKitScriptMessageReply> held(webkit_script_message_reply_ref(reply),
                                                   webkit_script_message_reply_unref);
    Responder respond = [held = std::move(held), jsctx = std::move(jsctx)](std::string reply_json) mutable {
      if (!held) return;
      const GRef<JSCValue> v(jsc_value_new_string(jsctx.get(), reply_json.c_str()));
      webkit_script_message_reply_return_value(held.get(), v.get());
      // Let go at once, as an answered message needs nothing more.
      held.reset();
      jsctx = {};
    };
    if (self->handlers_.on_message)
      self->handlers_.on_message(*self, text, std::move(bytes), self->current_uri(), std::move(respond));
    else
      respond(R"({"ok":false,"error":"The shell is not listening."})");
    return TRUE;
  }

  // The view's picture went to the window: whoever waited for a paint hears of it, once.
  static gboolean on_draw(GtkWidget*, cairo_t*, gpointer data) {
    auto* self = static_cast<WkgWindow*>(data);
    auto waiters = std::move(self->paint_waiters_);
    self->paint_waiters_.clear();
    g_signal_handler_disconnect(self->view_, self->paint_handler_);
    self->paint_handler_ = 0;
    for (auto& done : waiters) done();
    return FALSE;
  }

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WkgWindow*>(data);
    WindowEvent ev{WindowEventKind::close_requested};
    if (self->handlers_.on_event) self->handlers_.on_event(*self, ev);
    return ev.prevent_default ? TRUE : FALSE;
  }

  // Ctrl+Q and Ctrl+W, as in every desktop program: caught on the window, before the page sees them. The key is
  // also read in the first keyboard layout, so they work from a Cyrillic or Greek layout as well.
  static gboolean on_key(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* self = static_cast<WkgWindow*>(data);
    if ((e->state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) return FALSE;
    guint key = gdk_keyval_to_lower(e->keyval);
    if (key != GDK_KEY_q && key != GDK_KEY_w) {
      guint latin = 0;
      if (gdk_keymap_translate_keyboard_state(
              gdk_keymap_get_for_display(gtk_widget_get_display(GTK_WIDGET(self->window_))), e->hardware_keycode,
              GdkModifierType(0), 0, &latin, nullptr, nullptr, nullptr))
        key = gdk_keyval_to_lower(latin);
    }
    if (key == GDK_KEY_q) {
      WindowEvent ev{WindowEventKind::quit_requested};
      if (self->handlers_.on_event) self->handlers_.on_event(*self, ev);
      return TRUE;
    }
    if (key == GDK_KEY_w) {
      // The same request as the title bar's close button.
      gtk_window_close(self->window_);
      return TRUE;
    }
    return FALSE;
  }

  static gboolean on_state(GtkWidget*, GdkEventWindowState* e, gpointer data) {
    static_cast<WkgWindow*>(data)->minimized_ = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    return FALSE;
  }

  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WkgWindow*>(data);
    WindowEvent ev{WindowEventKind::focused};
    if (self->handlers_.on_event) self->handlers_.on_event(*self, ev);
    return FALSE;
  }

  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WkgWindow*>(data);
    WindowEvent ev{WindowEventKind::blurred};
    if (self->handlers_.on_event) self->handlers_.on_event(*self, ev);
    return FALSE;
  }

  static gboolean on_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    // New windows are never opened inside the shell; links meant for them go through the opener.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }

  // A leave-page question is answered "leave" at once, so a reload or a quit never waits on a prompt; the page
  // saves before it reloads. Other page dialogs keep WebKit's own handling.
  static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
    webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    return TRUE;
  }

  WkgWindowSystem::Impl& sys_;
  WindowSpec spec_;
  WindowHandlers handlers_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool minimized_ = false;
  std::vector<std::function<void()>> paint_waiters_;
  gulong paint_handler_ = 0;
  std::shared_ptr<std::atomic<bool>> alive_;
};

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* impl = static_cast<WkgWindowSystem::Impl*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  AssetResponse r;
  std::string expected = impl->scheme + "://" + impl->host + "/";
  std::string u = uri ? uri : "";
  if (!(u.starts_with(expected) || u == impl->scheme + "://" + impl->host) || !impl->serve) {
    r = AssetResponse{404, "text/plain; charset=utf-8", {}, "Not found"};
  } else {
    SchemeRequest asked{path ? path : "/", nullptr, {}};
    if (WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request)) {
      if (auto it = impl->windows.find(view); it != impl->windows.end()) asked.window = it->second;
      const char* page = webkit_web_view_get_uri(view);
      asked.page_uri = page ? page : "";
    }
    r = impl->serve(asked);
  }
  // The body is handed over, not copied: a kept reply may be megabytes.
  auto* body = new std::string(std::move(r.body));
  const GBytesRef bytes(g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body));
  const auto size = static_cast<gint64>(body->size());
  GRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  gint64 length = size;
  if (r.gzipped) {
    r.mime = "application/gzip";
  } else if (r.gzip) {
    // Compressed as WebKit reads it, piece by piece on this loop; the length is then unknown.
    GRef<GZlibCompressor> compressor(g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP, 1));
    stream = GRef<GInputStream>(g_converter_input_stream_new(stream.get(), G_CONVERTER(compressor.get())));
    length = -1;
    r.mime = "application/gzip";
  }
  const GRef<WebKitURISchemeResponse> resp(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(resp.get(), static_cast<guint>(r.status), nullptr);
  std::string mime = r.mime.substr(0, r.mime.find(';'));
  webkit_uri_scheme_response_set_content_type(resp.get(), mime.c_str());
  // The response takes the headers over.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", r.mime.c_str());
  for (const auto& [k, v] : r.headers) soup_message_headers_append(headers, k.c_str(), v.c_str());
  webkit_uri_scheme_response_set_http_headers(resp.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, resp.get());
}

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<WkgWindowSystem::Impl*>(data)->automation_view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  const ApplicationInfo info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), "Orvanet");
  webkit_application_info_set_version(info.get(), 1, 0, 76);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

WebKitWebContext* WkgWindowSystem::Impl::ensure_context() {
  if (context) return context.get();
  std::string data = (data_dir / "webview").string();
  std::string cache = (cache_dir / "webview").string();
  const GRef<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  context = GRef<WebKitWebContext>(webkit_web_context_new_with_website_data_manager(manager.get()));
  if (!scheme.empty()) {
    webkit_web_context_register_uri_scheme(context.get(), scheme.c_str(), on_scheme_request, this, nullptr);
    WebKitSecurityManager* sec = webkit_web_context_get_security_manager(context.get());
    webkit_security_manager_register_uri_scheme_as_secure(sec, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(sec, scheme.c_str());
  }
  if (automation) {
    webkit_web_context_set_automation_allowed(context.get(), TRUE);
    g_signal_connect(context.get(), "automation-started", G_CALLBACK(on_automation_started), this);
  }
  return context.get();
}

WkgWindowSystem::WkgWindowSystem(std::filesystem::path data_dir, std::filesystem::path cache_dir, bool automation,
                                 std::function<bool()> paint_on_cpu)
    : impl_(std::make_unique<Impl>()) {
  impl_->paint_on_cpu = std::move(paint_on_cpu);
  impl_->data_dir = std::move(data_dir);
  impl_->cache_dir = std::move(cache_dir);
  impl_->automation = automation;
}

WkgWindowSystem::~WkgWindowSystem() {
  if (impl_->gtk_watch != 0) g_signal_handler_disconnect(impl_->gtk_settings, impl_->gtk_watch);
}

result<void> WkgWindowSystem::register_scheme(const std::string& scheme,
                                              std::function<AssetResponse(const SchemeRequest&)> serve) {
  if (impl_->context) return fail("the app scheme must be registered before the first window");
  impl_->scheme = scheme;
  impl_->serve = std::move(serve);
  return {};
}

result<std::unique_ptr<WebWindow>> WkgWindowSystem::create(const WindowSpec& spec, WindowHandlers handlers) {
  return std::unique_ptr<WebWindow>(std::make_unique<WkgWindow>(*impl_, spec, std::move(handlers)));
}

namespace {

constexpr const char* kPreferDark = "gtk-application-prefer-dark-theme";

// What GTK's dark preference is to be: the page's own theme, else the one the desktop states; nullopt leaves GTK's
// own settings in charge (an XSETTINGS daemon's or settings.ini's), whose changes GTK and WebKit follow themselves.
std::optional<bool> wanted_dark(const WkgWindowSystem::Impl& impl) {
  return impl.page_dark ? impl.page_dark : impl.desktop_scheme.dark();
}

// Setting the property makes GTK load its theme again even when the value stays, which holds up the main loop (and
// the page's requests) at the boot's first call; most of the time the value is already the one asked for. WebKit
// passes the change on to the page's prefers-color-scheme. A value set here outranks GTK's own settings until it is
// reset.
void apply_dark(WkgWindowSystem::Impl& impl, GtkSettings* settings) {
  const auto dark = wanted_dark(impl);
  if (!dark) {
    if (impl.pinned) gtk_settings_reset_property(settings, kPreferDark);
    impl.pinned = false;
    return;
  }
  gboolean current = FALSE;
  g_object_get(settings, kPreferDark, &current, nullptr);
  if ((current != FALSE) == *dark) return;
  g_object_set(settings, kPreferDark, *dark ? TRUE : FALSE, nullptr);
  impl.pinned = true;
}

// GTK's own settings change the value only while it is not pinned; a stated preference then takes it back.
void on_gtk_dark(GtkSettings* settings, GParamSpec*, gpointer data) {
  apply_dark(*static_cast<WkgWindowSystem::Impl*>(data), settings);
}

}  // namespace

result<void> WkgWindowSystem::set_theme(const std::optional<std::string>& theme) {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return fail("The theme could not be changed.");
  Impl* impl = impl_.get();
  impl->page_dark = theme ? std::optional<bool>(*theme == "dark") : std::nullopt;
  if (impl->gtk_watch == 0) {
    impl->gtk_settings = settings;
    impl->gtk_watch =
        g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(on_gtk_dark), impl);
  }
  // No value: follow the desktop's preference, now and whenever it changes while the page's is "system".
  if (!theme)
    impl->desktop_scheme.start([impl](std::optional<bool>) {
      if (GtkSettings* s = gtk_settings_get_default()) apply_dark(*impl, s);
    });
  apply_dark(*impl, settings);
  return {};
}

}  // namespace orv::platform::linux_
