/*
 * Defines the event, window and app plug-ins, and core_plugins returns one instance of each. Each
 * invoke compares the command name in turn and answers through `reply`; the idiom `return
 * reply(x), true` sends the answer and reports the command as handled. EventPlugin returns false
 * for a command it does not know, while WindowPlugin and AppFactsPlugin always return true and
 * answer unknown commands with an error.
 */
#include "core.hpp"

#include "../args.hpp"
#include "lib/overlay_image.hpp"

namespace orv::host {

namespace {

class EventPlugin : public Plugin {
 public:
  std::string name() const override { return "event"; }
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override {
    // arg_string puts this full command name in its argument errors.
    const std::string full = "plugin:event|" + command;
    if (command == "listen" || command == "unlisten") {
      auto event = arg_string(args, full, "event");
      if (!event) return reply(event.error()), true;
      if (command == "listen")
        app.page_listen(ctx.window_label, *event);
      else
        app.page_unlisten(ctx.window_label, *event);
      reply(json(nullptr));
      return true;
    }
    // emit and emit_to are handled alike: both pass the event and payload to app.emit, and a
    // missing payload becomes null.
    if (command == "emit" || command == "emit_to") {
      auto event = arg_string(args, full, "event");
      if (!event) return reply(event.error()), true;
      json payload = args.contains("payload") ? args.at("payload") : json(nullptr);
      app.emit(*event, payload);
      reply(json(nullptr));
      return true;
    }
    return false;
  }
};

class WindowPlugin : public Plugin {
 public:
  std::string name() const override { return "window"; }
  bool invoke(App& app, const std::string& command, const json& args, const CallContext& ctx, Reply& reply) override {
    std::string label = ctx.window_label;
    // A string label in the arguments targets that window instead of the caller's own.
    if (args.is_object() && args.contains("label") && args.at("label").is_string())
      label = args.at("label").get<std::string>();
    platform::WebWindow* w = app.window(label);
    auto done = [&](result<void> r) { reply(r ? result<json>(json(nullptr)) : result<json>(r.error())); };
    if (command == "get_all_windows") {
      json labels = json::array();
      // The array holds at most the one requested label, and only when that window exists.
      if (w) labels.push_back(label);
      reply(labels);
      return true;
    }
    // Every command below needs the window to exist, even "title", which answers from the
    // configured title rather than the window.
    if (!w) {
      reply(fail("window not found"));
      return true;
    }
    if (command == "show") return done(w->show()), true;
    if (command == "hide") return done(w->hide()), true;
    if (command == "set_focus") return done(w->focus()), true;
    if (command == "is_visible") return reply(json(w->visible())), true;
    if (command == "is_minimized") return reply(json(w->minimized())), true;
    if (command == "title") return reply(json(app.config().window.title)), true;
    if (command == "request_user_attention") {
      // null clears the request; any kind asks for attention.
      bool on = args.is_object() && args.contains("value") && !args.at("value").is_null();
      return done(w->set_urgent(on)), true;
    }
    if (command == "set_overlay_icon") {
      // Only the main window's own page may change its overlay; the image is checked before the desktop sees it.
      if (ctx.window_label != "main" || label != ctx.window_label)
        return reply(fail("Only the main window may set its overlay icon.")), true;
      const json none;
      const json& value = args.is_object() && args.contains("value") ? args.at("value") : none;
      // A null value removes the overlay by passing an empty image.
      if (value.is_null()) return done(w->set_overlay_png({})), true;
      if (!value.is_string())
        return reply(invalid_args("plugin:window|set_overlay_icon", "value", "expected base64 PNG text or null")), true;
      auto png = overlay::decode_png(value.get_ref<const std::string&>());
      if (!png) return reply(png.error()), true;
      return done(w->set_overlay_png(*png)), true;
    }
    if (command == "set_badge_count") {
      const json none;
      const json& value = args.is_object() && args.contains("value") ? args.at("value") : none;
      if (value.is_null()) return done(w->set_badge_count(std::nullopt)), true;
      // This accepts 0 through INT64_MAX, so the int64 read below cannot wrap: 5 passes, while -1
      // and 2^63 are refused. Floats and text fail both tests.
      const bool count = value.is_number_unsigned()
                             ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)
                             : value.is_number_integer() && value.get<std::int64_t>() >= 0;
      if (!count)
        return reply(
                   invalid_args("plugin:window|set_badge_count", "value", "expected a count of zero or more, or null")),
               true;
      return done(w->set_badge_count(value.get<std::int64_t>())), true;
    }
    if (command == "set_theme") {
      std::optional<std::string> theme;
      // A missing or non-string theme is passed on as nullopt.
      if (args.is_object() && args.contains("theme") && args.at("theme").is_string())
        theme = args.at("theme").get<std::string>();
      return done(app.platform().windows.set_theme(theme)), true;
    }
    reply(fail("window." + command + " is not available on this platform"));
    return true;
  }
};

class AppFactsPlugin : public Plugin {
 public:
  std::string name() const override { return "app"; }
  bool invoke(App& app, const std::string& command, const json&, const CallContext&, Reply& reply) override {
    const auto& id = app.config().identity;
    if (command == "version") return reply(json(id.version)), true;
    if (command == "name") return reply(json(id.product_name)), true;
    if (command == "identifier") return reply(json(id.identifier)), true;
    // These answers are fixed: the bundle type is always "deb", and multiple windows are reported
    // as unsupported.
    if (command == "bundle_type") return reply(json("deb")), true;
    if (command == "supports_multiple_windows") return reply(json(false)), true;
    reply(fail("app." + command + " is not available on this platform"));
    return true;
  }
};

}  // namespace

std::vector<std::unique_ptr<Plugin>> core_plugins() {
  std::vector<std::unique_ptr<Plugin>> v;
  v.push_back(std::make_unique<EventPlugin>());
  v.push_back(std::make_unique<WindowPlugin>());
  v.push_back(std::make_unique<AppFactsPlugin>());
  return v;
}

}  // namespace orv::host
