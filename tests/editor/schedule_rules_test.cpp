// The schedule controls' rules and the check that runs before a message is stored.

#include <QClipboard>
#include <QFile>

#include "editor_fixture.h"

namespace tarnwick::editor::testing {
namespace {

using ScheduleRulesTest = EditorTest;

// The end date is set to a day that does not exist before box 2 is ticked. The pass that follows
// therefore shows that CheckMsg skips the disabled field, and the failure after the second click
// shows that the bad text was kept in the field and counts again.
TEST_F(ScheduleRulesTest, SingleDateFrameTakesTheEndDateOutOfPlay) {
    Start();
    TypeBody("one day only");
    window->Form().dates(2)->setText("02/30/97");
    window->Form().Checkmarks(2)->click();
    EXPECT_FALSE(window->Form().dates(2)->isEnabled());
    EXPECT_EQ(window->Form().CheckMsg(), CheckResult::Passed);
    window->Form().Checkmarks(2)->click();
    EXPECT_TRUE(window->Form().dates(2)->isEnabled());
    EXPECT_EQ(window->Form().CheckMsg(), CheckResult::Failed);
}

TEST_F(ScheduleRulesTest, SpecificTimeRangeSwapsTheTimeFieldsForTheGeneralFrame) {
    Start();
    // Both choices are made before box 5 is ticked, so the checks further down compare the user's
    // own picks, not whatever the form opens with.
    window->Form().timeofday(3)->click();  // After
    window->Form().timeofday(7)->click();  // Evening
    window->Form().Checkmarks(5)->click();
    EXPECT_TRUE(window->Form().times(1)->isEnabled());
    EXPECT_TRUE(window->Form().times(2)->isEnabled());
    EXPECT_TRUE(window->Form().Checkmarks(3)->isEnabled());
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(window->Form().timeofday(i)->isEnabled()) << i;
    EXPECT_TRUE(window->Form().TimeOfDaySelected(3));  // values are kept
    EXPECT_TRUE(window->Form().TimeOfDaySelected(7));

    // Box 3 stays ticked when box 5 is unticked just below. The first time field and box 3 itself
    // must be disabled then all the same, because both depend on box 5.
    window->Form().Checkmarks(3)->click();  // Single Time Frame: only the end time goes
    EXPECT_TRUE(window->Form().times(1)->isEnabled());
    EXPECT_FALSE(window->Form().times(2)->isEnabled());

    window->Form().Checkmarks(5)->click();
    EXPECT_FALSE(window->Form().times(1)->isEnabled());
    EXPECT_FALSE(window->Form().Checkmarks(3)->isEnabled());
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(window->Form().timeofday(i)->isEnabled()) << i;
}

// Options 1 to 4 are the first word and 5 to 8 the part of the day. Option 4 needs no part, so
// choosing it both deselects and disables 5 to 8.
TEST_F(ScheduleRulesTest, AnyTimeOfTheDayClearsThePartOfDayUntilAnotherWordIsChosen) {
    Start();
    window->Form().timeofday(4)->click();
    for (int i = 5; i <= 8; ++i) {
        EXPECT_FALSE(window->Form().TimeOfDaySelected(i)) << i;
        EXPECT_FALSE(window->Form().timeofday(i)->isEnabled()) << i;
    }
    // Leaving the precise frame again enables only the first four.
    window->Form().Checkmarks(5)->click();
    // This second click unticks box 5 again. A rule that simply enabled all eight options here
    // would wrongly bring 5 to 8 back while option 4 is still chosen.
    window->Form().Checkmarks(5)->click();
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(window->Form().timeofday(i)->isEnabled(), i <= 4) << i;

    // After option 4 no part of the day is chosen, so picking word 3 has to supply one, and option
    // 5 is the one filled in.
    window->Form().timeofday(3)->click();
    EXPECT_TRUE(window->Form().TimeOfDaySelected(5));
    for (int i = 5; i <= 8; ++i) EXPECT_TRUE(window->Form().timeofday(i)->isEnabled()) << i;

    // Another first word with a part of day chosen leaves it alone.
    window->Form().timeofday(8)->click();
    // Option 8 is chosen at this point, so the fill-in with option 5 must not happen. It applies
    // only when the second group is empty.
    window->Form().timeofday(2)->click();
    EXPECT_TRUE(window->Form().TimeOfDaySelected(8));
}

// Boxes 1 to 7 are the single days and 8 is Any Day. Traced through the first clicks, the ticked
// set goes from {8} to {2}, {2, 4}, {4} and, once 4 is unticked, back to {8}.
TEST_F(ScheduleRulesTest, SomeDayIsAlwaysTickedAndAnyDayStandsAlone) {
    Start();
    window->Form().dayofweek(2)->click();  // Monday while Any Day is ticked
    EXPECT_FALSE(window->Form().dayofweek(8)->isChecked());
    window->Form().dayofweek(4)->click();
    window->Form().dayofweek(2)->click();  // untick one of two
    EXPECT_FALSE(window->Form().dayofweek(8)->isChecked());
    window->Form().dayofweek(4)->click();  // untick the only one
    EXPECT_TRUE(window->Form().dayofweek(8)->isChecked());

    // Two days are ticked first so that the click on box 8 has something to clear.
    window->Form().dayofweek(6)->click();
    window->Form().dayofweek(7)->click();
    window->Form().dayofweek(8)->click();  // Any Day unticks the seven
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(window->Form().dayofweek(i)->isChecked()) << i;
    EXPECT_TRUE(window->Form().dayofweek(8)->isChecked());
    // The click lands on a box that is already ticked and would normally untick it, so the rule
    // has to tick it again.
    window->Form().dayofweek(8)->click();  // cannot be left with no day
    EXPECT_TRUE(window->Form().dayofweek(8)->isChecked());
}

TEST_F(ScheduleRulesTest, LoadingAMessageRunsTheSameRules) {
    // In a record a ticked checkmark is 1, while a chosen time of day is -1 and an unchosen one 0.
    // Entries 1 and 5 are zeroed below so that option 4 stands alone.
    MessageRecord precise = Message("precise");
    precise.Checkmarks[5] = 1;
    precise.Checkmarks[3] = 1;
    precise.Checkmarks[2] = 1;
    MessageRecord anyTime = Message("any time");
    anyTime.TimeOfDay[1] = 0;
    anyTime.TimeOfDay[5] = 0;
    anyTime.TimeOfDay[4] = -1;
    Start({precise, anyTime});

    // ClickLine counts list rows from 0, whereas the database counts its messages from 1.
    ClickLine(0);
    EXPECT_TRUE(window->Form().times(1)->isEnabled());
    EXPECT_FALSE(window->Form().times(2)->isEnabled());
    EXPECT_FALSE(window->Form().dates(2)->isEnabled());
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(window->Form().timeofday(i)->isEnabled()) << i;

    // The second message must undo what the first one disabled: the end date comes back, and the
    // general time options replace the time fields. Loading the two in this order shows that
    // nothing is left over from the message before.
    ClickLine(1);
    EXPECT_TRUE(window->Form().dates(2)->isEnabled());
    EXPECT_FALSE(window->Form().times(1)->isEnabled());
    EXPECT_TRUE(window->Form().TimeOfDaySelected(4));
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(window->Form().timeofday(i)->isEnabled(), i <= 4) << i;
        if (i >= 5) {
            EXPECT_FALSE(window->Form().TimeOfDaySelected(i)) << i;
        }
    }
}

TEST_F(ScheduleRulesTest, LoadingKeepsThePreciseFrameWhenOnlyTheGeneralOneChanges) {
    // Both messages have a precise time frame, so that box does not change between them;
    // choosing "During" on the way re-enables the part of the day, which must not stay so.
    MessageRecord anyTime = Message("any time");
    anyTime.Checkmarks[5] = 1;
    anyTime.TimeOfDay[1] = 0;
    anyTime.TimeOfDay[5] = 0;
    anyTime.TimeOfDay[4] = -1;
    MessageRecord afternoon = Message("during the afternoon");
    afternoon.Checkmarks[5] = 1;
    afternoon.TimeOfDay[1] = 0;
    afternoon.TimeOfDay[5] = 0;
    afternoon.TimeOfDay[2] = -1;
    afternoon.TimeOfDay[6] = -1;
    Start({anyTime, afternoon});
    ClickLine(0);
    // Going from option 4 to option 2 passes through a moment with no part of the day chosen,
    // which is when option 5 gets filled in. The stored option 6 has to replace it, hence the
    // check below that 5 is not selected.
    ClickLine(1);
    EXPECT_TRUE(window->Form().TimeOfDaySelected(2));
    EXPECT_TRUE(window->Form().TimeOfDaySelected(6));
    EXPECT_FALSE(window->Form().TimeOfDaySelected(5));
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(window->Form().timeofday(i)->isEnabled()) << i;
    // Loading moves the same controls that a user's edits move, yet it must not mark the message
    // as edited.
    EXPECT_FALSE(window->Changed);
}

// The order is text, start date, end date, start time, end time, giving messages 2 to 6. The first
// case has a blank text and two bad dates but expects only message 2, which shows that the check
// stops at the first fault.
TEST_F(ScheduleRulesTest, CheckMsgStopsAtTheFirstFaultInOrder) {
    struct Case {
        const char* what;
        QString body;
        const char* start;
        const char* end;
        // These are the ticks for boxes 2, 5 and 3, in that order.
        bool singleDate, specificTime, singleTime;
        const char* startTime;
        const char* endTime;
        int message;          // 0: the check passes
        const char* focused;  // where the user is sent
    } cases[] = {
        {"three spaces before any date", "   ", "02/30/97", "02/30/97", false, false, false, "", "",
         2, "body"},
        {"empty text", "", "03/07/25", "03/07/25", false, false, false, "", "", 2, "body"},
        {"untouched dates", "x", "**/**/**", "**/**/**", false, false, false, "", "", 0, ""},
        {"wildcard day", "x", "12/**/97", "12/**/97", false, false, false, "", "", 0, ""},
        {"February 30", "x", "02/30/97", "03/07/25", false, false, false, "", "", 3, "dates(1)"},
        {"month thirteen", "x", "*3/**/97", "03/07/25", false, false, false, "", "", 3, "dates(1)"},
        {"bad end date", "x", "03/07/25", "02/3*/97", false, false, false, "", "", 4, "dates(2)"},
        {"bad end date, single date", "x", "03/07/25", "02/3*/97", true, false, false, "", "", 0,
         ""},
        {"untouched time, general frame", "x", "03/07/25", "03/07/25", false, false, false,
         "??:?? ??", "??:?? ??", 0, ""},
        {"untouched start time", "x", "03/07/25", "03/07/25", false, true, false, "??:?? ??",
         "10:00 am", 5, "times(1)"},
        {"hour thirteen", "x", "03/07/25", "03/07/25", false, true, false, "13:00 pm", "10:00 am",
         5, "times(1)"},
        {"bad end time", "x", "03/07/25", "03/07/25", false, true, false, "09:00 am", "10:00 xm", 6,
         "times(2)"},
        {"bad end time, single time", "x", "03/07/25", "03/07/25", false, true, true, "09:00 am",
         "10:00 xm", 0, ""},
        {"both times good", "x", "03/07/25", "03/07/25", false, true, false, "09:00 AM", "12:59 pm",
         0, ""},
    };
    Start();
    for (const Case& c : cases) {
        // New gives each case a fresh form. The recorded boxes are cleared after it, so that one
        // opened by this click would not be counted against the check.
        window->Button(Command::New)->click();
        dialogs.boxes.clear();
        window->Form().body()->setPlainText(c.body);
        window->Form().dates(1)->setText(c.start);
        window->Form().dates(2)->setText(c.end);
        // setChecked gives the wanted state whatever the box showed before, where a click would
        // only toggle it.
        window->Form().Checkmarks(2)->setChecked(c.singleDate);
        window->Form().Checkmarks(5)->setChecked(c.specificTime);
        window->Form().Checkmarks(3)->setChecked(c.singleTime);
        window->Form().times(1)->setText(c.startTime);
        window->Form().times(2)->setText(c.endTime);
        // The focus is parked on a button that no case names, so the focus check below can succeed
        // only if CheckMsg moved it.
        window->Button(Command::Quit)->setFocus();

        EXPECT_EQ(window->Form().CheckMsg(),
                  c.message == 0 ? CheckResult::Passed : CheckResult::Failed)
            << c.what;
        if (c.message == 0) {
            EXPECT_TRUE(dialogs.boxes.empty()) << c.what;
            continue;
        }
        // The count must hold before the first box is read, and one box exactly means no later
        // fault was reported as well.
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.what;
        EXPECT_EQ(dialogs.boxes[0].text, CatalogueMessage(c.message).text) << c.what;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focused) << c.what;
    }
}

TEST_F(ScheduleRulesTest, TheFieldABoxNamesComesBackSelectedHoweverAddWasStarted) {
    // Each box takes the focus while it is up, as on a desktop; what the user types once it
    // has gone replaces the faulty value, and Insert then adds the corrected message.
    enum Way { InsertKey, ShiftInsertKey, AltA, Mouse };
    struct Case {
        const char* what;
        Way way;
        bool time;
    } cases[] = {
        {"date, Insert", InsertKey, false}, {"date, Shift+Insert", ShiftInsertKey, false},
        {"date, Alt+A", AltA, false},       {"date, mouse", Mouse, false},
        {"time, Insert", InsertKey, true},  {"time, Shift+Insert", ShiftInsertKey, true},
        {"time, Alt+A", AltA, true},        {"time, mouse", Mouse, true},
    };
    dialogs.takeFocus = true;
    // Shift+Insert is also a common paste key in a line edit. With an empty clipboard no leftover
    // text can end up in the field.
    QApplication::clipboard()->clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        TypeBody("x");
        if (c.time) window->Form().Checkmarks(5)->click();
        MaskEdBox* field = c.time ? window->Form().times(1) : window->Form().dates(1);
        field->setFocus();
        // Only the digits and letters are typed, and the field supplies the separators: "023026"
        // stands for 02/30/26 and "1300pm" for 13:00 pm, neither of which is valid.
        QTest::keyClicks(field, c.time ? "1300pm" : "023026");
        switch (c.way) {
            case InsertKey:
                QTest::keyClick(field, Qt::Key_Insert);
                break;
            case ShiftInsertKey:
                QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case AltA:
                QTest::keyClick(window.get(), Qt::Key_A, Qt::AltModifier);
                QTest::qWait(300);  // a shortcut presses the button for a moment
                break;
            case Mouse:
                QTest::mouseClick(window->Button(Command::Add), Qt::LeftButton);
                break;
        }
        Reactivate();
        ASSERT_EQ(BoxTexts(), std::vector<std::string>{c.time ? "Start time is incorrect"
                                                              : "Start date is incorrect"});
        EXPECT_EQ(QApplication::focusWidget(), field);
        // The whole value is selected, so the keys typed next replace it and need no deleting
        // first.
        EXPECT_EQ(field->selectedText(), field->text());

        // The keys go to whichever widget has the focus, as a user's would, and not to the known
        // field.
        QTest::keyClicks(QApplication::focusWidget(), c.time ? "0100pm" : "122126");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        Reactivate();
        ASSERT_EQ(database->MessageCount, 1);
        EXPECT_EQ(c.time ? database->Messages(1).StartTime : database->Messages(1).StartDate,
                  c.time ? "01:00 pm" : "12/21/26");
        EXPECT_EQ(dialogs.boxes.back().text, "Message successfully added to record");
        // The file has to go as well as the window, because Start without messages opens what is
        // already stored. A message left from this case would make the next count 2 instead of 1.
        window.reset();
        dialogs.boxes.clear();
        QFile::remove(QString::fromStdString(path));
    }
}

// The add is refused in both places a message would appear, the database and the list on screen.
TEST_F(ScheduleRulesTest, AFailedCheckStoresNothing) {
    Start();
    TypeBody("x");
    window->Form().dates(1)->setText("02/30/97");
    window->Button(Command::Add)->click();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Start date is incorrect"});
    EXPECT_EQ(database->MessageCount, 0);
    EXPECT_EQ(window->list()->count(), 0);
}

}  // namespace
}  // namespace tarnwick::editor::testing
