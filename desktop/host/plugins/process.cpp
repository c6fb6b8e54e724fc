#include "process.hpp"

#include <unistd.h>

#include "lib/program_install.hpp"

namespace orv::host {

result<void> ProcessPlugin::start(App&) {
  program_ = update::running_program();
  return {};
}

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
  // By path, not /proc/self/exe: after an update that link names the old program this process still runs.
  if (!program_.empty()) ::execv(program_.c_str(), argv.data());
  reply(fail("Orvanet could not restart."));
  return true;
}

}  // namespace orv::host
