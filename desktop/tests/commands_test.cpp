/*
 * Tests for the shell's command handler. Each test calls it either directly through invoke_handler
 * with a hand-made reply, or through CommandShell, which sends the call as a page window would.
 * Every test builds a fresh shell, so the in-memory vault, notifier, browser and data folder start
 * empty, and a refused call can be checked for leaving all of them untouched. The checks cover
 * which names the handler claims, the order of argument checks, the main-window rule for storage,
 * and answering from worker threads while the GLib main loop stays free. They also cover the order
 * of storage replies and a store-write task that ends without a result.
 */
#include "src/commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "host/bridge.hpp"

#include "commands_fixture.hpp"

namespace orv::commands {
namespace {

using ::testing::HasSubstr;

// The exact refusal text every storage command gives when the caller's label is not exactly
// "main"; tests compare answers to it verbatim.
constexpr char kStorageWindow[] = "Secure storage is available only to the main application window.";
// The namespace passed to every store and session command here; a write and a later read meet only
// when they name the same namespace.
constexpr char kNamespace[] = "orvanet-workspace-v1:test";
// A record in the form the store write takes: a JSON document carried as a string. The argument
// check rejects the same record sent as a parsed object, as one of the argument cases shows.
constexpr char kRecord[] = R"({"version":1,"items":[],"events":[],"people":[],"areas":[],"pending":[]})";

// The six storage commands; looping over this array covers every command guarded by the
// main-window rule.
const char* const kStorageCommands[] = {"secure_store_read",   "secure_store_write",   "secure_store_clear",
                                        "secure_session_read", "secure_session_write", "secure_session_delete"};

// Builds a complete, well-typed argument set, so a test aimed at a later check (window, routing,
// threading) gets past argument validation. Any command not matched here, including the read,
// clear and delete commands, gets only the namespace.
json full_args(const std::string& command) {
  if (command == "open_website") return {{"url", "https://example.com/"}};
  if (command == "notify_native") return {{"title", "T"}, {"body", "B"}};
  if (command == "secure_store_write" || command == "secure_session_write")
    return {{"namespace", kNamespace}, {"value", kRecord}};
  return {{"namespace", kNamespace}};
}

// Names the handler does not own must be declined without any answer: near-miss spellings, wrong
// case, the empty name, prefixes of real names and a plug-in style name.
TEST(InvokeHandler, LeavesNamesOutsideItsTableToTheHost) {
  testing::CommandShell shell;
  for (const char* name : {"open_websites", "OPEN_WEBSITE", "", "secure_store", "notify", "plugin:opener|open_url"}) {
    SCOPED_TRACE(name);
    bool answered = false;
    host::Reply reply = [&answered](result<json>) { answered = true; };
    // A false return means the handler did not take the call; the reply must stay uncalled so the
    // host can answer instead, otherwise the page would get two answers.
    EXPECT_FALSE(invoke_handler(shell.app, name, full_args("open_website"), host::CallContext{"main", true}, reply));
    EXPECT_FALSE(answered);
  }
  // Through the whole application, an unclaimed name such as this misspelling comes back as an
  // error whose message quotes the name.
  auto answer = shell.call("main", "secure_store_wirte", full_args("secure_store_write"));
  ASSERT_FALSE(answer.ok());
  EXPECT_THAT(answer.message(), HasSubstr("secure_store_wirte"));
}

// One invalid-argument case: the command, the arguments sent, and the argument name the error must
// quote.
struct ArgCase {
  const char* command;
  json args;
  const char* named;  // the argument the rejection must name
};

// The first missing or mistyped argument in table order is named, before any window check or body.
TEST(InvokeHandler, RejectsTheFirstMissingOrMistypedArgument) {
  // The cases cover missing keys, wrong JSON types (array, number, null, bool, object), optional
  // toast fields present with a non-string value, and a top-level array instead of an object. For
  // example, notify_native with title 1 and body 2 must name title, not body, because title comes
  // first in the table.
  const ArgCase cases[] = {
      {"open_website", json::object(), "url"},
      {"open_website", {{"url", json::array()}}, "url"},
      {"notify_native", json::object(), "title"},
      {"notify_native", {{"body", "B"}}, "title"},
      {"notify_native", {{"title", "T"}}, "body"},
      {"notify_native", {{"title", 1}, {"body", 2}}, "title"},
      {"notify_native", {{"title", "T"}, {"body", "B"}, {"tag", 5}, {"answer", 6}}, "tag"},
      {"notify_native", {{"title", "T"}, {"body", "B"}, {"answer", false}}, "answer"},
      {"notify_native", {{"title", "T"}, {"body", "B"}, {"decline", json::object()}}, "decline"},
      {"secure_store_read", json::object(), "namespace"},
      {"secure_store_read", {{"namespace", nullptr}}, "namespace"},
      {"secure_store_write", {{"value", kRecord}}, "namespace"},
      {"secure_store_write", {{"namespace", kNamespace}}, "value"},
      {"secure_store_write", {{"namespace", kNamespace}, {"value", json::parse(kRecord)}}, "value"},
      {"secure_store_clear", {{"namespace", 3}}, "namespace"},
      {"secure_session_read", json::object(), "namespace"},
      {"secure_session_write", {{"namespace", kNamespace}, {"value", 1}}, "value"},
      {"secure_session_write", {{"namespace", true}, {"value", 1}}, "namespace"},
      {"secure_session_delete", json::object(), "namespace"},
      {"secure_session_delete", json::array({kNamespace}), "namespace"},
  };
  for (const auto& c : cases) {
    // Each case is repeated from a non-main window. Argument checking must come before the
    // main-window refusal, or the storage cases from "other" would answer kStorageWindow instead
    // of naming the argument.
    for (const char* window : {"main", "other"}) {
      SCOPED_TRACE(std::string(c.command) + " " + c.args.dump() + " from " + window);
      // A new shell per case, so state left by one case cannot hide another case's side effect.
      testing::CommandShell shell;
      auto answer = shell.call(window, c.command, c.args);
      ASSERT_FALSE(answer.ok());
      // The name must appear in backticks, so a match on the same word elsewhere in the message
      // does not count.
      EXPECT_THAT(answer.message(), HasSubstr(std::string("`") + c.named + "`"));
      EXPECT_THAT(answer.message(), HasSubstr(c.command));
      // No command body ran: no vault entry, no data folder, no toast and no opened page.
      EXPECT_TRUE(shell.mem.vault.entries.empty());
      EXPECT_FALSE(std::filesystem::exists(shell.data_dir()));
      EXPECT_TRUE(shell.mem.notifier.shown.empty());
      EXPECT_TRUE(shell.mem.browser.opened.empty());
    }
  }
}

// The label is compared exactly. A different label, a different case and a trailing space are all
// refused with the fixed text, and no vault entry or data folder appears.
TEST(InvokeHandler, ServesStorageOnlyToTheMainWindowAndTouchesNothingOtherwise) {
  for (const char* command : kStorageCommands) {
    for (const char* window : {"other", "Main", "main "}) {
      SCOPED_TRACE(std::string(command) + " from " + window);
      testing::CommandShell shell;
      auto answer = shell.call(window, command, full_args(command));
      EXPECT_EQ(testing::answer_text(answer), kStorageWindow);
      EXPECT_TRUE(shell.mem.vault.entries.empty());
      EXPECT_FALSE(std::filesystem::exists(shell.data_dir()));
    }
  }
}

// An empty label stands for a caller that is not a window. Storage commands and open_website are
// refused from it, while notify_native answers the same as from main.
TEST(InvokeHandler, RefusesACallerThatIsNotAWindowExceptForToasts) {
  for (const char* command : {"open_website", "secure_store_read", "secure_store_write", "secure_session_delete"}) {
    SCOPED_TRACE(command);
    testing::CommandShell shell;
    auto answer = shell.call("", command, full_args(command));
    ASSERT_FALSE(answer.ok());
    // A message other than kStorageWindow shows this refusal comes from a separate not-a-window
    // check, reached before the storage rule.
    EXPECT_NE(answer.message(), kStorageWindow);
    EXPECT_TRUE(shell.mem.browser.opened.empty());
    EXPECT_TRUE(shell.mem.vault.entries.empty());
  }
  testing::CommandShell shell;
  auto from_main = shell.call("main", "notify_native", full_args("notify_native"));
  auto from_nowhere = shell.call("", "notify_native", full_args("notify_native"));
  EXPECT_EQ(testing::answer_text(from_nowhere), testing::answer_text(from_main));
}

// An optional toast argument set to null must act like one left out, from main or any other
// window: same answer, same number of toasts, same title and same number of actions as the
// reference call.
TEST(InvokeHandler, TreatsAnAbsentAndANullToastArgumentAlikeForAnyWindow) {
  const json absent = {{"title", "Reply"}, {"body", "Ann answered"}};
  const json nulls = {
      {"title", "Reply"}, {"body", "Ann answered"}, {"tag", nullptr}, {"answer", nullptr}, {"decline", nullptr}};
  testing::CommandShell reference;
  // The reference shell's answer and toasts for the plain call are the yardstick each variant is
  // compared against.
  const std::string expected = testing::answer_text(reference.call("main", "notify_native", absent));
  for (const json& args : {absent, nulls}) {
    for (const char* window : {"main", "other"}) {
      SCOPED_TRACE(args.dump() + " from " + window);
      testing::CommandShell shell;
      EXPECT_EQ(testing::answer_text(shell.call(window, "notify_native", args)), expected);
      ASSERT_EQ(shell.mem.notifier.shown.size(), reference.mem.notifier.shown.size());
      for (std::size_t i = 0; i < shell.mem.notifier.shown.size(); ++i) {
        EXPECT_EQ(shell.mem.notifier.shown[i].title, reference.mem.notifier.shown[i].title);
        EXPECT_EQ(shell.mem.notifier.shown[i].actions.size(), reference.mem.notifier.shown[i].actions.size());
      }
    }
  }
}

// The arguments reach the storage bodies in the right places: what one command writes, the next reads.
TEST(InvokeHandler, RoutesTheStorageCommandsToTheirBodies) {
  testing::CommandShell shell;
  EXPECT_EQ(testing::answer_text(shell.call("main", "secure_store_write", full_args("secure_store_write"))), "null");
  auto read = shell.call("main", "secure_store_read", full_args("secure_store_read"));
  ASSERT_TRUE(read.ok()) << read.message();
  // A read answers an object holding the stored string under value beside a recovered flag, which
  // is false after a plain write.
  EXPECT_EQ(read.value(), (json{{"value", kRecord}, {"recovered", false}}));
  EXPECT_EQ(testing::answer_text(shell.call("main", "secure_store_clear", full_args("secure_store_clear"))), "null");
  // After a clear, the read still succeeds, but its value is null rather than an error.
  EXPECT_EQ(shell.call("main", "secure_store_read", full_args("secure_store_read")).value().at("value"), nullptr);

  // Session namespaces here are origins, unlike the store namespace. A session read before any
  // write answers null.
  const json api = {{"namespace", "http://localhost:8080"}};
  const json session = {{"namespace", "http://localhost:8080"}, {"value", R"({"token":"t"})"}};
  EXPECT_EQ(testing::answer_text(shell.call("main", "secure_session_read", api)), "null");
  EXPECT_EQ(testing::answer_text(shell.call("main", "secure_session_write", session)), "null");
  // The session read answers the stored string itself, so its answer text is the JSON-quoted form
  // of the written value.
  EXPECT_EQ(testing::answer_text(shell.call("main", "secure_session_read", api)), json(R"({"token":"t"})").dump());
  EXPECT_EQ(testing::answer_text(shell.call("main", "secure_session_delete", api)), "null");
  EXPECT_EQ(testing::answer_text(shell.call("main", "secure_session_read", api)), "null");
}

// The write's reply must arrive on a thread other than the test's, showing the body ran on the
// thread pool; the future blocks until the reply sets it.
TEST(InvokeHandler, AnswersAStoreWriteFromTheThreadPool) {
  testing::CommandShell shell;
  std::promise<std::thread::id> answered_on;
  host::Reply reply = [&answered_on](result<json> answer) {
    EXPECT_EQ(testing::answer_text(answer), "null");
    answered_on.set_value(std::this_thread::get_id());
  };
  ASSERT_TRUE(invoke_handler(shell.app, "secure_store_write", full_args("secure_store_write"),
                             host::CallContext{"main", true}, reply));
  EXPECT_NE(answered_on.get_future().get(), std::this_thread::get_id());
}

// A storage call stuck in the vault must not hold up anything else. While the vault waits,
// notify_native is answered and the storage reply is still missing; once the vault is released,
// the loop is pumped until the reply lands, and that reply must succeed.
TEST(InvokeHandler, AStorageCallWaitingOnTheVaultLeavesTheMainLoopAndOtherCommandsFree) {
  for (const char* command : kStorageCommands) {
    SCOPED_TRACE(command);
    testing::CommandShell shell;
    if (std::string_view(command) != "secure_session_read") {
      // Files for the store commands to open, so they reach the vault.
      ASSERT_EQ(testing::answer_text(shell.call("main", "secure_store_write", full_args("secure_store_write"))),
                "null");
    }
    std::promise<void> unlock;
    std::shared_future<void> unlocked = unlock.get_future().share();
    // A locked keyring: every vault call waits until the person answers the unlock prompt.
    shell.mem.vault.fault = [unlocked](const std::string&, const std::string&) -> std::optional<std::string> {
      // Every vault call blocks here until unlock is set; returning no fault text afterwards lets
      // the call finish normally.
      unlocked.wait();
      return std::nullopt;
    };
    std::optional<result<json>> waiting;
    // dispatch returns without waiting; the lambda stores the answer whenever it arrives.
    shell.app.dispatch(command, full_args(command), host::CallContext{"main", true},
                       [&waiting](result<json> r) { waiting = std::move(r); });
    // This call completes while the storage call above is still blocked in the vault.
    EXPECT_EQ(testing::answer_text(shell.call("main", "notify_native", full_args("notify_native"))), "null");
    EXPECT_FALSE(waiting.has_value());
    // Releasing the vault; the pending answer is delivered through the main loop, so the loop is
    // iterated until it arrives.
    unlock.set_value();
    while (!waiting) g_main_context_iteration(nullptr, TRUE);
    EXPECT_TRUE(waiting->ok()) << waiting->message();
  }
}

// Six session calls go out back to back, and their replies must come in sending order, so each
// read sees the write just before it.
TEST(InvokeHandler, StorageCallsAreAnsweredInTheOrderTheyWereSent) {
  testing::CommandShell shell;
  std::vector<std::string> answers;
  const auto send = [&](const std::string& command, json args) {
    shell.app.dispatch(command, std::move(args), host::CallContext{"main", true},
                       [&answers](result<json> r) { answers.push_back(testing::answer_text(r)); });
  };
  for (const char* value : {"first", "second"}) {
    send("secure_session_write", {{"namespace", kNamespace}, {"value", value}});
    send("secure_session_read", {{"namespace", kNamespace}});
  }
  send("secure_session_delete", {{"namespace", kNamespace}});
  send("secure_session_read", {{"namespace", kNamespace}});
  while (answers.size() < 6) g_main_context_iteration(nullptr, TRUE);
  // Writes and the delete answer null, and each read answers the JSON-quoted value: "first", then
  // "second", then null once deleted.
  EXPECT_EQ(answers, (std::vector<std::string>{"null", "\"first\"", "null", "\"second\"", "null", "null"}));
}

// A page's text that notes the threads that read it.
class WatchedText final : public platform::PageText {
 public:
  // Page text that records the id of every thread calling view(); a mutex guards the record
  // because the storage worker reads the text while the test thread checks readers().
  explicit WatchedText(std::string text) : text_(std::move(text)) {}
  // Each call appends the caller's thread id; the returned view points into text_ and is valid
  // only while this object lives.
  std::string_view view() const override {
    std::lock_guard lock(mutex_);
    readers_.push_back(std::this_thread::get_id());
    return text_;
  }
  // Returns a copy taken under the lock, so the caller can iterate without racing the worker.
  std::vector<std::thread::id> readers() const {
    std::lock_guard lock(mutex_);
    return readers_;
  }

 private:
  std::string text_;
  mutable std::mutex mutex_;
  // Mutable so the const view() can lock and record.
  mutable std::vector<std::thread::id> readers_;
};

// The record travels as page text beside the JSON envelope, whose value is null and whose tail
// names the argument the text fills. parse_bridge_message must not read the text. The text must be
// read only on the storage worker, and text that is not UTF-8 must be refused there with nothing
// written.
TEST(InvokeHandler, ReadsAndChecksARecordSentBesideItsEnvelopeOnTheStorageWorkerOnly) {
  testing::CommandShell shell;
  const std::string envelope = json{
      {"cmd", "secure_store_write"},
      {"args", {{"namespace", kNamespace}, {"value", nullptr}}},
      {"tail", "value"}}.dump();
  const auto save = [&](std::shared_ptr<WatchedText> text) {
    auto call = host::parse_bridge_message(envelope, text);
    EXPECT_TRUE(call.ok());
    EXPECT_TRUE(text->readers().empty()) << "the envelope is read without the text";
    std::optional<result<json>> answer;
    // The parsed call's pending text rides in the CallContext to the command body.
    shell.app.dispatch(call->command, std::move(call->args), host::CallContext{"main", true, call->pending},
                       [&answer](result<json> r) { answer = std::move(r); });
    call->pending.reset();
    while (!answer) g_main_context_iteration(nullptr, TRUE);
    return testing::answer_text(*answer);
  };
  auto text = std::make_shared<WatchedText>(kRecord);
  EXPECT_EQ(save(text), "null");
  ASSERT_FALSE(text->readers().empty());
  // Every read of the text happened off the test thread.
  for (auto reader : text->readers()) EXPECT_NE(reader, std::this_thread::get_id());
  // The record from the page text was stored as sent.
  EXPECT_EQ(shell.call("main", "secure_store_read", full_args("secure_store_read")).value().at("value"), kRecord);

  // A text that is not UTF-8 is refused as an unreadable request, on the worker too, and nothing is written.
  auto broken = std::make_shared<WatchedText>(std::string(kRecord).insert(10, "\xff"));
  // The refusal is the shell's generic unreadable-request text, not an argument error.
  EXPECT_EQ(save(broken), "The shell could not read this request.");
  for (auto reader : broken->readers()) EXPECT_NE(reader, std::this_thread::get_id());
  // The earlier record is untouched.
  EXPECT_EQ(shell.call("main", "secure_store_read", full_args("secure_store_read")).value().at("value"), kRecord);
}

// make_store_write_task gives a copyable task that answers even if it never runs. When the last
// copy is dropped unrun, it answers once with the could-not-finish text. When run for a non-main
// window, it answers with the storage refusal.
TEST(InvokeHandler, AnswersAStoreWriteTaskThatEndsWithoutAResult) {
  testing::CommandShell shell;
  std::vector<std::string> answers;
  {
    auto task = make_store_write_task(shell.app, full_args("secure_store_write"), host::CallContext{"main", true},
                                      [&answers](result<json> a) { answers.push_back(testing::answer_text(a)); });
    auto copy = task;  // the pool may hold copies; only the last one to go answers
  }
  EXPECT_EQ(answers, std::vector<std::string>{"The secure storage write could not finish. Try saving again."});

  answers.clear();
  {
    auto task = make_store_write_task(shell.app, full_args("secure_store_write"), host::CallContext{"other", true},
                                      [&answers](result<json> a) { answers.push_back(testing::answer_text(a)); });
    // Running the task applies the main-window check inside it, so a task built for "other"
    // answers kStorageWindow.
    task();
  }
  EXPECT_EQ(answers, std::vector<std::string>{kStorageWindow});
}

}  // namespace
}  // namespace orv::commands
