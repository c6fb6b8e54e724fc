#include "updater.hpp"

namespace orv::host {

bool UpdaterPlugin::invoke(App&, const std::string& command, const json&, const CallContext&, Reply& reply) {
  if (command == "check") {
    // No update is offered until the signed feed is wired in.
    reply(json(nullptr));
    return true;
  }
  if (command == "download" || command == "install" || command == "download_and_install") {
    reply(fail("No update is available."));
    return true;
  }
  return false;
}

}  // namespace orv::host
