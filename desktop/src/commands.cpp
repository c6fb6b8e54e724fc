/*
 * Routes a page's call by name through a fixed table of eight commands, whose bodies read their
 * arguments, apply the caller-window rule and run. invoke_handler looks the name up: a command
 * marked background is wrapped by make_background_task and handed to app.spawn_serial, while any
 * other converts the text sent beside the call and answers before returning. A background task
 * keeps its reply in a shared PendingReply, which answers at most once and sends an unfinished
 * refusal if it is destroyed unanswered. The table is checked at compile time against
 * contract::kOwnCommands, so both list the same names in the same order.
 */
#include "commands.hpp"

#include <array>
#include <atomic>
#include <memory>
#include <string_view>

#include "host/args.hpp"
#include "native_notify.hpp"
#include "open_website.hpp"
#include "secure_store.hpp"

namespace orv::commands {

namespace {

using host::App;
using host::CallContext;

// Only secure_store_write gets this refusal when its task ends unanswered; every other background
// command gets kUnfinished.
constexpr char kWriteUnfinished[] = "The secure storage write could not finish. Try saving again.";
constexpr char kUnfinished[] = "An unexpected error stopped this request. Nothing was changed.";
// The host's own rejection for a call whose web view is not a window.
constexpr char kNoWindow[] = "The calling web view is not a window.";

result<void> require_website_window(const std::string& window_label) {
  // Only the label exactly "main" passes; any other label, the empty one included, is refused.
  if (window_label != "main") return fail("Website links are available only in the main application window.");
  return {};
}

// The data folder is the user's data home joined with the configured identifier, so every window's
// storage call sees the same folder and vault.
store::StoreContext store_context(App& app, const CallContext& ctx) {
  return store::StoreContext{ctx.window_label, app.platform().vault,
                             app.platform().folders.data_home() / app.config().identity.identifier};
}

// Turns a void result into the reply's shape: its error, or JSON null on success.
result<json> null_or(const result<void>& done) {
  if (!done) return done.error();
  return json(nullptr);
}

// Each body takes its arguments in the table's order, then applies the window rule, then runs.

result<json> run_open_website(App& app, const std::string& command, const json& args, const CallContext& ctx) {
  auto link = host::arg_string(args, command, "url");
  if (!link) return link.error();
  if (auto allowed = require_website_window(ctx.window_label); !allowed) return allowed.error();
  return null_or(open_website(app.platform().browser, *link));
}

result<json> run_notify_native(App& app, const std::string& command, const json& args, const CallContext&) {
  // Each argument is checked before the next is read, so the call fails with the error of the
  // first bad one; tag, answer, decline and urgent may be absent.
  auto title = host::arg_string(args, command, "title");
  if (!title) return title.error();
  auto body = host::arg_string(args, command, "body");
  if (!body) return body.error();
  auto tag = host::arg_optional_string(args, command, "tag");
  if (!tag) return tag.error();
  auto answer = host::arg_optional_string(args, command, "answer");
  if (!answer) return answer.error();
  auto decline = host::arg_optional_string(args, command, "decline");
  if (!decline) return decline.error();
  auto urgent = host::arg_optional_bool(args, command, "urgent");
  if (!urgent) return urgent.error();
  // Positional: the order here must match ToastRequest's member order.
  notify::ToastRequest request{std::move(*title),  std::move(*body),    std::move(*tag),
                               std::move(*answer), std::move(*decline), *urgent};
  return null_or(notify::notify_native(app, request));
}

result<json> run_store_read(App& app, const std::string& command, const json& args, const CallContext& ctx) {
  auto ns = host::arg_string(args, command, "namespace");
  if (!ns) return ns.error();
  if (auto allowed = store::require_main_window(ctx.window_label); !allowed) return allowed.error();
  return store::read_store(store_context(app, ctx), *ns);
}

result<json> run_store_write(App& app, const std::string& command, const json& args, const CallContext& ctx) {
  auto ns = host::arg_string(args, command, "namespace");
  if (!ns) return ns.error();
  auto value = host::arg_string(args, command, "value");
  if (!value) return value.error();
  if (auto allowed = store::require_main_window(ctx.window_label); !allowed) return allowed.error();
  return null_or(store::write_store(store_context(app, ctx), *ns, *value));
}

result<json> run_store_clear(App& app, const std::string& command, const json& args, const CallContext& ctx) {
  auto ns = host::arg_string(args, command, "namespace");
  if (!ns) return ns.error();
  if (auto allowed = store::require_main_window(ctx.window_label); !allowed) return allowed.error();
  return null_or(store::clear_store(store_context(app, ctx), *ns));
}

result<json> run_session_read(App& app, const std::string& command, const json& args, const CallContext& ctx) {
  auto ns = host::arg_string(args, command, "namespace");
  if (!ns) return ns.error();
  if (auto allowed = store::require_main_window(ctx.window_label); !allowed) return allowed.error();
  auto session = store::read_session(store_context(app, ctx), *ns);
  if (!session) return session.error();
  // read_session gives an optional inside the result: a stored value becomes a JSON string, none
  // becomes null.
  return *session ? json(**session) : json(nullptr);
}

result<json> run_session_write(App& app, const std::string& command, const json& args, const CallContext& ctx) {
  auto ns = host::arg_string(args, command, "namespace");
  if (!ns) return ns.error();
  auto value = host::arg_string(args, command, "value");
  if (!value) return value.error();
  if (auto allowed = store::require_main_window(ctx.window_label); !allowed) return allowed.error();
  return null_or(store::write_session(store_context(app, ctx), *ns, *value));
}

result<json> run_session_delete(App& app, const std::string& command, const json& args, const CallContext& ctx) {
  auto ns = host::arg_string(args, command, "namespace");
  if (!ns) return ns.error();
  if (auto allowed = store::require_main_window(ctx.window_label); !allowed) return allowed.error();
  return null_or(store::delete_session(store_context(app, ctx), *ns));
}

using Body = result<json> (*)(App&, const std::string& command, const json& args, const CallContext&);

// One row of the dispatch table; name is matched exactly against the call's command name.
struct Command {
  std::string_view name;
  bool takes_window;  // the caller is resolved as a window first
  // Runs off the main loop, on the one storage worker in the order the calls came: every storage command may
  // wait on the vault (a locked keyring waits for its unlock prompt) or on a large file.
  bool background;
  Body run;
};

// All but notify_native require a window caller; exactly the six storage commands run in the
// background.
constexpr std::array<Command, 8> kCommands{{
    {"open_website", true, false, run_open_website},
    {"notify_native", false, false, run_notify_native},
    {"secure_store_read", true, true, run_store_read},
    {"secure_store_write", true, true, run_store_write},
    {"secure_store_clear", true, true, run_store_clear},
    {"secure_session_read", true, true, run_session_read},
    {"secure_session_write", true, true, run_session_write},
    {"secure_session_delete", true, true, run_session_delete},
}};

// The table of the boundary names these commands in this order; a command added on one side only fails here.
constexpr bool matches_contract() {
  // Compared at compile time, first by count, then name by name at each position.
  if (kCommands.size() != contract::kOwnCommands.size()) return false;
  for (std::size_t i = 0; i < kCommands.size(); ++i)
    if (kCommands[i].name != contract::kOwnCommands[i]) return false;
  return true;
}
static_assert(matches_contract(), "kCommands differs from desktop/config/shell-contract.json");

// Linear search over the eight rows; an unknown name gives nullptr, which invoke_handler reports
// as false.
const Command* find_command(std::string_view name) {
  for (const auto& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

result<json> run_command(const Command& command, App& app, const json& args, const CallContext& ctx) {
  // A window-bound command called from a web view that is not a window fails with kNoWindow before
  // its body reads any argument.
  if (command.takes_window && ctx.window_label.empty()) return fail(kNoWindow);
  // The body gets the name as a string so its argument errors can name the command.
  return command.run(app, std::string(command.name), args, ctx);
}

// Holds a background call's reply; answers with the command's unfinished refusal if it dies unanswered.
class PendingReply {
 public:
  PendingReply(host::Reply reply, const char* unfinished) : reply_(std::move(reply)), unfinished_(unfinished) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  // After any earlier send, answered_ is already true and this send does nothing; only an
  // unanswered reply gets the refusal.
  ~PendingReply() {
    try {
      send(fail(unfinished_));
    } catch (...) {
      // A reply channel that throws while the task is torn down has no one left to tell.
    }
  }
  void send(result<json> answer) {
    // The exchange lets exactly one send through even if two threads race; an empty reply is never
    // called but still counts as answered.
    if (!answered_.exchange(true) && reply_) reply_(std::move(answer));
  }

 private:
  host::Reply reply_;
  const char* unfinished_;
  std::atomic<bool> answered_{false};
};

std::function<void()> make_background_task(const Command& command, App& app, json args, CallContext ctx,
                                           host::Reply reply) {
  const char* unfinished = command.name == "secure_store_write" ? kWriteUnfinished : kUnfinished;
  // Shared because std::function copies its lambda: every copy holds the same PendingReply, whose
  // destructor answers only when the last copy goes, including a task dropped without running.
  auto pending = std::make_shared<PendingReply>(std::move(reply), unfinished);
  // command points into the static table; app is held by reference and must outlive the task.
  return [&command, &app, args = std::move(args), ctx = std::move(ctx), pending, unfinished]() mutable {
    try {
      // A record the page sent beside its envelope is converted and checked here, on the worker, not the main loop.
      if (auto taken = host::take_pending(args, ctx.pending); !taken) {
        pending->send(taken.error());
        return;
      }
      // The pending text has been taken into the arguments; the context lets go of it before the
      // command runs.
      ctx.pending.reset();
      pending->send(run_command(command, app, args, ctx));
    } catch (...) {
      // An exception from the conversion or the body becomes the unfinished refusal; the
      // destructor's later send is then a no-op.
      pending->send(fail(unfinished));
    }
  };
}

}  // namespace

// The name is in the table, so find_command never returns null here.
std::function<void()> make_store_write_task(App& app, json args, CallContext ctx, host::Reply reply) {
  return make_background_task(*find_command("secure_store_write"), app, std::move(args), std::move(ctx),
                              std::move(reply));
}

bool invoke_handler(App& app, const std::string& command, json args, const CallContext& ctx, host::Reply& reply) {
  const Command* found = find_command(command);
  if (found == nullptr) return false;
  if (found->background) {
    // reply and ctx are copied into the task; the caller's own reply object is left as it was.
    app.spawn_serial(make_background_task(*found, app, std::move(args), ctx, reply));
    return true;
  }
  // A foreground command converts the sent text on the calling thread; a failed conversion is
  // answered and the call still counts as handled.
  if (auto taken = host::take_pending(args, ctx.pending); !taken) {
    reply(taken.error());
    return true;
  }
  // Answered before returning, with the body's result or its error.
  reply(run_command(*found, app, args, ctx));
  return true;
}

}  // namespace orv::commands
