// The auto-clock: the countdown driven by the tray's ticks, and the window where the user
// sets the interval and switches the clock.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "auto_clock_window.h"
#include "qt_settings_store.h"
#include "scoped_variable.h"
#include "tray_fixture.h"
#include "writes_fail_from.h"

namespace tarnwick::tray::testing {
namespace {

using Countdown = TrayTest;

// Switches the clock on as leaving the window with "Enabled" does.
void SwitchOn(Perchet& f) {
    // With this flag set, the next tick reads the stored interval and begins a full countdown;
    // without it a running countdown would simply go on.
    f.FirstClockRun(true);
    f.SetTimerEnabled(true);
}

TEST_F(Countdown, OneHourCountsDownStartsTheCheckerAtZeroAndBeginsAgain) {
    // The setting is in hours and kept as text, while the clock itself counts in milliseconds.
    Store(keys::ClockInterval, "1");
    CheckerPresent();
    Perchet& f = Start();
    SwitchOn(f);
    std::vector<std::string> texts;
    for (int minute = 1; minute <= 61; ++minute) {
        Tick();
        // The text after tick n is at index n - 1, so texts[59] belongs to tick 60, the one that
        // starts the checker.
        texts.push_back(f.TimeLeft());
        EXPECT_EQ(launcher.started.size(), minute < 60 ? 0u : 1u) << minute;
    }
    EXPECT_EQ(texts[0], "59 minutes left");
    EXPECT_EQ(texts[58], "1 minutes left");
    EXPECT_EQ(texts[59], "0 minutes left");
    // Tick 61 already shows 59 again: reaching zero does not cost an extra tick, and a round stays
    // at 60 ticks.
    EXPECT_EQ(texts[60], "59 minutes left");
    EXPECT_EQ(Started(), std::vector<std::string>{kCheckerFile});
    EXPECT_EQ(launcher.started[0].style, WindowStyle::Normal);
    // Ticks 62 to 119 belong to the second round and start nothing; tick 120 completes it.
    for (int minute = 62; minute < 120; ++minute) Tick();
    EXPECT_EQ(launcher.started.size(), 1u);
    Tick();
    EXPECT_EQ(launcher.started.size(), 2u);
}

TEST_F(Countdown, TwoAndAHalfHoursStartAt149Minutes) {
    Store(keys::ClockInterval, "2.5");
    Perchet& f = Start();
    SwitchOn(f);
    Tick();
    // 2.5 hours are 2.5 * 3,600,000 = 9,000,000 milliseconds, or 150 minutes, and the first tick
    // already takes one of them off.
    EXPECT_EQ(f.Clock.ClockTotal, 9000000);
    EXPECT_EQ(f.TimeLeft(), "149 minutes left");
}

TEST_F(Countdown, ACheckerMissingOrNotStartingIsReportedAndTheClockGoesOn) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "there but will not start" : "missing");
        // The second pass must not count the box left by the first.
        dialogs.boxes.clear();
        if (present) CheckerPresent();
        // The launcher refuses in both passes. What differs is whether the checker's file is
        // there, and that decides which of the two texts is shown.
        launcher.succeed = false;
        Perchet& f = Start();
        SwitchOn(f);
        // This test stores no interval, and the countdown then lasts one hour, so the box comes at
        // tick 60.
        for (int minute = 1; minute <= 60; ++minute) Tick();
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, present
                                             ? std::string(kCheckerFile) + " could not be started."
                                             : CatalogueMessage(11).text);
        EXPECT_TRUE(f.TimerEnabled());
        Tick();
        EXPECT_EQ(f.TimeLeft(), "59 minutes left");
    }
}

TEST_F(Countdown, ABoxLeftOpenAtZeroDoesNotEndTheNextCountdown) {
    Perchet& f = Start();
    SwitchOn(f);
    for (int minute = 1; minute < 60; ++minute) Tick();
    // The ticks that come while the missing checker's box waits for the user.
    int nested = 0;
    // The callback runs while tick 60 is still waiting for its box to be answered, so the five
    // ticks below are nested inside that one.
    dialogs.onBox = [&](const std::string&) {
        // The counter lets just the first box run ticks, so a further box could not start another
        // round of nesting.
        if (nested++ == 0)
            for (int minute = 1; minute <= 5; ++minute) Tick();
    };
    Tick();
    EXPECT_EQ(Shown(11), 1);
    // The nested ticks began the next round and brought it to 55. Had the outer tick changed the
    // countdown after its box closed, that progress would be lost.
    EXPECT_EQ(f.TimeLeft(), "55 minutes left");
}

TEST_F(Countdown, AfterHoursAsleepTheFirstTickStartsTheCheckerOnce) {
    Store(keys::ClockInterval, "1");
    CheckerPresent();
    Perchet& f = Start();
    SwitchOn(f);
    for (int minute = 1; minute <= 10; ++minute) Tick();
    EXPECT_EQ(f.TimeLeft(), "50 minutes left");
    // Five hours pass in a single tick with 50 minutes left. The remainder stops at 0 instead of
    // going negative, and the rounds that were missed are not made up for: the checker starts
    // once.
    Tick(5 * 3600000LL);  // the lid was shut for five hours
    EXPECT_EQ(f.TimeLeft(), "0 minutes left");
    EXPECT_EQ(launcher.started.size(), 1u);
    Tick();
    EXPECT_EQ(f.TimeLeft(), "59 minutes left");
    EXPECT_EQ(launcher.started.size(), 1u);
}

TEST_F(Countdown, UnusableStoredIntervalsAreReadSafelyAtATick) {
    struct Case {
        const char* stored;
        std::int32_t total;
    };
    // Text that is no number, zero and negative values count as 1 hour, and anything above 24 as
    // 24 hours. 596 and 597 lie on either side of what 32 bits can hold: 596 hours are
    // 2,145,600,000 milliseconds and 597 are 2,149,200,000, over the largest value of
    // 2,147,483,647. The limit must therefore be applied before the hours are turned into a 32-bit
    // total.
    for (const Case& c :
         {Case{"abc", 3600000}, Case{"0", 3600000}, Case{"-3", 3600000}, Case{"30", 86400000},
          Case{"596", 86400000}, Case{"597", 86400000}, Case{"1e9", 86400000}}) {
        Store(keys::ClockInterval, c.stored);
        Perchet& f = Start();
        SwitchOn(f);
        Tick();
        EXPECT_EQ(f.Clock.ClockTotal, c.total) << c.stored;
        EXPECT_TRUE(launcher.started.empty()) << c.stored;
        EXPECT_TRUE(dialogs.boxes.empty()) << c.stored;
    }
}

using ClockWindow = TrayTest;

TEST_F(ClockWindow, IsPlacedHalfItsHeightAboveTheCentreWithItsControls) {
    Perchet& f = Start();
    AutoClock window(f, settings);
    window.Form_Load();
    EXPECT_EQ(window.windowTitle(), "Tarnwick Auto-Clock");
    EXPECT_EQ(window.size(), QSize(253, 78));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // 156 is twice the height of 78. On a screen 600 high the window's top is at 222, where true
    // centring would put it at 261, half a window lower.
    EXPECT_EQ(window.pos(), QPoint((screen.width() - 253) / 2, (screen.height() - 156) / 2));
    // There is no close button because the window is meant to be left through Exit, which is where
    // the choice is stored.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window.label[1]->text(), "Check messages every");
    EXPECT_EQ(window.label[2]->text(), "Hour(s)");
    EXPECT_EQ(window.HourInterval->count(), 24);
    EXPECT_EQ(window.HourInterval->itemText(0), "1");
    EXPECT_EQ(window.HourInterval->itemText(23), "24");
    EXPECT_EQ(window.ActivityBtn->geometry(), QRect(176, 40, 65, 25));
    EXPECT_EQ(window.ExitBtn->geometry(), QRect(176, 8, 65, 25));
    EXPECT_TRUE(window.ExitBtn->font().bold());
    EXPECT_EQ(window.TimeLeft->pos(), QPoint(80, 56));
}

TEST_F(ClockWindow, LeavingTheFieldKeepsTheIntervalWithinOneToTwentyFour) {
    Perchet& f = Start();
    AutoClock window(f, settings);
    window.Form_Load();
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Numbers are moved to the nearer end of the range, fractions within it stay as typed, and an
    // empty field or text that is no number becomes 1.
    for (const Case& c : {Case{"0", "1"}, Case{"-3", "1"}, Case{"30", "24"}, Case{"2.5", "2.5"},
                          Case{"abc", "1"}, Case{"24", "24"}, Case{"", "1"}}) {
        window.HourInterval->setEditText(QString::fromLatin1(c.typed));
        // The handler is called directly, so the window need not be shown; the next test goes
        // through the real change of focus.
        window.HourInterval_LostFocus();
        EXPECT_EQ(window.HourInterval->currentText().toStdString(), c.kept) << c.typed;
    }
}

TEST_F(ClockWindow, TheChecksRunWhenTheFocusLeavesTheField) {
    Perchet& f = Start();
    AutoClock window(f, settings);
    window.Form_Load();
    window.show();
    // Focus moves between the controls only in an active window, so without this wait the handler
    // might not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.HourInterval->setFocus();
    // Selecting the loaded text makes the typed "30" replace it instead of being added to it.
    window.HourInterval->lineEdit()->selectAll();
    QTest::keyClicks(window.HourInterval->lineEdit(), "30");
    window.ActivityBtn->setFocus();
    EXPECT_EQ(window.HourInterval->currentText(), "24");
    window.ExitBtn_Click();
}

TEST_F(ClockWindow, LoadMendsAStoredIntervalThatIsNoNumberAndShowsOthersAsStored) {
    Perchet& f = Start();
    for (const char* stored : {"abc", ""}) {
        Store(keys::ClockInterval, stored);
        AutoClock window(f, settings);
        window.Form_Load();
        // The store is mended as soon as the window loads, before the user has touched anything.
        EXPECT_EQ(Setting(keys::ClockInterval), "1") << stored;
        EXPECT_EQ(window.HourInterval->currentText(), "1");
    }
    // A setting that is missing altogether is treated like an unusable one. Settings are held
    // under a pair of section and key.
    settings.values.erase({"Auto-Clock", "ClockInterval"});
    {
        AutoClock window(f, settings);
        window.Form_Load();
        EXPECT_EQ(Setting(keys::ClockInterval), "1");
    }
    Store(keys::ClockInterval, "30");
    AutoClock window(f, settings);
    window.Form_Load();
    // An interval that is a number but out of range is shown as it is. Here the field's check does
    // not run, so Exit stores 30 again; a tick would still count it as 24 hours.
    EXPECT_EQ(window.HourInterval->currentText(), "30");
    window.ActivityBtn_Click();
    window.ExitBtn_Click();
    EXPECT_EQ(Setting(keys::ClockInterval), "30");
}

TEST_F(ClockWindow, OnlyTheCaptionAtExitCounts) {
    Perchet& f = Start();
    AutoClock window(f, settings);
    window.Form_Load();
    EXPECT_EQ(window.ActivityBtn->text(), "Disabled");
    window.HourInterval->setEditText("3");
    // Each click flips the caption. Three clicks from "Disabled" end on "Enabled", and nothing but
    // that final state is acted upon at Exit.
    window.ActivityBtn_Click();
    window.ActivityBtn_Click();
    window.ActivityBtn_Click();
    EXPECT_EQ(window.ActivityBtn->text(), "Enabled");
    window.ExitBtn_Click();
    EXPECT_EQ(Setting(keys::ClockEnabled), "True");
    EXPECT_EQ(Setting(keys::ClockInterval), "3");
    EXPECT_TRUE(f.TimerEnabled());
    // The countdown will begin anew at the next tick, with the interval just stored.
    EXPECT_TRUE(f.FirstClockRun());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ClockWindow, ExitDisabledSwitchesTheClockOffWithoutStoringTheInterval) {
    Store(keys::ClockEnabled, "True");
    Store(keys::ClockInterval, "2");
    Perchet& f = Start();
    AutoClock window(f, settings);
    window.Form_Load();
    EXPECT_EQ(window.ActivityBtn->text(), "Enabled");
    // The typed 5 is dropped: the interval is stored when the window is left with "Enabled", and
    // here the click below switches to "Disabled".
    window.HourInterval->setEditText("5");
    window.ActivityBtn_Click();
    window.ExitBtn_Click();
    EXPECT_EQ(Setting(keys::ClockEnabled), "False");
    EXPECT_EQ(Setting(keys::ClockInterval), "2");
    EXPECT_FALSE(f.TimerEnabled());

    // Opened while the clock is off and left as it was: only the setting is written again.
    settings.writes.clear();
    // The same window object is loaded again, as it is when the user opens it a second time.
    window.Form_Load();
    window.ExitBtn_Click();
    EXPECT_EQ(settings.writes,
              (std::vector<std::pair<std::string, std::string>>{{"Auto-Clock", "ClockEnabled"}}));
    EXPECT_FALSE(f.TimerEnabled());
}

TEST_F(ClockWindow, IntervalChangedStaysSetAcrossOpeningsOnceSet) {
    // The clock runs from the start, and an untouched window lets its countdown go on.
    Store(keys::ClockEnabled, "True");
    Store(keys::ClockInterval, "1");
    Perchet& f = Start();
    Tick();
    AutoClock window(f, settings);
    window.Form_Load();
    EXPECT_FALSE(window.IntervalChanged);
    window.ExitBtn_Click();
    EXPECT_FALSE(f.FirstClockRun());
    // The tick before the window opened showed 59, so 58 here means that Exit did not restart the
    // countdown.
    Tick();
    EXPECT_EQ(f.TimeLeft(), "58 minutes left");

    // Off and on again: the countdown starts anew, and from then on at every Exit.
    window.Form_Load();
    // One click per visit: this one switches the clock off, and the one in the next visit switches
    // it on again.
    window.ActivityBtn_Click();
    window.ExitBtn_Click();
    window.Form_Load();
    // Loading the window does not clear the mark that the earlier visit set.
    EXPECT_TRUE(window.IntervalChanged);
    window.ActivityBtn_Click();
    window.ExitBtn_Click();
    EXPECT_TRUE(f.FirstClockRun());
    Tick();
    EXPECT_EQ(f.TimeLeft(), "59 minutes left");
    Tick();
    window.Form_Load();
    window.ExitBtn_Click();
    EXPECT_TRUE(window.IntervalChanged);
    // Nothing was touched in this last visit, yet the countdown restarts because the mark is still
    // set.
    EXPECT_TRUE(f.FirstClockRun());
}

TEST_F(ClockWindow, ALookThatLeavesTheIntervalAsItWasLetsTheCountdownGoOn) {
    // The field has the focus when the window opens; Tab or a click on Exit takes it away.
    struct Case {
        const char* stored;
        const char* typed;  // null: only looked at
        const char* after;  // the countdown's text one tick after leaving
    };
    // Two ticks pass before the window opens and one after it closes. An untouched interval
    // therefore stands three minutes down, 60 - 3 = 57 or 120 - 3 = 117, while the newly typed 3
    // hours begin afresh at 180 - 1 = 179.
    for (const Case& c :
         {Case{"1", nullptr, "57 minutes left"}, Case{"2", nullptr, "117 minutes left"},
          Case{"2", "3", "179 minutes left"}}) {
        SCOPED_TRACE(std::string(c.stored) + (c.typed ? " typed " : " looked at"));
        Store(keys::ClockEnabled, "True");
        Store(keys::ClockInterval, c.stored);
        Perchet& f = Start();
        Tick();
        Tick();
        bool fieldFocused = false;
        // The callback has to be in place before the menu item is triggered, because the trigger
        // does not return until the modal window has closed.
        WhenModal([&](QWidget* modal) {
            auto* window = qobject_cast<AutoClock*>(modal);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            fieldFocused = window->HourInterval->hasFocus();
            if (c.typed) {
                window->HourInterval->lineEdit()->selectAll();
                QTest::keyClicks(window->HourInterval->lineEdit(), c.typed);
            }
            // Tab takes the focus from the field and so runs its check, which must not mistake an
            // unchanged value for a new one.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::mouseClick(window->ExitBtn, Qt::LeftButton);
        });
        f.MenuClock->trigger();
        EXPECT_TRUE(fieldFocused);
        // The restart is asked for exactly when something was typed.
        EXPECT_EQ(f.FirstClockRun(), c.typed != nullptr);
        Tick();
        EXPECT_EQ(f.TimeLeft(), c.after);
    }
}

TEST_F(ClockWindow, OpensFromTheMenuShowsTheLatestTickAndLeavesOnlyThroughExit) {
    Store(keys::ClockEnabled, "True");
    Perchet& f = Start();
    Tick();
    Tick();
    // These are filled while the window is open and checked once the trigger has returned.
    std::string shown, afterTick;
    bool stayedOnEscape = false;
    WhenModal([&](QWidget* modal) {
        auto* window = qobject_cast<AutoClock*>(modal);
        ASSERT_NE(window, nullptr);
        shown = window->TimeLeft->text().toStdString();
        // The tick arrives while the window is up, and its label must follow.
        Tick();
        afterTick = window->TimeLeft->text().toStdString();
        // Neither Escape nor a request to close may hide the window; the click on Exit below then
        // ends the modal loop.
        QTest::keyClick(window, Qt::Key_Escape);
        window->close();
        stayedOnEscape = window->isVisible();
        QTest::mouseClick(window->ExitBtn, Qt::LeftButton);
    });
    f.MenuClock->trigger();
    EXPECT_EQ(shown, "58 minutes left");
    EXPECT_EQ(afterTick, "57 minutes left");
    EXPECT_TRUE(stayedOnEscape);
    // After Exit the window is hidden but the tray still holds it.
    ASSERT_NE(f.AutoClockWindow(), nullptr);
    EXPECT_FALSE(f.AutoClockWindow()->isVisible());
    EXPECT_EQ(Setting(keys::ClockEnabled), "True");
}

// The person who switches the clock on trusts it with their checks: where the disk refuses the
// choice, they are told it ends with the tray, and the clock runs for this session all the same.
TEST_F(ClockWindow, SwitchedOnWhereTheDiskRefusesItSaysSoAndRuns) {
    QTemporaryDir configHome;
    ASSERT_TRUE(configHome.isValid());
    // The variable must be set before the store is made, since the store takes its file's place
    // from it. The folder is declared first, so it outlives both.
    const ScopedVariable config("XDG_CONFIG_HOME", configHome.path().toStdString());
    QtSettingsStore store(&dialogs);
    const std::string file = configHome.path().toStdString() + "/Tarnwick/Tarnwick.ini";
    ASSERT_EQ(store.FileName(), file);  // never the real home's
    // Both values are written while the disk still accepts them, so the file exists before the
    // failure begins.
    WriteText(store, keys::ClockInterval, "2");
    WriteBool(store, keys::ClockEnabled, false);
    Perchet& f = Start();
    {
        // Writes reaching past the first byte fail from here to the end of the block. The limit
        // holds for the whole process, so it is lifted before the results are checked.
        const WritesFailFrom full(1);
        AutoClock window(f, store);
        window.Form_Load();
        window.ActivityBtn_Click();
        window.ExitBtn_Click();
    }
    // Leaving with "Enabled" stores the choice and the interval, but the user is told once.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].code, box::Exclamation | box::Ok);
    EXPECT_EQ(dialogs.boxes[0].title, kSuiteTitle);
    EXPECT_NE(dialogs.boxes[0].text.find("\"" + file + "\""), std::string::npos);
    EXPECT_NE(dialogs.boxes[0].text.find("could not be saved"), std::string::npos);
    EXPECT_TRUE(f.TimerEnabled());
    // The store still answers with the new choice for this session, although the file did not take
    // it.
    EXPECT_TRUE(ReadBool(store, keys::ClockEnabled));
}

}  // namespace
}  // namespace tarnwick::tray::testing
