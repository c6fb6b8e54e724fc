// The shell's own eight commands: argument handling, the caller-window rule and routing to their bodies.
#pragma once

#include <functional>
#include <string>

#include "base/json.hpp"
#include "host/app.hpp"

namespace orv::commands {

// The application's command handler. Returns false, leaving the call untouched, for a name that is not one
// of the eight; otherwise answers the call exactly once: the link and toast commands before returning, the six
// storage commands later, from the one storage worker that runs them in the order they came.
bool invoke_handler(host::App& app, const std::string& command, json args, const host::CallContext& ctx,
                    host::Reply& reply);

// The whole secure_store_write call as one task. If the task is destroyed without having answered (never
// run, or stopped by an exception), it answers with the unfinished-write refusal.
std::function<void()> make_store_write_task(host::App& app, json args, host::CallContext ctx, host::Reply reply);

}  // namespace orv::commands
