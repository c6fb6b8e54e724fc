#include "process.hpp"

#include <unistd.h>

namespace orv::host {

bool ProcessPlugin::invoke(App& app, const std::string& command, const json&, const CallContext&, Reply& reply) {
  if (command == "exit") {
    // Not in the grant; a page never gets here, but the shell's own callers must not either.
    reply(fail("process.exit is not available"));
    return true;
  }
  if (command != "restart") return false;
  // The new process must be able to claim the single-instance name.
  app.platform().instance.release();
  std::vector<char*> argv;
  for (auto& a : argv_) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv("/proc/self/exe", argv.data());
  reply(fail("Orvanet could not restart."));
  return true;
}

}  // namespace orv::host
