/*
 * Answers the page's notification commands: the permission questions always get a granted answer,
 * notify and show build a toast from the options and hand it to the desktop notifier, and a fixed
 * list of other commands is answered with an error.
 */
#include "notification.hpp"

#include "../args.hpp"
#include "lib/installation.hpp"

namespace orv::host {

bool NotificationPlugin::invoke(App& app, const std::string& command, const json& args, const CallContext&,
                                Reply& reply) {
  // Whether a notification shows is the desktop's own setting.
  if (command == "is_permission_granted") return reply(json(true)), true;
  if (command == "request_permission" || command == "permission_state") return reply(json("granted")), true;
  if (command == "notify" || command == "show") {
    // Fields are read from args.options when present, otherwise from args itself; values that are
    // not strings are ignored.
    const json& options = args.is_object() && args.contains("options") ? args.at("options") : args;
    platform::Toast toast;
    // The sender identity and icon come from install::toast_sender, given the program folder, the
    // identifier and the data home.
    auto sender = install::toast_sender(app.platform().folders.program(), app.config().identity.identifier,
                                        app.platform().folders.data_home());
    toast.app_name = app.config().identity.product_name;
    toast.app_identity = std::move(sender.identity);
    toast.app_icon = std::move(sender.icon);
    if (options.is_object()) {
      if (options.contains("title") && options.at("title").is_string()) toast.title = options.at("title");
      if (options.contains("body") && options.at("body").is_string()) toast.body = options.at("body");
      // Any string value selects the same fixed sound name; the page's value itself is not passed
      // on.
      if (options.contains("sound") && options.at("sound").is_string()) toast.sound = "message-new-instant";
    }
    // The callback given to show does nothing; the reply tells only whether showing succeeded.
    auto shown = app.platform().notifier.show(toast, [](const std::string&) {});
    reply(shown ? result<json>(json(nullptr)) : result<json>(shown.error()));
    return true;
  }
  static const char* kOthers[] = {"register_action_types",
                                  "register_listener",
                                  "cancel",
                                  "get_pending",
                                  "remove_active",
                                  "get_active",
                                  "check_permissions",
                                  "batch",
                                  "list_channels",
                                  "delete_channel",
                                  "create_channel"};
  for (const char* c : kOthers)
    if (command == c) return reply(fail("notification." + command + " is not available on this platform")), true;
  // Unknown commands return false so another plug-in may take them.
  return false;
}

}  // namespace orv::host
