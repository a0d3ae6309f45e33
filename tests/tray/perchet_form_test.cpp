// The tray form's start-up, its callback, its menu and the start-up shortcut, with the
// desktop replaced by doubles.

#include <QAction>
#include <QMenu>
#include <QTest>

#include "about_window.h"
#include "tray_fixture.h"

namespace tarnwick::tray::testing {
namespace {

using StartUp = TrayTest;

// A caption for each entry of a menu: separators as "-", submenus with their items.
std::vector<std::string> Entries(QMenu* menu) {
    // Walks the menu in display order and puts a submenu's items right after their owner, with two
    // more spaces for each level. Hidden entries stay in the list with a mark, so a test sees that
    // they exist and where they stand. The check mark comes before the hidden mark.
    std::vector<std::string> entries;
    for (QAction* action : menu->actions()) {
        std::string entry = action->isSeparator() ? "-" : action->text().toStdString();
        if (action->isCheckable()) entry += action->isChecked() ? " [x]" : " [ ]";
        if (!action->isVisible()) entry += " (hidden)";
        entries.push_back(entry);
        if (action->menu())
            for (const std::string& sub : Entries(action->menu())) entries.push_back("  " + sub);
    }
    return entries;
}

// StartUp, Callback and Menu are aliases of TrayTest: the tests share one fixture, while each
// alias names its own suite in the results.
TEST_F(StartUp, OnAFreshStorePutsUpTheIconWithItsTipAndTheMenuAsDesigned) {
    Perchet& f = Start();
    EXPECT_EQ(Setting(keys::AppDirectory), files.currentDirectory);
    // Two requests are needed because adding the icon sends a blank tip. The real text follows in
    // the modify request, so the add must come first.
    EXPECT_EQ(ShellMessages(), (std::vector<std::uint32_t>{shell::NimAdd, shell::NimModify}));
    const auto window = static_cast<std::uint32_t>(f.winId());
    const NotifyIconData& add = shell.requests[0].data;
    EXPECT_EQ(add.hWnd, window);
    EXPECT_EQ(add.hIcon, kIcon);
    EXPECT_EQ(add.uID, 1u);
    EXPECT_EQ(TipText(shell.requests[1].data.szTip), "Tarnwick 3.5");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_FALSE(f.TimerEnabled());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Tarnwick");
    // With nothing stored, Interesting is the checked mode and the three start-up options are off.
    // Apply New Login is in the menu but hidden, because it is shown only while the last login is
    // to be used.
    EXPECT_EQ(Entries(f.main), (std::vector<std::string>{
                                   "Exit",
                                   "About",
                                   "Help",
                                   "-",
                                   "Startup Options",
                                   "  Load Tarnwick on Startup [ ]",
                                   "  Check messages on Startup [ ]",
                                   "  Use last login on message checking [ ]",
                                   "About-Box Mode",
                                   "  Boring [ ]",
                                   "  Interesting [x]",
                                   "-",
                                   "Apply New Login (hidden)",
                                   "Auto-Clock...",
                                   "Print Messages. . .",
                                   "-",
                                   "Launch Editor",
                                   "Check Messages",
                               }));
    // The shortcut is made to agree with the setting, which is written back as acted on.
    ASSERT_EQ(links.requests.size(), 1u);
    // With the option off, start-up still asks for the shortcut to be removed, so a link left from
    // earlier does not outlive the setting.
    EXPECT_FALSE(links.requests[0].create);
    EXPECT_EQ(links.requests[0].folder, "Startup");
    EXPECT_EQ(links.requests[0].linkName, "Tarnwick 3.5");
    EXPECT_EQ(Setting(keys::LoadOnStartup), "False");
}

TEST_F(StartUp, StoredChoicesSetTheCheckMarks) {
    // The stored value False selects entry 1, Boring, and True selects entry 2, Interesting. The
    // array is used from index 1.
    Store(keys::AboutMode, "False");
    Store(keys::AutoEnter, "True");
    Store(keys::CheckOnStartup, "True");
    Store(keys::LoadOnStartup, "True");
    // The stored check on start-up runs the checker during Start, so its file has to be there
    // first. Otherwise the box about the missing program would appear and nothing would be
    // started.
    CheckerPresent();
    Perchet& f = Start();
    EXPECT_TRUE(f.AboutMode[1]->isChecked());
    EXPECT_FALSE(f.AboutMode[2]->isChecked());
    EXPECT_TRUE(f.AutoEnter->isChecked());
    EXPECT_TRUE(f.CheckOnStartup->isChecked());
    EXPECT_TRUE(f.LoadTarnwick->isChecked());
    EXPECT_TRUE(f.NewLogin->isVisible());
    ASSERT_EQ(links.requests.size(), 1u);
    EXPECT_TRUE(links.requests[0].create);
    EXPECT_EQ(links.requests[0].target, files.currentDirectory + "/Perchet.exe");
    EXPECT_EQ(links.requests[0].arguments, "");
    EXPECT_EQ(Started(), std::vector<std::string>{kCheckerFile});
    EXPECT_EQ(launcher.started[0].style, WindowStyle::Normal);
}

TEST_F(StartUp, TheHomeDirectoryIsWrittenOnlyWhenItMoved) {
    for (const bool moved : {true, false}) {
        SCOPED_TRACE(moved);
        Store(keys::AppDirectory, moved ? "/where/it/was" : files.currentDirectory);
        // Cleared so that only the writes made by Start are counted.
        settings.writes.clear();
        Start();
        EXPECT_EQ(Setting(keys::AppDirectory), files.currentDirectory);
        // The value alone cannot tell the two cases apart, since it ends up equal to the current
        // directory in both. Counting the writes to this key shows whether one was made.
        const auto homeWrites = std::count(settings.writes.begin(), settings.writes.end(),
                                           std::pair<std::string, std::string>{
                                               keys::AppDirectory.section, keys::AppDirectory.key});
        EXPECT_EQ(homeWrites, moved ? 1 : 0);
    }
}

TEST_F(StartUp, TheSystemVersionDecidesWhetherTheProgramRuns) {
    struct Case {
        std::uint32_t platform, major, minor;
        // Otherwise the number of the message box expected, as passed to Shown.
        int refusal;  // 0: runs
    };
    // In the NT family 3.51 is the first version accepted, and 3.50 and 3.10 get box 20. The 6.1
    // case shows that the major number decides first: its minor number is below 51 and it still
    // runs. A platform in neither family gets box 21 whatever its version.
    const Case cases[] = {
        {platform_id::NtFamily, 3, 50, 20},
        {platform_id::NtFamily, 3, 10, 20},
        {platform_id::NtFamily, 3, 51, 0},
        {platform_id::NtFamily, 4, 0, 0},
        {platform_id::NtFamily, 6, 1, 0},
        {platform_id::Windows95Family, 4, 0, 0},
        {0, 4, 0, 21},
        {3, 10, 0, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.platform) + " " + std::to_string(c.major) + "." +
                     std::to_string(c.minor));
        // The recorders outlive a single case, so they are emptied here. Otherwise the checks on
        // the first request and on the number of boxes would read what an earlier case left
        // behind.
        dialogs.boxes.clear();
        shell.requests.clear();
        links.requests.clear();
        unloads = 0;
        version.info = {148, c.major, c.minor, 0, c.platform, ""};
        Perchet& f = Make();
        const LoadResult result = f.Load();
        if (c.refusal == 0) {
            EXPECT_EQ(result, LoadResult::Running);
            EXPECT_TRUE(dialogs.boxes.empty());
            EXPECT_EQ(shell.requests.front().message, shell::NimAdd);
            continue;
        }
        EXPECT_EQ(result, LoadResult::Refused);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(Shown(c.refusal), 1);
        // The unload finds no icon to remove, and asks anyway.
        EXPECT_EQ(ShellMessages(), std::vector<std::uint32_t>{shell::NimDelete});
        EXPECT_EQ(unloads, 1);
        // The refusal comes before the step that makes the shortcut agree with the setting, so a
        // system that cannot run the program gets no start-up entry changed.
        EXPECT_TRUE(links.requests.empty());
    }
}

// The guard stops Load before any setting is written or the shell is asked anything. Unlike a
// refusal, this result does not unload, so no icon deletion is sent either.
TEST_F(StartUp, ASecondCopySaysSoAndTouchesNothing) {
    guard.alreadyRunning = true;
    Perchet& f = Make();
    EXPECT_EQ(f.Load(), LoadResult::AlreadyRunning);
    EXPECT_EQ(guard.asked, std::vector<std::string>{"Perchet"});
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(Shown(19), 1);
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_TRUE(shell.appBarRequests.empty());
    EXPECT_EQ(unloads, 0);
}

TEST_F(StartUp, WaitsABoundedTimeForTheDesktopsTray) {
    // The tray comes up at the fourth question, three seconds in.
    shell.taskbar = false;
    // The double answers no until the fourth question. Load asks once at the start and again after
    // each pause of 1000 ms, so three pauses are recorded and no box appears.
    shell.taskbarFromQuestion = 4;
    Start();
    EXPECT_EQ(pauses, (std::vector<int>{1000, 1000, 1000}));
    EXPECT_TRUE(dialogs.boxes.empty());

    // None at all: thirty seconds, then the program says so and ends.
    pauses.clear();
    // A new double drops the earlier requests and the setting that made the taskbar appear at
    // question 4, so this time it never does.
    shell = RecordingNotifyShell();
    shell.taskbar = false;
    Perchet& f = Make();
    EXPECT_EQ(f.Load(), LoadResult::Refused);
    // Thirty pauses of one second go with 31 questions: one before the first pause and one after
    // each. The refusal then goes through the same unload as a wrong system version.
    EXPECT_EQ(pauses.size(), 30u);
    EXPECT_EQ(shell.appBarRequests.size(), 31u);
    EXPECT_EQ(Shown(22), 1);
    EXPECT_EQ(ShellMessages(), std::vector<std::uint32_t>{shell::NimDelete});
    EXPECT_EQ(unloads, 1);
}

TEST_F(StartUp, CheckOnStartupWithTheCheckerMissingSaysSoOnceTheIconIsUp) {
    Store(keys::CheckOnStartup, "True");
    std::vector<std::uint32_t> requestsAtBox;
    // Boxes and shell requests are recorded separately, so their order cannot be read afterwards.
    // The hook copies the shell's messages at the moment the box opens, which shows that the icon
    // and its tip were already up.
    dialogs.onBox = [&](const std::string&) { requestsAtBox = ShellMessages(); };
    Start();
    EXPECT_EQ(Shown(11), 1);
    EXPECT_EQ(requestsAtBox, (std::vector<std::uint32_t>{shell::NimAdd, shell::NimModify}));
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(StartUp, ClockEnabledStartsTheTimerForAFreshCountdown) {
    Store(keys::ClockEnabled, "True");
    Store(keys::ClockInterval, "2.5");
    Perchet& f = Start();
    EXPECT_TRUE(f.TimerEnabled());
    EXPECT_TRUE(f.FirstClockRun());
    EXPECT_EQ(f.Timer->interval(), 60000);
    // The first tick uses up the first-run flag and also counts a minute. 2.5 hours are 9,000,000
    // ms or 150 minutes, so the text after it reads 149.
    Tick();
    EXPECT_EQ(f.Clock.ClockTotal, 9000000);
    EXPECT_EQ(f.TimeLeft(), "149 minutes left");
    EXPECT_FALSE(f.FirstClockRun());
}

using Callback = TrayTest;

TEST_F(Callback, DoubleClickStartsTheCheckerAndTheRightButtonOpensTheMenu) {
    CheckerPresent();
    Perchet& f = Start();
    // A press of the left or middle button has no effect of its own. That matters for the left
    // one, since a double click begins with an ordinary press.
    shell.Act(shell::LeftButtonDown);
    shell.Act(shell::MiddleButtonDown);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_FALSE(f.main->isVisible());

    shell.Act(shell::RightButtonDown);
    EXPECT_TRUE(f.main->isVisible());
    f.main->hide();

    shell.Act(shell::LeftButtonDoubleClick);
    EXPECT_EQ(Started(), std::vector<std::string>{kCheckerFile});

    // A message for another window, or another message number, is not the icon's.
    const NotifyIconData& add = shell.requests[0].data;
    // The receiver is called directly so that one field at a time can be wrong. The rest is a
    // valid double click with the checker present, so a missing comparison of window or message
    // number would show up as a second start.
    shell.receiver({add.hWnd + 1, 1793, 1, shell::LeftButtonDoubleClick});
    shell.receiver({add.hWnd, 1794, 1, shell::LeftButtonDoubleClick});
    EXPECT_EQ(launcher.started.size(), 1u);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(Callback, TheMenuOpensAsAPopupHeldAtItsOwnSize) {
    // With no window of the program to hang from, a compositor that must give the menu a
    // window of its own tiles it over the whole screen unless its size is fixed.
    Perchet& f = Start();
    // Showing or hiding the entry changes the size the menu needs. A size fixed once at start-up
    // would pass the first round and fail the second, so it has to be worked out again each time
    // the menu opens.
    for (bool newLogin : {false, true}) {
        SCOPED_TRACE(newLogin ? "with Apply New Login" : "as designed");
        f.NewLogin->setVisible(newLogin);
        shell.Act(shell::RightButtonDown);
        ASSERT_TRUE(f.main->isVisible());
        EXPECT_EQ(f.main->windowType(), Qt::Popup);
        // Equal minimum and maximum sizes are what fix a widget's size in Qt. Checking the actual
        // size alone would not show that it is held.
        EXPECT_EQ(f.main->minimumSize(), f.main->sizeHint());
        EXPECT_EQ(f.main->maximumSize(), f.main->sizeHint());
        EXPECT_EQ(f.main->size(), f.main->sizeHint());
        f.main->hide();
    }
}

TEST_F(Callback, DoubleClickWithTheCheckerMissingSaysSo) {
    Start();
    shell.Act(shell::LeftButtonDoubleClick);
    EXPECT_EQ(Shown(11), 1);
    EXPECT_TRUE(launcher.started.empty());
}

using Menu = TrayTest;

TEST_F(Menu, EachLauncherStartsItsProgramOrNamesTheMissingOne) {
    struct Case {
        // A pointer to member lets one loop body press a different entry of the form in each case.
        QAction* Perchet::*item;
        const char* file;
        int missing;
    };
    const Case cases[] = {
        {&Perchet::Print, kPrintFile, 1},
        {&Perchet::Help, kHelpFile, 13},
        {&Perchet::CheckMsg, kCheckerFile, 11},
        {&Perchet::Editor, kEditorFile, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Files, starts and boxes carry over from the previous case, so they are emptied before
        // the new form starts. The exact counts below depend on it.
        files.files.clear();
        launcher.started.clear();
        dialogs.boxes.clear();
        Perchet& f = Start();
        (f.*c.item)->trigger();
        EXPECT_EQ(Shown(c.missing), 1);
        EXPECT_TRUE(launcher.started.empty());

        // The file appears after the form was started, and the click finds it. Presence is
        // therefore looked up at each click and must not be remembered from start-up.
        Present({c.file});
        (f.*c.item)->trigger();
        ASSERT_EQ(launcher.started.size(), 1u);
        EXPECT_EQ(launcher.started[0].program, c.file);
        EXPECT_TRUE(launcher.started[0].arguments.empty());
        EXPECT_EQ(launcher.started[0].style, WindowStyle::Normal);
        EXPECT_EQ(dialogs.boxes.size(), 1u);

        // There, but it would not run (no longer executable, say): the user is told.
        launcher.succeed = false;
        (f.*c.item)->trigger();
        launcher.succeed = true;
        // The failed attempt is recorded as well, hence two starts. The box after it names the
        // file, which tells it apart from the numbered box for a missing program.
        EXPECT_EQ(launcher.started.size(), 2u);
        ASSERT_EQ(dialogs.boxes.size(), 2u);
        EXPECT_EQ(dialogs.boxes[1].text, std::string(c.file) + " could not be started.");
        EXPECT_EQ(dialogs.boxes[1].code, box::Exclamation | box::Ok);
        EXPECT_EQ(dialogs.boxes[1].title, "Tarnwick");
    }
}

TEST_F(Menu, AboutBoxModeIsOneChoiceWrittenAtEveryClick) {
    Store(keys::AboutMode, "False");
    Perchet& f = Start();
    settings.writes.clear();
    f.AboutMode[1]->trigger();  // already checked: nothing changes, the setting is written
    EXPECT_TRUE(f.AboutMode[1]->isChecked());
    EXPECT_FALSE(f.AboutMode[2]->isChecked());
    EXPECT_EQ(Setting(keys::AboutMode), "False");
    // Every click writes the setting, even one on the entry already checked. Three clicks give
    // three writes in the end, although only the second one changes the choice.
    EXPECT_EQ(settings.writes.size(), 1u);
    f.AboutMode[2]->trigger();
    EXPECT_FALSE(f.AboutMode[1]->isChecked());
    EXPECT_TRUE(f.AboutMode[2]->isChecked());
    EXPECT_EQ(Setting(keys::AboutMode), "True");
    f.AboutMode[2]->trigger();
    EXPECT_TRUE(f.AboutMode[2]->isChecked());
    EXPECT_EQ(Setting(keys::AboutMode), "True");
    EXPECT_EQ(settings.writes.size(), 3u);
}

TEST_F(Menu, AboutStartsTheAnimatedBoxOrShowsThePlainWindow) {
    Perchet& f = Start();
    f.AboutBox->trigger();  // Interesting, without the animated box
    EXPECT_EQ(Shown(25), 1);
    EXPECT_TRUE(launcher.started.empty());

    const std::string animated = files.currentDirectory + "/Structure/Skelder.016";
    Present({animated.c_str()});
    f.AboutBox->trigger();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].program, animated);
    EXPECT_EQ(launcher.started[0].style, WindowStyle::Maximized);

    f.AboutMode[1]->trigger();  // Boring
    bool plainShown = false;
    // The handler has to be set up before the trigger, because a modal window keeps trigger from
    // returning until it is closed. The click at the end closes it. The cast gives null for any
    // window that is not the plain About window.
    WhenModal([&](QWidget* modal) {
        plainShown = qobject_cast<About*>(modal) != nullptr;
        QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(3, 3));
    });
    f.AboutBox->trigger();
    EXPECT_TRUE(plainShown);
    // Both counts are still those from before the switch to Boring: the animated box was not
    // started again and no message appeared.
    EXPECT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(Menu, LoadOnStartupTurnedOnWarnsThenMakesTheShortcutAndOffRemovesItSilently) {
    Perchet& f = Start();
    // Start has already asked for the shortcut to be removed, so that request is dropped before
    // counting.
    links.requests.clear();
    // 99 is a count these steps never reach. If the box did not open, the hook would not run and
    // the comparison with 0 below would fail instead of passing by chance.
    std::size_t linkRequestsAtBox = 99;
    dialogs.onBox = [&](const std::string&) { linkRequestsAtBox = links.requests.size(); };
    f.LoadTarnwick->trigger();
    EXPECT_TRUE(f.LoadTarnwick->isChecked());
    EXPECT_EQ(Shown(27), 1);
    EXPECT_EQ(linkRequestsAtBox, 0u);
    ASSERT_EQ(links.requests.size(), 1u);
    EXPECT_TRUE(links.requests[0].create);
    EXPECT_EQ(links.requests[0].target, files.currentDirectory + "/Perchet.exe");
    EXPECT_EQ(Setting(keys::LoadOnStartup), "True");

    f.LoadTarnwick->trigger();
    EXPECT_FALSE(f.LoadTarnwick->isChecked());
    // Still the one box from turning the option on: removal gives no warning.
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    ASSERT_EQ(links.requests.size(), 2u);
    EXPECT_FALSE(links.requests[1].create);
    EXPECT_EQ(Setting(keys::LoadOnStartup), "False");
}

TEST_F(Menu, AShortcutThatCannotBeWrittenIsReportedAndTheChoiceKept) {
    Perchet& f = Start();
    // Set after Start, so that the failure meets the click and not the shortcut request made at
    // start-up.
    links.result = {false, "/home/user/.config/autostart/Tarnwick 3.5.desktop",
                    "Permission denied"};
    // Two boxes are expected and each takes an answer: first the warning about loading on
    // start-up, then the report of the failure.
    dialogs.answers = {box::AnswerOk, box::AnswerOk};
    f.LoadTarnwick->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].text,
              "The start-up entry /home/user/.config/autostart/Tarnwick 3.5.desktop could not be "
              "written.\nPermission denied");
    EXPECT_EQ(dialogs.boxes[1].code, box::Exclamation | box::Ok);
    // The failure does not undo the choice. Setting and check mark stay on, and since start-up
    // makes the shortcut agree with the setting, the next start asks for it again.
    EXPECT_EQ(Setting(keys::LoadOnStartup), "True");
    EXPECT_TRUE(f.LoadTarnwick->isChecked());
}

TEST_F(Menu, CheckOnStartupAndAutoEnterAreWrittenAndOnlyAutoEnterShowsNewLogin) {
    Perchet& f = Start();
    f.CheckOnStartup->trigger();
    EXPECT_EQ(Setting(keys::CheckOnStartup), "True");
    // Each option is switched while the other is in both states, so the entry is seen to follow
    // AutoEnter alone.
    EXPECT_FALSE(f.NewLogin->isVisible());
    f.AutoEnter->trigger();
    EXPECT_EQ(Setting(keys::AutoEnter), "True");
    EXPECT_TRUE(f.NewLogin->isVisible());
    f.CheckOnStartup->trigger();
    EXPECT_EQ(Setting(keys::CheckOnStartup), "False");
    EXPECT_TRUE(f.NewLogin->isVisible());
    f.AutoEnter->trigger();
    EXPECT_EQ(Setting(keys::AutoEnter), "False");
    EXPECT_FALSE(f.NewLogin->isVisible());
}

TEST_F(Menu, NewLoginStoresTheNameInUpperCaseAndStartsTheCheckerEvenWhenCancelled) {
    Store(keys::Login, "JOE");
    Store(keys::AutoEnter, "True");
    CheckerPresent();
    Perchet& f = Start();
    // The answers are used in order, one for each prompt. The first leaves the stored login as it
    // was and the checker starts all the same. The second is stored in capitals, as BOB.
    dialogs.typed = {"", "bob"};
    f.NewLogin->trigger();
    EXPECT_EQ(Setting(keys::Login), "JOE");
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].text,
              "Enter the name for your personalized messages.\nThis is not case sensitive");
    EXPECT_EQ(dialogs.inputs[0].title, "Tarnwick");
    EXPECT_EQ(Started(), std::vector<std::string>{kCheckerFile});
    f.NewLogin->trigger();
    EXPECT_EQ(Setting(keys::Login), "BOB");
    EXPECT_EQ(launcher.started.size(), 2u);

    // With the checker gone the new name is still stored, and only the start fails with its box.
    // The two steps do not depend on each other.
    files.files.clear();
    dialogs.typed = {"Ann"};
    f.NewLogin->trigger();
    EXPECT_EQ(Setting(keys::Login), "ANN");
    EXPECT_EQ(Shown(11), 1);
}

TEST_F(Menu, ExitAsksAndNoLeavesEverythingRunning) {
    // The clock runs so that there is a timer to keep after No and to stop after Yes.
    Store(keys::ClockEnabled, "True");
    Perchet& f = Start();
    dialogs.answers = {box::AnswerNo};
    f.Exit->trigger();
    EXPECT_EQ(Shown(17), 1);
    EXPECT_EQ(dialogs.boxes[0].code, box::Question | box::YesNo);
    EXPECT_EQ(unloads, 0);
    EXPECT_TRUE(f.TimerEnabled());
    EXPECT_EQ(ShellMessages(), (std::vector<std::uint32_t>{shell::NimAdd, shell::NimModify}));

    dialogs.answers = {box::AnswerYes};
    f.Exit->trigger();
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(f.TimerEnabled());
    EXPECT_EQ(ShellMessages(),
              (std::vector<std::uint32_t>{shell::NimAdd, shell::NimModify, shell::NimDelete}));
    // The deletion has to name the same identifier the icon was added with, or the icon would stay
    // in the tray.
    EXPECT_EQ(shell.requests[2].data.uID, 1u);
    // The hook no longer reports the icon's messages.
    CheckerPresent();
    shell.Act(shell::LeftButtonDoubleClick);
    EXPECT_TRUE(launcher.started.empty());
}

}  // namespace
}  // namespace tarnwick::tray::testing
