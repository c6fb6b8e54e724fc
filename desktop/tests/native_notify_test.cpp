/*
 * Tests the native notification path on the memory platform. It checks toast_identity and
 * make_toast as pure functions, then notify_native through a ShellFixture whose memory notifier
 * records each shown toast and can refuse one or activate one by index. Activation is posted onto
 * the main loop, so each activation test drains before it reads the fixture's window log and
 * emitted events. A raised window logs show, unminimize and focus, and every activation ends in a
 * notification-open event carrying the tag and the action, or null where either is absent.
 */
#include "src/native_notify.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/plugins/notification.hpp"
#include "shell_fixture.hpp"

using orv::json;
using orv::notify::ToastRequest;
using orv::testing::ShellFixture;
using Log = std::vector<std::string>;

namespace {
// An empty optional for a request's tag and button labels, kept under one name so the case tables
// stay short.
std::optional<std::string> none;
}

// The identity changes only when the folder ends in a separator, then target, the separator again,
// then debug or release, byte for byte; a trailing separator, a prefix such as mytarget or the
// other platform's separator keeps the app identifier.
TEST(ToastIdentity, OnlyAFolderEndingInTargetDebugOrReleaseGetsThePowerShellIdentity) {
  const std::string ps(orv::notify::kPowerShellIdentity);
  const std::string app = "com.orvanet.desktop";
  struct Case {
    const char* folder;
    char separator;
    bool powershell;
  };
  const Case cases[] = {
      {"C:\\src\\orvanet\\target\\release", '\\', true},
      {"C:\\src\\orvanet\\target\\debug", '\\', true},
      {"/home/me/orvanet/target/release", '/', true},
      {"/home/me/orvanet/target/debug", '/', true},
      {"C:\\src\\orvanet\\Target\\Release", '\\', false},      // byte for byte, case-sensitive
      {"C:\\src\\orvanet\\target\\debug\\deps", '\\', false},  // below the build folder
      {"C:\\Program Files\\Orvanet", '\\', false},
      {"/usr/lib/orvanet", '/', false},
      {"target\\release", '\\', false},  // no separator before "target"
      {"C:\\src\\mytarget\\release", '\\', false},
      {"/home/me/orvanet/target/release/", '/', false},
      {"C:\\src\\target\\release", '/', false},  // the other platform's separator
      {"", '/', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(orv::notify::toast_identity(c.folder, app, c.separator), c.powershell ? ps : app);
  }
  // Pins the length of the PowerShell identity at 76 bytes.
  EXPECT_EQ(ps.size(), 76u);
}

TEST(MakeToast, BothButtonLabelsMakeASilentLongCallToastAnythingLessAPlainOne) {
  struct Case {
    const char* name;
    std::optional<std::string> answer, decline;
    bool call;
  };
  const Case cases[] = {
      {"both labels", "Answer", "Decline", true},
      {"answer without decline", "Answer", none, false},
      {"decline without answer", none, "Decline", false},
      {"no labels", none, none, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument supplies the identity and the icon, which every toast carries unchanged
    // whatever its labels.
    auto toast = orv::notify::make_toast(ToastRequest{"Ana is calling", "Billing", "call:1", c.answer, c.decline},
                                         {"id", "icon"});
    EXPECT_EQ(toast.app_identity, "id");
    EXPECT_EQ(toast.app_icon, "icon");
    EXPECT_FALSE(toast.urgent);
    EXPECT_EQ(toast.title, "Ana is calling");
    EXPECT_EQ(toast.body, "Billing");
    // Only a request with both labels gives a call toast: long-lived and silent, with answer then
    // decline as its actions; otherwise the instant-message sound plays and no buttons appear.
    if (c.call) {
      EXPECT_TRUE(toast.long_lived);
      EXPECT_TRUE(toast.silent);
      ASSERT_EQ(toast.actions.size(), 2u);
      EXPECT_EQ(toast.actions[0].id, "answer");
      EXPECT_EQ(toast.actions[0].label, "Answer");
      EXPECT_EQ(toast.actions[1].id, "decline");
      EXPECT_EQ(toast.actions[1].label, "Decline");
    } else {
      EXPECT_FALSE(toast.long_lived);
      EXPECT_FALSE(toast.silent);
      EXPECT_EQ(toast.sound, orv::platform::kInstantMessageSound);
      EXPECT_TRUE(toast.actions.empty());
    }
  }
}

TEST(NotifyNative, ShowsTheTextAsTypedAndAddsEveryToast) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  // The text holds markup and entities; the notifier must receive it unescaped, and sending it
  // twice must show two toasts instead of replacing one.
  const ToastRequest markup{"<b>Tom & \"Jerry\"</b>", "it's 1 < 2 > 0", "talk:1", none, none};
  ASSERT_TRUE(orv::notify::notify_native(shell.app, markup).ok());
  ASSERT_TRUE(orv::notify::notify_native(shell.app, markup).ok());
  const auto& shown = shell.mem.notifier.shown;
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& t : shown) {
    EXPECT_EQ(t.title, "<b>Tom & \"Jerry\"</b>");
    EXPECT_EQ(t.body, "it's 1 < 2 > 0");
  }
}

TEST(NotifyNative, InstalledToastsCarryTheConfiguredIdentityAndItsIconABuildFoldersItsOwn) {
  struct Case {
    const char* name;
    bool installed;
    std::string identity;
  };
  const Case cases[] = {
      {"installed", true, "com.orvanet.desktop"},
      {"build folder", false, "com.orvanet.desktop.devel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShellFixture shell;
    // Without install the shell counts as run from a build folder, whose toasts use the identifier
    // with .devel appended.
    if (c.installed) shell.install();
    ASSERT_TRUE(shell.start().ok());
    ASSERT_TRUE(orv::notify::notify_native(shell.app, ToastRequest{"t", "b", none, none, none}).ok());
    // The fallback of the notification plug-in names the same sender.
    orv::host::NotificationPlugin fallback;
    // The plug-in's reply is discarded; only the toast it shows is compared.
    orv::host::Reply ignore = [](orv::result<json>) {};
    fallback.invoke(shell.app, "notify", json{{"options", {{"title", "t"}, {"body", "b"}}}},
                    orv::host::CallContext{"main", true}, ignore);
    const auto& shown = shell.mem.notifier.shown;
    ASSERT_EQ(shown.size(), 2u);
    // An installed copy names its icon by the identity; a build folder points by file URL at a PNG
    // under the data home's hicolor 128x128 apps folder.
    const std::string icon =
        c.installed
            ? c.identity
            : "file://" +
                  (shell.mem.folders.data_home() / "icons/hicolor/128x128/apps" / (c.identity + ".png")).string();
    for (const auto& t : shown) {
      EXPECT_EQ(t.app_name, shell.app.config().identity.product_name);
      EXPECT_EQ(t.app_identity, c.identity);
      EXPECT_EQ(t.app_icon, icon);
    }
  }
}

TEST(NotifyNative, AnUrgentBatchStaysOnScreenOtherToastsDoNot) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  // The sixth field marks the request urgent; an urgent toast is not long-lived and still plays
  // the instant-message sound.
  ToastRequest urgent{"Orvanet · Urgent update", "The projector is smoking", none, none, none, true};
  ASSERT_TRUE(orv::notify::notify_native(shell.app, urgent).ok());
  ASSERT_TRUE(
      orv::notify::notify_native(shell.app, ToastRequest{"Orvanet", "3 things arrived.", none, none, none}).ok());
  const auto& shown = shell.mem.notifier.shown;
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].urgent);
  EXPECT_FALSE(shown[0].long_lived);
  EXPECT_EQ(shown[0].sound, orv::platform::kInstantMessageSound);
  EXPECT_FALSE(shown[1].urgent);
}

TEST(NotifyNative, ARefusalOfTheSystemAnswersWithItsText) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  // The notifier's refusal text reaches the caller word for word.
  shell.mem.notifier.fail_with = "Notifications are blocked for this application.";
  auto r = orv::notify::notify_native(shell.app, ToastRequest{"t", "b", none, none, none});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.message(), "Notifications are blocked for this application.");
}

struct ActivationCase {
  const char* name;
  std::optional<std::string> tag;
  const char* argument;  // "" for the toast's body
  Log window;
  json payload;
};

TEST(ToastActivation, RaisesTheWindowUnlessDeclinedAndAlwaysReportsTagAndAction) {
  const Log raised{"main:show", "main:unminimize", "main:focus"};
  const std::vector<ActivationCase> cases = {
      {"decline button", "call:7", "decline", {}, {{"tag", "call:7"}, {"action", "decline"}}},
      {"answer button", "call:7", "answer", raised, {{"tag", "call:7"}, {"action", "answer"}}},
      {"body", "talk:3", "", raised, {{"tag", "talk:3"}, {"action", nullptr}}},
      {"body of a toast without tag", none, "", raised, {{"tag", nullptr}, {"action", nullptr}}},
      {"decline without tag", none, "decline", {}, {{"tag", nullptr}, {"action", "decline"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShellFixture shell;
    ASSERT_TRUE(shell.start().ok());
    shell.main()->minimize();
    ToastRequest request{"Ana", "Hello", c.tag, none, none};
    // Only tags that start with call get both button labels, so only those toasts have answer and
    // decline actions to activate.
    if (c.tag && c.tag->starts_with("call")) request.answer = "Answer", request.decline = "Decline";
    ASSERT_TRUE(orv::notify::notify_native(shell.app, request).ok());
    // Clearing the log leaves only what the activation did.
    shell.log().clear();
    shell.mem.notifier.activate(0, c.argument);
    shell.drain();
    // Decline leaves the window untouched, any other activation raises it, and the event is always
    // logged last.
    Log expected = c.window;
    expected.push_back("emit:notification-open");
    EXPECT_EQ(shell.log().entries, expected);
    ASSERT_EQ(shell.emitted.size(), 1u);
    EXPECT_EQ(shell.emitted[0].second, c.payload);
  }
}

TEST(ToastActivation, TwoToastsWithOneTagBothStayAndEachReportsItself) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  ASSERT_TRUE(orv::notify::notify_native(shell.app, ToastRequest{"One", "1", "talk:1", none, none}).ok());
  ASSERT_TRUE(orv::notify::notify_native(shell.app, ToastRequest{"Two", "2", "talk:1", none, none}).ok());
  // Activating the later toast first shows that the second toast with the same tag did not replace
  // the first.
  shell.mem.notifier.activate(1, "");
  shell.mem.notifier.activate(0, "");
  shell.drain();
  ASSERT_EQ(shell.emitted.size(), 2u);
  for (const auto& [event, payload] : shell.emitted) EXPECT_EQ(payload, (json{{"tag", "talk:1"}, {"action", nullptr}}));
}

TEST(ToastActivation, WithoutAMainWindowTheClickIsStillReported) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start_without_window().ok());
  ASSERT_TRUE(orv::notify::notify_native(shell.app, ToastRequest{"t", "b", "talk:9", none, none}).ok());
  shell.mem.notifier.activate(0, "");
  shell.drain();
  // With no main window nothing is raised, yet the event is still emitted.
  EXPECT_EQ(shell.log().entries, (Log{"emit:notification-open"}));
}

TEST(ToastActivation, ThePageReceivesTheCompactPayload) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  // Subscribes the main page to notification-open so that the event is delivered to it.
  shell.app.page_listen("main", "notification-open");
  orv::notify::on_toast_activated(shell.app, std::nullopt, "decline");
  shell.drain();
  ASSERT_EQ(shell.main()->delivered.size(), 1u);
  EXPECT_EQ(shell.main()->delivered[0].first, "notification-open");
  EXPECT_EQ(json::parse(shell.main()->delivered[0].second), (json{{"tag", nullptr}, {"action", "decline"}}));
  // The delivered JSON contains no spaces, so the payload is sent in compact form.
  EXPECT_EQ(shell.main()->delivered[0].second.find(' '), std::string::npos);
}
