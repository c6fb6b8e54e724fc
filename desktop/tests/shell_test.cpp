/*
 * Exercises the shell's wiring on the memory platform through ShellFixture. It covers registration
 * of the shortcut, tray and link handler; how each trigger raises the main window; the quit flow
 * that waits for the page's last save; end-of-session signals; second launches; and launch
 * actions. Most tests start the fixture, clear the shared log so setup entries drop out, act
 * through a memory backend or a shell function, drain pending work, and compare the ordered log of
 * window requests and emitted events. Emissions reach the log through the listeners the fixture
 * installs.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "shell_fixture.hpp"

using orv::json;
using orv::platform::KeyState;
using orv::platform::WindowEventKind;
using orv::testing::ShellFixture;
using Log = std::vector<std::string>;

// Setup must register exactly Ctrl+Shift+Space and build the tray from the fixture's identity and
// icon. Left click does not open the menu, and the three items keep this order.
TEST(SetupShell, RegistersCtrlShiftSpaceAndBuildsTheTrayWithThreeItemsInOrder) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());

  ASSERT_TRUE(shell.mem.shortcut.registered.has_value());
  const auto& chord = *shell.mem.shortcut.registered;
  EXPECT_TRUE(chord.control && chord.shift && !chord.alt && !chord.super);
  EXPECT_EQ(chord.key, "Space");

  ASSERT_TRUE(shell.mem.tray.built.has_value());
  const auto& tray = *shell.mem.tray.built;
  EXPECT_EQ(tray.id, "orvanet");
  EXPECT_EQ(tray.title, "Orvanet");
  EXPECT_EQ(tray.icon_png, ShellFixture::kIcon);
  EXPECT_FALSE(tray.menu_on_left_click);
  std::vector<std::pair<std::string, std::string>> items;
  for (const auto& i : tray.items) items.emplace_back(i.id, i.text);
  EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{
                       {"write", "Write something"}, {"queue", "Show my queue"}, {"quit", "Quit Orvanet"}}));
}

TEST(SetupShell, AShortcutThatCannotBeRegisteredAbortsStartUpBeforeTheTrayExistsAndTellsThePerson) {
  struct Case {
    const char* language;
    const char* title;
  };
  // LANGUAGE is set before the fixture is made so the failure notice's title follows it. Swedish
  // gets its own text, and C falls back to English.
  for (const Case& c : {Case{"sv_SE.UTF-8", "Orvanet kunde inte starta"}, Case{"C", "Orvanet could not start"}}) {
    SCOPED_TRACE(c.language);
    ::setenv("LANGUAGE", c.language, 1);
    ShellFixture shell;
    shell.mem.shortcut.fail_with = "The shortcut Ctrl+Shift+Space is already in use by another program.";
    auto started = shell.start();
    ::unsetenv("LANGUAGE");
    // LANGUAGE is cleared before the first ASSERT, because a failing ASSERT returns from the test
    // and would otherwise leave it set for later tests.
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.message(), "The shortcut Ctrl+Shift+Space is already in use by another program.");
    // The refused shortcut ends setup before the tray is built, and the person gets exactly one
    // notice whose body names the chord.
    EXPECT_FALSE(shell.mem.tray.built.has_value());
    ASSERT_EQ(shell.mem.notifier.shown.size(), 1u);
    EXPECT_EQ(shell.mem.notifier.shown[0].title, c.title);
    EXPECT_NE(shell.mem.notifier.shown[0].body.find("Ctrl+"), std::string::npos);
  }
}

TEST(SetupShell, TheNoticesLanguageIsTheFirstOfTheDesktopsLanguagesThatHasTexts) {
  struct Case {
    std::vector<std::string> names;
    const char* language;
  };
  // text_language strips region, encoding and @modifier, and accepts a hyphen as separator. It
  // returns the first name with texts, so in the second row pt_BR and pt are passed over and es_ES
  // yields es. English wins over a later fr, and C or an empty list gives en.
  const Case cases[] = {
      {{"de_AT.UTF-8", "de_AT", "de.UTF-8", "de", "C"}, "de"},
      {{"pt_BR.UTF-8", "pt_BR", "pt", "es_ES", "es", "C"}, "es"},
      {{"sv_SE@euro", "sv", "C"}, "sv"},
      {{"nl-BE"}, "nl"},
      {{"en_GB", "fr", "C"}, "en"},
      {{"C"}, "en"},
      {{}, "en"},
  };
  for (const auto& c : cases) EXPECT_EQ(orv::shell::text_language(c.names), c.language) << c.names.size();
}

TEST(SetupShell, ATrayThatCannotBeBuiltAbortsStartUp) {
  ShellFixture shell;
  shell.mem.tray.fail_with = "no tray";
  auto started = shell.start();
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.message(), "no tray");
}

// Every ready prints a line starting with cold_start_ms= and ending in a newline. Only a
// measurement run then requests exit, with status 0.
TEST(SetupShell, EveryReadyPrintsTheStartLineAndOnlyAMeasurementRunExits) {
  for (bool measurement : {false, true}) {
    SCOPED_TRACE(measurement ? "measurement run" : "ordinary run");
    ShellFixture shell(measurement);
    ASSERT_TRUE(shell.start().ok());
    ::testing::internal::CaptureStdout();
    shell.app.emit("ready", nullptr);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("cold_start_ms=", 0), 0u) << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(shell.app.exit_requested(), measurement);
    if (measurement) {
      EXPECT_EQ(shell.app.exit_status(), 0);
    }
  }
}

// One way of raising the main window: a label for the trace, the action to perform, and the exact
// log it must produce.
struct RaiseCase {
  const char* trigger;
  std::function<void(ShellFixture&)> act;
  Log expected;
};

// Tray items and the shortcut show, then unminimize, then focus, with Write something also sending
// open-box. A second launch unminimizes before showing. Running every case again with all window
// requests failing checks that each step is still attempted and the event still sent.
TEST(RaisingTheMainWindow, EachTriggerRunsItsStepsInItsOwnOrderAndSendsItsEvent) {
  const std::vector<RaiseCase> cases = {
      {"tray Write something",
       [](ShellFixture& s) { s.mem.tray.choose("write"); },
       {"main:show", "main:unminimize", "main:focus", "emit:open-box"}},
      {"shortcut press",
       [](ShellFixture& s) { s.mem.shortcut.press(KeyState::pressed); },
       {"main:show", "main:unminimize", "main:focus", "emit:open-box"}},
      {"tray Show my queue",
       [](ShellFixture& s) { s.mem.tray.choose("queue"); },
       {"main:show", "main:unminimize", "main:focus"}},
      {"second launch",
       [](ShellFixture& s) { orv::shell::on_second_instance(s.app, {"orvanet"}, "/"); },
       {"main:unminimize", "main:show", "main:focus"}},
  };
  for (bool failing : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.trigger) + (failing ? ", every window request failing" : ""));
      ShellFixture shell;
      ASSERT_TRUE(shell.start().ok());
      // Minimizing first gives unminimize something to undo. Clearing the log afterwards keeps the
      // minimize entry out of the comparison.
      shell.main()->minimize();
      shell.main()->fail_requests(failing);
      shell.log().clear();
      c.act(shell);
      shell.drain();
      EXPECT_EQ(shell.log().entries, c.expected);
      // The window only actually leaves the minimized state when requests succeed.
      if (!failing) {
        EXPECT_FALSE(shell.main()->minimized());
      }
    }
  }
}

// A press followed by a release must reach a listening page exactly once, with a null payload that
// the page receives as the text "null".
TEST(RaisingTheMainWindow, OpenBoxSendsNullToTheWholeApplicationOnce) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  shell.app.page_listen("main", "open-box");
  shell.mem.shortcut.press(KeyState::pressed);
  shell.mem.shortcut.press(KeyState::released);
  shell.drain();
  ASSERT_EQ(shell.main()->delivered.size(), 1u);
  EXPECT_EQ(shell.main()->delivered[0], (std::pair<std::string, std::string>{"open-box", "null"}));
  ASSERT_EQ(shell.emitted.size(), 1u);
  EXPECT_TRUE(shell.emitted[0].second.is_null());
}

TEST(TrayMenu, OnlyTheExactIdsDoAnything) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  shell.log().clear();
  // Near misses in case, spacing or a trailing newline, an empty id and an unknown id must all be
  // ignored: no window request, no event and no exit.
  for (const char* id : {"", "Write", "WRITE", "queue ", "Quit", "quit\n", "open"}) {
    SCOPED_TRACE(id);
    shell.mem.tray.choose(id);
  }
  shell.drain();
  EXPECT_TRUE(shell.log().entries.empty());
  EXPECT_TRUE(shell.emitted.empty());
  EXPECT_FALSE(shell.app.exit_requested());
}

// With no page listening for the quit request, quit exits at once with status 0, even while the
// window is hidden to the tray.
TEST(TrayMenu, QuitExitsWithZeroWhileTheWindowIsHidden) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  shell.main()->fire(WindowEventKind::close_requested);
  ASSERT_FALSE(shell.main()->visible());
  shell.mem.tray.choose("quit");
  EXPECT_TRUE(shell.app.exit_requested());
  EXPECT_EQ(shell.app.exit_status(), 0);
}

// When the page listens, quit first delivers kQuitRequestedEvent and waits. An answer on
// kQuitReadyEvent then exits with status 0.
TEST(TrayMenu, QuitWaitsForThePagesLastSaveButNotLongerThanTheBound) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  shell.app.page_listen("main", orv::shell::kQuitRequestedEvent);
  shell.mem.tray.choose("quit");
  ASSERT_EQ(shell.main()->delivered.size(), 1u);
  EXPECT_EQ(shell.main()->delivered[0].first, orv::shell::kQuitRequestedEvent);
  EXPECT_FALSE(shell.app.exit_requested()) << "the page is asked to save first";
  shell.app.emit(orv::shell::kQuitReadyEvent, json{{"saved", true}});
  EXPECT_TRUE(shell.app.exit_requested());
  EXPECT_EQ(shell.app.exit_status(), 0);

  ShellFixture silent;
  ASSERT_TRUE(silent.start().ok());
  silent.app.page_listen("main", orv::shell::kQuitRequestedEvent);
  // With a 20 ms bound and a page that never answers, exit is not immediate. It only happens once
  // the GLib main context runs the timeout, which the loop below pumps for at most 5 s.
  orv::shell::quit_after_last_save(silent.app, std::chrono::milliseconds(20));
  EXPECT_FALSE(silent.app.exit_requested());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!silent.app.exit_requested() && std::chrono::steady_clock::now() < deadline)
    g_main_context_iteration(nullptr, TRUE);
  EXPECT_TRUE(silent.app.exit_requested()) << "a page that never answers does not hold the quit";
}

// Each signal starts the same save-first quit as the tray. For SIGTERM, a second signal ends the
// wait without a second request to the page; for the other signals, the page's answer completes
// the quit.
TEST(SessionEnd, EachEndOfSessionSignalQuitsAsQuitOrvanetDoesAndASecondOneStopsTheWait) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    ShellFixture shell;
    ASSERT_TRUE(shell.start().ok());
    shell.app.page_listen("main", orv::shell::kQuitRequestedEvent);
    // signals is kept for the whole case, and both kill calls happen while it exists.
    const orv::shell::QuitOnSignals signals(shell.app);
    // Pumps the default context without blocking until the condition holds or 5 s pass, so a
    // signal that is never handled fails the test instead of hanging it.
    auto pump_until = [](const std::function<bool()>& done) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
    };
    ::kill(::getpid(), signal);
    pump_until([&] { return !shell.main()->delivered.empty(); });
    ASSERT_EQ(shell.main()->delivered.size(), 1u);
    EXPECT_EQ(shell.main()->delivered[0].first, orv::shell::kQuitRequestedEvent);
    EXPECT_FALSE(shell.app.exit_requested()) << "the page is asked to save first";
    if (signal == SIGTERM) {
      ::kill(::getpid(), signal);
      pump_until([&] { return shell.app.exit_requested(); });
      EXPECT_EQ(shell.main()->delivered.size(), 1u);
    } else {
      shell.app.emit(orv::shell::kQuitReadyEvent, json{{"saved", true}});
    }
    EXPECT_TRUE(shell.app.exit_requested());
    EXPECT_EQ(shell.app.exit_status(), 0);
  }
}

TEST(WindowKeys, TheQuitKeyQuitsAsTheTrayDoesAfterThePagesLastSave) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  shell.app.page_listen("main", orv::shell::kQuitRequestedEvent);
  // The quit key is not prevented, yet it starts the same save-first quit as the tray.
  EXPECT_FALSE(shell.main()->fire(WindowEventKind::quit_requested).prevent_default);
  ASSERT_EQ(shell.main()->delivered.size(), 1u);
  EXPECT_EQ(shell.main()->delivered[0].first, orv::shell::kQuitRequestedEvent);
  EXPECT_FALSE(shell.app.exit_requested()) << "the page is asked to save first";
  shell.app.emit(orv::shell::kQuitReadyEvent, json{{"saved", true}});
  EXPECT_TRUE(shell.app.exit_requested());
  EXPECT_EQ(shell.app.exit_status(), 0);
}

TEST(TrayMenu, WithoutAMainWindowNothingIsRaisedOrSentButQuitStillQuits) {
  ShellFixture shell;
  // Setup runs without any main window, so raising has no target.
  ASSERT_TRUE(shell.start_without_window().ok());
  shell.mem.tray.choose("write");
  shell.mem.tray.choose("queue");
  shell.mem.shortcut.press(KeyState::pressed);
  orv::shell::on_second_instance(shell.app, {"orvanet"}, "/");
  shell.drain();
  // Without a window, no trigger leaves a request or an event in the log, but quit still exits
  // with status 0.
  EXPECT_TRUE(shell.log().entries.empty());
  EXPECT_TRUE(shell.emitted.empty());
  shell.mem.tray.choose("quit");
  EXPECT_TRUE(shell.app.exit_requested());
  EXPECT_EQ(shell.app.exit_status(), 0);
}

TEST(BoxShortcut, ReleasesAreIgnored) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  shell.log().clear();
  shell.mem.shortcut.press(KeyState::released);
  shell.drain();
  EXPECT_TRUE(shell.log().entries.empty());
  EXPECT_TRUE(shell.emitted.empty());
}

TEST(CloseToTray, ACloseRequestHidesTheWindowInsteadOfClosingIt) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  shell.main()->show();
  shell.log().clear();
  // A close request is prevented and answered only with a hide, so the window survives and the
  // tray item Write something can show it again.
  auto ev = shell.main()->fire(WindowEventKind::close_requested);
  EXPECT_TRUE(ev.prevent_default);
  EXPECT_FALSE(shell.main()->visible());
  EXPECT_EQ(shell.log().entries, (Log{"main:hide"}));

  // The tray brings it back with the Box open.
  shell.log().clear();
  shell.mem.tray.choose("write");
  EXPECT_TRUE(shell.main()->visible());
  EXPECT_EQ(shell.log().entries, (Log{"main:show", "main:unminimize", "main:focus", "emit:open-box"}));
}

TEST(CloseToTray, AFailingHideStillKeepsTheWindowAndOtherEventsAreLeftAlone) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  shell.main()->fail_requests(true);
  // The close is still prevented when the hide fails. Focus, blur and destroy events are neither
  // prevented nor answered with requests.
  EXPECT_TRUE(shell.main()->fire(WindowEventKind::close_requested).prevent_default);
  shell.log().clear();
  for (auto kind : {WindowEventKind::focused, WindowEventKind::blurred, WindowEventKind::destroyed})
    EXPECT_FALSE(shell.main()->fire(kind).prevent_default);
  EXPECT_TRUE(shell.log().entries.empty());
}

TEST(SecondLaunch, TheLinkReachesTheClientBeforeTheWindowIsRaised) {
  ShellFixture shell;
  ASSERT_TRUE(shell.start().ok());
  shell.log().clear();
  // The first argument is the program path. The orvanet: link is sent as a one-element array
  // before any window request.
  orv::shell::on_second_instance(shell.app, {"/usr/bin/orvanet", "orvanet://auth/callback?code=abc"}, "/tmp");
  EXPECT_EQ(shell.log().entries, (Log{"emit:deep-link://new-url", "main:unminimize", "main:show", "main:focus"}));
  ASSERT_EQ(shell.emitted.size(), 1u);
  EXPECT_EQ(shell.emitted[0].second, json::array({"orvanet://auth/callback?code=abc"}));
}

TEST(SecondLaunch, WithoutALinkItOnlyRaisesTheWindow) {
  for (const auto& argv : std::vector<std::vector<std::string>>{
           {"/usr/bin/orvanet"}, {"/usr/bin/orvanet", "--verbose"}, {"/usr/bin/orvanet", "https://example.com/"}}) {
    ShellFixture shell;
    ASSERT_TRUE(shell.start().ok());
    shell.log().clear();
    orv::shell::on_second_instance(shell.app, argv, "/");
    EXPECT_EQ(shell.log().entries, (Log{"main:unminimize", "main:show", "main:focus"}));
    EXPECT_TRUE(shell.emitted.empty());
  }
}

TEST(LaunchActions, EachOfTheDesktopEntrysActionsDoesWhatItsTrayItemDoes) {
  struct Case {
    const char* argument;
    Log expected;
    bool quits;
  };
  const Case cases[] = {
      {"--write", {"main:show", "main:unminimize", "main:focus", "emit:open-box"}, false},
      {"--queue", {"main:show", "main:unminimize", "main:focus"}, false},
      {"--quit", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    ShellFixture shell;
    ASSERT_TRUE(shell.start().ok());
    // Hiding first makes each action start from the tray state. --quit must exit without any
    // window request.
    shell.main()->hide();
    shell.log().clear();
    orv::shell::on_second_instance(shell.app, {"/usr/bin/orvanet", c.argument}, "/");
    EXPECT_EQ(shell.log().entries, c.expected);
    EXPECT_EQ(shell.app.exit_requested(), c.quits);
    if (c.quits) {
      EXPECT_EQ(shell.app.exit_status(), 0);
    }
  }
  // Only the action alone is one: with anything beside it the launch is an ordinary second launch.
  EXPECT_EQ(orv::shell::launch_action({"orvanet", "--write", "x"}), std::nullopt);
  // Actions are matched case-sensitively, and a bare program name is not an action.
  EXPECT_EQ(orv::shell::launch_action({"orvanet", "--Write"}), std::nullopt);
  EXPECT_EQ(orv::shell::launch_action({"orvanet"}), std::nullopt);
}

TEST(LaunchActions, StartedFromWriteSomethingTheProgramOpensTheBoxOnceThePageIsReady) {
  ShellFixture shell;
  // params must be set before start, because the setup hook reads it during start.
  shell.params.launch_action = "write";
  ASSERT_TRUE(shell.start().ok());
  shell.log().clear();
  ::testing::internal::CaptureStdout();
  shell.app.emit("ready", nullptr);
  // The launch action fires on the first ready only.
  shell.app.emit("ready", nullptr);  // a reload is ready again, but the launch asked once
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(shell.log().entries, (Log{"main:show", "main:unminimize", "main:focus", "emit:open-box"}));
}

TEST(LinkHandler, ABuildFolderRegistersItsOwnDevelopmentEntryAnInstalledProgramNone) {
  {
    ShellFixture shell;
    ASSERT_TRUE(shell.start().ok());
    ASSERT_EQ(shell.mem.links.registered.size(), 1u);
    const auto& h = shell.mem.links.registered[0];
    EXPECT_EQ(h.desktop_id, "com.orvanet.desktop.devel");
    EXPECT_EQ(h.wm_class, "com.orvanet.desktop.devel");
    // An uninstalled build registers a development entry. Its exec is the program path plus %u,
    // and it replaces the older handler entry.
    EXPECT_EQ(h.exec, shell.mem.folders.program().string() + " %u");
    EXPECT_EQ(h.schemes, (std::vector<std::string>{"orvanet"}));
    EXPECT_EQ(h.icon_png, ShellFixture::kIcon);
    // The entry earlier builds wrote at every start, with a command some launchers could not run, goes.
    EXPECT_EQ(h.replaces, (std::vector<std::string>{"com.orvanet.desktop.handler"}));
  }
  {
    ShellFixture shell;
    shell.mem.folders.program_path = "/home/me/My Builds/orvanet";
    ASSERT_TRUE(shell.start().ok());
    ASSERT_EQ(shell.mem.links.registered.size(), 1u);
    // A path containing a space is quoted in exec.
    EXPECT_EQ(shell.mem.links.registered[0].exec, "\"/home/me/My Builds/orvanet\" %u");
  }
  // Inside an install prefix, with or without a package-type file, no handler is registered.
  for (const char* package : {"", "deb"}) {
    SCOPED_TRACE(package);
    ShellFixture shell;
    shell.install(package);
    ASSERT_TRUE(shell.start().ok());
    EXPECT_TRUE(shell.mem.links.registered.empty());
  }
}
