/*
 * Claims the single-instance name at start. When another instance already holds it, this one
 * exits; launches handed over later reach the callback on the main thread through App::post.
 */
#include "single_instance.hpp"

namespace orv::host {

result<void> SingleInstancePlugin::start(App& app) {
  App* a = &app;
  // Copied here, so set_callback takes effect only when it is called before start.
  auto cb = on_second_;
  auto role = app.platform().instance.acquire(app.config().identity.identifier, argv_,
                                              [a, cb](std::vector<std::string> argv, std::filesystem::path cwd) {
                                                a->post([cb, argv = std::move(argv), cwd = std::move(cwd)] {
                                                  if (cb) cb(argv, cwd);
                                                });
                                              });
  if (!role) return role.error();
  if (*role == platform::InstanceRole::secondary) app.exit(0);
  return {};
}

}  // namespace orv::host
