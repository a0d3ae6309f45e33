// One message between the record and the fields: loading, New, Add, Change, Delete, the
// Auto-Save step, the addressee clean-up and the key bindings.

#include <QClipboard>
#include <QInputMethodEvent>
#include <QScrollBar>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>

#include "editor_fixture.h"

namespace tarnwick::editor::testing {
namespace {

using MessageEntryTest = EditorTest;

std::vector<MessageRecord> Five() {
    std::vector<MessageRecord> messages;
    for (const char* body : {"1", "2", "3", "4", "5"}) messages.push_back(Message(body));
    return messages;
}

TEST_F(MessageEntryTest, ClickingALineLoadsItsMessageAsStored) {
    MessageRecord m = Message("Staff meeting");
    m.ToWhom = "bob, jim";
    m.StartDate = "12/**/97";
    m.EndDate = "12/31/**";
    m.StartTime = "08:30 pm";
    m.EndTime = "09:15 PM";
    m.Checkmarks[5] = 1;
    m.DayOfWeek[8] = 0;
    m.DayOfWeek[6] = 1;
    m.TimeOfDay[1] = 0;
    m.TimeOfDay[5] = 0;
    m.TimeOfDay[3] = -1;
    m.TimeOfDay[8] = -1;
    Start({Message("first"), m});
    ClickLine(1);

    EXPECT_EQ(window->CurrentMessage, 2);
    EXPECT_EQ(window->Form().body()->toPlainText(), "Staff meeting");
    EXPECT_EQ(window->Form().towhom()->text().toStdString(), "bob, jim");
    EXPECT_EQ(window->Form().dates(1)->text(), "12/**/97");
    EXPECT_EQ(window->Form().dates(2)->text(), "12/31/**");
    EXPECT_EQ(window->Form().times(1)->text(), "08:30 pm");
    EXPECT_EQ(window->Form().times(2)->text(), "09:15 PM");
    EXPECT_TRUE(window->Form().Checkmarks(5)->isChecked());
    EXPECT_TRUE(window->Form().dayofweek(6)->isChecked());
    EXPECT_FALSE(window->Form().dayofweek(8)->isChecked());
    EXPECT_TRUE(window->Form().TimeOfDaySelected(3));
    EXPECT_TRUE(window->Form().TimeOfDaySelected(8));
    EXPECT_FALSE(window->Form().TimeOfDaySelected(1));
    EXPECT_FALSE(window->Form().TimeOfDaySelected(5));
    for (Command i : kMessageCommands) EXPECT_TRUE(window->Button(i)->isEnabled()) << i;
    EXPECT_EQ(window->Panels(2)->text(), " 2 of  2 Total");
    EXPECT_FALSE(window->Changed);

    // The rules followed the loaded values.
    EXPECT_TRUE(window->Form().times(1)->isEnabled());
    EXPECT_TRUE(window->Form().times(2)->isEnabled());
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(window->Form().timeofday(i)->isEnabled()) << i;

    // Saving it untouched stores what was read.
    window->Button(Command::Change)->click();
    EXPECT_EQ(database->Messages(2), m);
}

TEST_F(MessageEntryTest, NewResetsEveryFieldAndTheSelection) {
    MessageRecord m = Message("loaded");
    m.ToWhom = "sue";
    for (int i : {1, 2, 4, 5}) m.Checkmarks[i] = 1;
    m.TimeOfDay[1] = 0;
    m.TimeOfDay[5] = 0;
    m.TimeOfDay[4] = -1;
    m.DayOfWeek[8] = 0;
    m.DayOfWeek[2] = 1;
    clock.Set({{2025, 3, 7}, 20, 5, 0});
    Start({m});
    ClickLine(0);
    window->Button(Command::New)->click();

    EXPECT_EQ(window->Form().body()->toPlainText(), "");
    EXPECT_EQ(window->Form().towhom()->text(), "");
    EXPECT_EQ(window->Form().dates(1)->text(), "03/07/25");
    EXPECT_EQ(window->Form().dates(2)->text(), "03/07/25");
    EXPECT_EQ(window->Form().times(1)->text(), "08:05 pm");
    EXPECT_EQ(window->Form().times(2)->text(), "08:05 pm");
    EXPECT_TRUE(window->Form().TimeOfDaySelected(1));
    EXPECT_TRUE(window->Form().TimeOfDaySelected(5));
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(window->Form().dayofweek(i)->isChecked(), i == 8) << i;
        EXPECT_TRUE(window->Form().timeofday(i)->isEnabled()) << i;
    }
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(window->Form().Checkmarks(i)->isChecked()) << i;
    EXPECT_TRUE(window->Form().dates(2)->isEnabled());
    EXPECT_FALSE(window->Form().times(1)->isEnabled());
    EXPECT_FALSE(window->Form().Checkmarks(3)->isEnabled());
    EXPECT_EQ(window->ListIndex(), -1);
    EXPECT_EQ(window->CurrentMessage, 0);
    for (Command i : kMessageCommands) EXPECT_FALSE(window->Button(i)->isEnabled()) << i;
    EXPECT_EQ(QApplication::focusWidget(), window->Form().towhom());
    EXPECT_FALSE(window->Changed);
}

TEST_F(MessageEntryTest, AddAppendsWritesAndSelectsTheNewMessage) {
    Start({Message("old")});
    window->Form().towhom()->setText("bob");
    TypeBody("Pick up the cake");
    window->Form().dates(2)->setText("12/**/97");
    window->Button(Command::Add)->click();
    window->Button(Command::Add)->click();  // the same fields again

    EXPECT_EQ(BoxTexts(), (std::vector<std::string>(2, "Message successfully added to record")));
    EXPECT_EQ(ListLines(),
              (std::vector<std::string>{"old", "Pick up the cake", "Pick up the cake"}));
    EXPECT_EQ(window->ListIndex(), 2);
    EXPECT_EQ(window->CurrentMessage, 3);
    EXPECT_EQ(QApplication::focusWidget(), window->Form().towhom());
    EXPECT_EQ(database->Messages(2), database->Messages(3));

    Close();
    const std::vector<MessageRecord> stored = ReadDatabase(path);
    ASSERT_EQ(stored.size(), 3u);
    MessageRecord expected = Message("Pick up the cake");
    expected.ToWhom = "bob";
    expected.EndDate = "12/**/97";
    EXPECT_EQ(stored[1], expected);
}

TEST_F(MessageEntryTest, ChangeAsksAndStoresOnlyOnYes) {
    for (const int answer : {box::AnswerYes, box::AnswerNo}) {
        dialogs.answers = {answer};
        dialogs.boxes.clear();
        Start({Message("one"), Message("two")});
        ClickLine(1);
        TypeBody(" more");
        window->Button(Command::Change)->click();

        EXPECT_EQ(BoxTexts(),
                  std::vector<std::string>{"Do you want to save the changes to message 2?"});
        EXPECT_EQ(box::ButtonsOf(dialogs.boxes[0].code), box::YesNo);
        const bool yes = answer == box::AnswerYes;
        EXPECT_EQ(ReadDatabase(path).at(1).Body, yes ? "two more" : "two");
        EXPECT_EQ(ListLines()[1], yes ? "two more" : "two");
        EXPECT_EQ(window->Form().body()->toPlainText(),
                  "two more");  // No keeps the edits on screen
        EXPECT_EQ(window->ListIndex(), 1);
        EXPECT_FALSE(window->Changed);
        window.reset();
    }
}

TEST_F(MessageEntryTest, DeleteMovesTheLastMessageIntoTheGap) {
    std::vector<MessageRecord> five = Five();
    five[1].SuspendCount = 2;
    Start(five);
    ClickLine(1);
    window->Button(Command::Delete)->click();

    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Are you sure you want to delete message 2?"});
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"1", "5", "3", "4"}));
    EXPECT_EQ(window->ListIndex(), 1);
    EXPECT_EQ(window->CurrentMessage, 2);
    EXPECT_EQ(window->Form().body()->toPlainText(), "5");
    EXPECT_EQ(window->Panels(2)->text(), " 2 of  4 Total");
    EXPECT_EQ(QApplication::focusWidget(), window->list());

    // Slot 2 holds the moved message but keeps its own suspension count.
    const MessageRecord slot2 = ReadDatabase(path).at(1);
    EXPECT_EQ(slot2.Body, "5");
    EXPECT_EQ(slot2.SuspendCount, 2);
    Close();
    EXPECT_EQ(Bodies(ReadDatabase(path)), (std::vector<std::string>{"1", "5", "3", "4"}));
}

TEST_F(MessageEntryTest, DeletingTheLastLineSelectsTheNewLastLine) {
    Start({Message("1"), Message("2"), Message("3")});
    ClickLine(2);
    window->Button(Command::Delete)->click();
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(window->ListIndex(), 1);
    EXPECT_EQ(window->CurrentMessage, 2);
    EXPECT_EQ(window->Form().body()->toPlainText(), "2");
}

TEST_F(MessageEntryTest, DeletingTheOnlyMessageEmptiesAndDisablesTheList) {
    Start({Message("only")});
    ClickLine(0);
    window->Button(Command::Delete)->click();
    EXPECT_EQ(window->list()->count(), 0);
    EXPECT_FALSE(window->list()->isEnabled());
    for (Command i : kMessageCommands) EXPECT_FALSE(window->Button(i)->isEnabled()) << i;
    EXPECT_EQ(window->Form().body()->toPlainText(), "only");
    Close();
    EXPECT_TRUE(ReadDatabase(path).empty());
}

TEST_F(MessageEntryTest, ASlotThatCannotBeWrittenKeepsItsMessage) {
    // Counting one message fewer would drop the last one from the file, which was to fill
    // the slot.
    Start(Five());
    ClickLine(1);
    // The list draws its lines from the messages, and the box deactivates the window, which
    // redraws them behind it.
    std::vector<std::string> linesBehindTheBox;
    dialogs.whileShown = [&](const ShownBox&) { linesBehindTheBox = ListLines(); };
    {
        const WritesFailFrom failing(BlockStart(2));
        window->Button(Command::Delete)->click();
    }
    dialogs.whileShown = nullptr;
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_NE(dialogs.boxes[1].text.find("cannot be written"), std::string::npos);
    EXPECT_EQ(linesBehindTheBox, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(window->ListIndex(), 1);
    EXPECT_EQ(database->Messages(2).Body, "2");
    EXPECT_EQ(window->Panels(2)->text().toStdString(), " 2 of  5 Total");
    Close();
    EXPECT_EQ(Bodies(ReadDatabase(path)), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    window.reset();

    // The same at the exit sweep, which goes on with the next message: 5 fills slot 1,
    // and 4 cannot fill slot 3.
    dialogs.boxes.clear();
    Start({Expiring("1", "03/06/25"), Message("2"), Expiring("3", "03/06/25"), Message("4"),
           Message("5")});
    {
        const WritesFailFrom failing(BlockStart(3));
        Close();
    }
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(Bodies(ReadDatabase(path)), (std::vector<std::string>{"5", "2", "3", "4"}));
}

TEST_F(MessageEntryTest, DeleteAnsweredNoKeepsEverything) {
    dialogs.answers = {box::AnswerNo};
    Start(Five());
    ClickLine(1);
    window->Button(Command::Delete)->click();
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(window->CurrentMessage, 2);
    Close();
    EXPECT_EQ(ReadDatabase(path).size(), 5u);
}

TEST_F(MessageEntryTest, ClickingAnotherLineSavesEditsOnlyWithAutoSave) {
    const std::string save1 = "Do you want to save the changes to message 1?";
    struct Case {
        const char* what;
        bool autoSave;
        const char* typed;  // over the whole text of message 1
        std::deque<int> answers;
        std::vector<std::string> boxes;
        bool saved;
    } cases[] = {
        {"answered Yes", true, "one edited", {box::AnswerYes}, {save1}, true},
        // Nothing stored, and the clicked message is loaded over the edits.
        {"answered No", true, "one edited", {box::AnswerNo}, {save1}, false},
        {"failing the check",
         true,
         "   ",
         {},
         {"Must have something to say in your message"},
         false},
        {"Auto-Save off", false, "one edited", {}, {}, false},
    };
    for (const Case& c : cases) {
        settings.values[{"Settings", "AutoSave"}] = c.autoSave ? "True" : "False";
        dialogs.boxes.clear();
        dialogs.answers = c.answers;
        Start({Message("one"), Message("two")});
        ClickLine(0);
        window->Form().body()->selectAll();
        QTest::keyClicks(window->Form().body(), c.typed);
        ClickLine(1);
        EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
        EXPECT_EQ(Bodies(ReadDatabase(path)),
                  (std::vector<std::string>{c.saved ? c.typed : "one", "two"}))
            << c.what;
        // Saving selected message 1 again, which is what stays loaded.
        EXPECT_EQ(window->ListIndex(), c.saved ? 0 : 1) << c.what;
        EXPECT_EQ(window->CurrentMessage, c.saved ? 1 : 2) << c.what;
        EXPECT_EQ(window->Form().body()->toPlainText().toStdString(), c.saved ? c.typed : "two")
            << c.what;
        EXPECT_FALSE(window->Changed) << c.what;
        window.reset();
    }
}

TEST_F(MessageEntryTest, AutoSaveAsksWhenTheEditedMessageIsLeftOtherwise) {
    const std::string save1 = "Do you want to save the changes to message 1?";
    struct Case {
        const char* what;
        std::function<void(Main&)> leave;
        std::deque<int> answers;
        std::vector<std::string> boxes;
    } cases[] = {
        {"New", [](Main& w) { w.Button(Command::New)->click(); }, {}, {save1}},
        {"Tab out of the list",
         [](Main& w) {
             QTest::keyRelease(w.Form().body(), Qt::Key_PageDown);
             QTest::keyClick(w.list(), Qt::Key_Tab);
         },
         {},
         {save1}},
        // The button pressed to leave the list does its own work first; a question popping
        // up between press and release would swallow the click.
        {"a button clicked in the list",
         [](Main& w) {
             QTest::keyRelease(w.Form().body(), Qt::Key_PageDown);
             QTest::mouseClick(w.Button(Command::Delete), Qt::LeftButton);
         },
         {box::AnswerNo, box::AnswerYes},
         {"Are you sure you want to delete message 1?", save1}},
    };
    settings.values[{"Settings", "AutoSave"}] = "True";
    dialogs.takeFocus = true;
    for (const Case& c : cases) {
        dialogs.boxes.clear();
        dialogs.answers = c.answers;
        Start({Message("one"), Message("two")});
        ClickLine(0);
        TypeBody(" edited");
        c.leave(*window);
        Reactivate();
        EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
        EXPECT_EQ(Bodies(ReadDatabase(path)), (std::vector<std::string>{"one edited", "two"}))
            << c.what;
        EXPECT_FALSE(window->Changed) << c.what;
        window.reset();
    }
}

TEST_F(MessageEntryTest, OnlyEditsOfASelectedMessageCountAsChanges) {
    struct Case {
        const char* what;
        std::function<void(Main&)> edit;
    } cases[] = {
        {"text", [](Main& w) { QTest::keyClicks(w.Form().body(), "x"); }},
        {"addressees", [](Main& w) { QTest::keyClicks(w.Form().towhom(), "x"); }},
        {"end date", [](Main& w) { QTest::keyClicks(w.Form().dates(2), "1"); }},
        {"start time", [](Main& w) { w.Form().times(1)->setText("09:00 am"); }},
        {"time of day", [](Main& w) { w.Form().timeofday(3)->click(); }},
        {"weekday", [](Main& w) { w.Form().dayofweek(2)->click(); }},
        {"check box", [](Main& w) { w.Form().Checkmarks(1)->click(); }},
    };
    Start({Message("one")});
    for (const Case& c : cases) {
        window->Button(Command::New)->click();
        c.edit(*window);
        EXPECT_FALSE(window->Changed) << c.what << ", nothing selected";
        ClickLine(0);
        EXPECT_FALSE(window->Changed) << c.what;  // loading sets values but is no edit
        c.edit(*window);
        EXPECT_TRUE(window->Changed) << c.what;
    }
}

TEST_F(MessageEntryTest, LeavingTheAddresseesCleansThemUp) {
    // The rules themselves are the clean-up function's; here, that leaving the field runs
    // them, also on a selected message, where it counts as an edit.
    Start({Message("one")});
    ClickLine(0);
    window->Form().towhom()->setFocus();
    QTest::keyClicks(window->Form().towhom(), " ,bob,,jim ,  sue,");
    window->Changed = false;
    window->Form().body()->setFocus();
    EXPECT_EQ(window->Form().towhom()->text(), "bob, jim, sue");
    EXPECT_TRUE(window->Changed);

    window->Button(Command::New)->click();
    window->Form().towhom()->setFocus();
    QTest::keyClicks(window->Form().towhom(), "a,b,c,d,e,f,g,h,i,j");
    window->Form().body()->setFocus();
    EXPECT_EQ(window->Form().towhom()->text(), "a, b, c, d, e, f, g, h, i, j");
    // Longer than may be typed, and stored whole.
    TypeBody("to everyone");
    window->Button(Command::Add)->click();
    EXPECT_EQ(database->Messages(2).ToWhom, "a, b, c, d, e, f, g, h, i, j");
}

TEST_F(MessageEntryTest, NamesPastedOneALineBecomeTheAddresseeList) {
    // Each name must reach the checker after a comma and a space, or it is never matched.
    Start();
    TypeBody("new");
    window->Form().towhom()->setFocus();
    QApplication::clipboard()->setText("bob\r\njim\nsue\n");
    QTest::keyClick(window->Form().towhom(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->Form().towhom()->text().toStdString(), "bob, jim, sue, ");
    window->Button(Command::Add)->click();
    ASSERT_EQ(database->MessageCount, 1);
    EXPECT_EQ(database->Messages(1).ToWhom, "bob, jim, sue");
}

TEST_F(MessageEntryTest, StoringFromTheAddresseesCleansThemFirst) {
    // The focus never leaves the field when Insert adds or the close box saves, and the
    // checker would not find "jim" in "bob,jim".
    Start();
    TypeBody("new");
    window->Form().towhom()->setFocus();
    QTest::keyClicks(window->Form().towhom(), "bob,jim");
    QTest::keyRelease(window->Form().towhom(), Qt::Key_Insert);
    ASSERT_EQ(database->MessageCount, 1);
    EXPECT_EQ(database->Messages(1).ToWhom, "bob, jim");
    window.reset();

    settings.values[{"Settings", "AutoSave"}] = "True";
    Start({Message("one")});
    ClickLine(0);
    window->Form().towhom()->setFocus();
    QTest::keyClicks(window->Form().towhom(), ",sue,");
    Close();
    EXPECT_EQ(ReadDatabase(path).at(0).ToWhom, "sue");
}

TEST_F(MessageEntryTest, FocusMovedWhileABoxIsUpLeavesAndEntersFields) {
    dialogs.takeFocus = true;
    Start();
    // Insert in the addressees with no text: the check sends the user to the text, and the
    // addressees were left.
    window->Form().towhom()->setFocus();
    QTest::keyClicks(window->Form().towhom(), " ,bob,,jim");
    QTest::keyRelease(window->Form().towhom(), Qt::Key_Insert);
    Reactivate();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Must have something to say in your message"});
    EXPECT_EQ(QApplication::focusWidget(), window->Form().body());
    EXPECT_EQ(window->Form().towhom()->text().toStdString(), "bob, jim");

    // Sent into a date from the Add button, the user finds the whole date selected.
    QTest::keyClicks(window->Form().body(), "x");
    window->Form().dates(1)->setText("02/30/97");
    window->Button(Command::Add)->setFocus();
    window->Button(Command::Add)->click();
    Reactivate();
    EXPECT_EQ(QApplication::focusWidget(), window->Form().dates(1));
    EXPECT_EQ(window->Form().dates(1)->selectedText().toStdString(), "02/30/97");

    // Sent back into the date it was in, the whole date is selected again, so that what
    // the user types next replaces it.
    window->Form().dates(1)->setCursorPosition(3);
    QTest::keyRelease(window->Form().dates(1), Qt::Key_Insert);
    Reactivate();
    EXPECT_EQ(dialogs.boxes.size(), 3u);
    EXPECT_EQ(QApplication::focusWidget(), window->Form().dates(1));
    EXPECT_EQ(window->Form().dates(1)->selectedText().toStdString(), "02/30/97");
}

// Text typed through an input method, as a CJK character or a composed letter comes.
void Compose(QWidget* field, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

TEST_F(MessageEntryTest, TypingStopsAtTheFieldsLengths) {
    Start();
    window->Form().towhom()->setFocus();
    QTest::keyClicks(window->Form().towhom(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(window->Form().towhom()->text(), "abcdefghijklmnopqrst");
    TypeBody(QString(250, 'x'));
    EXPECT_EQ(window->Form().body()->toPlainText().size(), 200);

    // A list the clean-up made longer takes nothing more, typed or composed, and keeps
    // every name.
    window->Form().towhom()->setText("a, b, c, d, e, f, g, h, i, j");
    window->Form().towhom()->setFocus();
    window->Form().towhom()->setCursorPosition(4);
    QTest::keyClicks(window->Form().towhom(), "x");
    Compose(window->Form().towhom(), "é");
    EXPECT_EQ(window->Form().towhom()->text().toStdString(), "a, b, c, d, e, f, g, h, i, j");
    // Deleted and undone, it comes back whole.
    window->Form().towhom()->selectAll();
    QTest::keyClick(window->Form().towhom(), Qt::Key_Delete);
    EXPECT_EQ(window->Form().towhom()->text().toStdString(), "");
    QTest::keyClick(window->Form().towhom(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Form().towhom()->text().toStdString(), "a, b, c, d, e, f, g, h, i, j");
}

TEST_F(MessageEntryTest, SuspendStoresTwoAndUntickingLeavesIt) {
    Start();
    TypeBody("suspended");
    window->Form().Checkmarks(4)->click();
    window->Button(Command::Add)->click();
    EXPECT_EQ(database->Messages(1).SuspendCount, 2);
    EXPECT_EQ(database->Messages(1).Checkmarks[4], 1);

    window->Form().Checkmarks(4)->click();
    window->Button(Command::Change)->click();
    std::vector<MessageRecord> stored = ReadDatabase(path);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].SuspendCount, 2);
    EXPECT_EQ(stored[0].Checkmarks[4], 0);

    // Ticked again on the message shown unsuspended, it is suspended again.
    window->Form().Checkmarks(4)->click();
    window->Button(Command::Change)->click();
    Close();
    stored = ReadDatabase(path);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].SuspendCount, 2);
    EXPECT_EQ(stored[0].Checkmarks[4], 1);
}

// The tray's clock runs checks while the editor stays open, and a check ends a suspension on
// disk. A text edit saved afterwards must not suspend the message again: it would be skipped
// for the whole of its next occurrence. The check may come before the message is selected or
// while it is on screen; with no check, the suspension stays.
TEST_F(MessageEntryTest, ChangeKeepsASuspensionEndedByACheckMeanwhile) {
    enum class Check { None, BeforeSelecting, WhileOnScreen };
    for (const Check check : {Check::None, Check::BeforeSelecting, Check::WhileOnScreen}) {
        SCOPED_TRACE(static_cast<int>(check));
        MessageRecord suspended = Message("Friday report");
        suspended.Checkmarks[4] = 1;
        suspended.SuspendCount = 2;
        dialogs.answers = {box::AnswerYes};
        Start({suspended});
        if (check == Check::BeforeSelecting) EndSuspensionAsACheckDoes(path, 1);
        ClickLine(0);
        // Selected after the check, the message shows the suspension as the file has it.
        EXPECT_EQ(window->Form().Checkmarks(4)->isChecked(), check != Check::BeforeSelecting);
        if (check == Check::WhileOnScreen) EndSuspensionAsACheckDoes(path, 1);
        TypeBody(" due");
        window->Button(Command::Change)->click();

        const MessageRecord stored = ReadDatabase(path).at(0);
        EXPECT_EQ(stored.Body, "Friday report due");
        const int stillSuspended = check == Check::None ? 1 : 0;
        EXPECT_EQ(stored.Checkmarks[4], stillSuspended);
        EXPECT_EQ(window->Form().Checkmarks(4)->isChecked(), stillSuspended == 1);
        window.reset();
    }
}

// The bytes of a text field's slot in the file: its 16-bit length, then the text.
std::string StoredTextBytes(const std::string& path, int k, int field) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(BlockStart(k) + (field - 1) * RecordLength);
    unsigned char length[2] = {};
    file.read(reinterpret_cast<char*>(length), 2);
    std::string text(length[0] | (length[1] << 8), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

TEST_F(MessageEntryTest, LineBreaksAreStoredAsCrLfAndListedOnOneLine) {
    Start({Message("first")});
    TypeBody("Call Bob.");
    QTest::keyClick(window->Form().body(), Qt::Key_Return);
    QTest::keyClicks(window->Form().body(), "Then Jim.");
    window->Button(Command::Add)->click();
    EXPECT_EQ(StoredTextBytes(path, 2, 1), "Call Bob.\r\nThen Jim.");
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"first", "Call Bob. Then Jim."}));

    // Loaded again, the break is one line break in the field, and saved unchanged it is
    // stored as it was.
    ClickLine(0);
    ClickLine(1);
    EXPECT_EQ(window->Form().body()->toPlainText(), "Call Bob.\nThen Jim.");
    window->Button(Command::Change)->click();
    EXPECT_EQ(StoredTextBytes(path, 2, 1), "Call Bob.\r\nThen Jim.");
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"first", "Call Bob. Then Jim."}));

    // A break counts two of the 200 characters, so no text outgrows its slot.
    window->Button(Command::New)->click();
    TypeBody("x");
    for (int i = 0; i < 120; ++i) QTest::keyClick(window->Form().body(), Qt::Key_Return);
    EXPECT_EQ(window->Form().body()->toPlainText(), "x" + QString(99, '\n'));
    window->Button(Command::Add)->click();
    EXPECT_EQ(StoredTextBytes(path, 3, 1).size(), 199u);

    // The longest line stays one line, and no scroll bar covers the list's lines.
    window->Button(Command::New)->click();
    TypeBody(QString(200, 'w'));
    window->Button(Command::Add)->click();
    window->list()->doItemsLayout();
    EXPECT_FALSE(window->list()->horizontalScrollBar()->isVisible());
    const QRect first = window->list()->LineRect(0);
    for (int i = 1; i < window->list()->count(); ++i) {
        EXPECT_EQ(window->list()->LineRect(i).height(), first.height()) << i;
    }
}

TEST_F(MessageEntryTest, ListSelectionCannotBeEmptiedByTheUser) {
    Start({Message("one"), Message("two")});
    ClickLine(1);
    auto expectSecondSelected = [&](const char* after) {
        EXPECT_EQ(window->ListIndex(), 1) << after;
        EXPECT_EQ(window->CurrentMessage, 2) << after;
        EXPECT_EQ(window->Form().body()->toPlainText(), "two") << after;
        for (Command i : kMessageCommands)
            EXPECT_TRUE(window->Button(i)->isEnabled()) << after << i;
        EXPECT_EQ(window->Panels(2)->text(), " 2 of  2 Total") << after;
    };
    MessageList* list = window->list();
    const QRect line = list->LineRect(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, line.center());
    expectSecondSelected("Ctrl+click");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    expectSecondSelected("Ctrl+Space");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(line.center().x(), list->viewport()->height() - 2));
    expectSecondSelected("a click below the last line");

    // Another line is still chosen as ever, with or without Ctrl.
    const QRect other = list->LineRect(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, other.center());
    EXPECT_EQ(window->CurrentMessage, 1);
    window->Button(Command::Add)->click();
    EXPECT_EQ(database->MessageCount, 3);  // Add still adds: the user asked for a copy
}

TEST_F(MessageEntryTest, CharactersTheFileCannotHoldBecomeQuestionMarksAtOnce) {
    Start();
    QApplication::clipboard()->setText("Café ✓");
    for (QWidget* field :
         std::initializer_list<QWidget*>{window->Form().body(), window->Form().towhom()}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(window->Form().body()->toPlainText(), "Café ?");
    EXPECT_EQ(window->Form().towhom()->text(), "Café ?");
    // Typed, too, in the middle of the text: the cursor stays after what was typed.
    window->Form().body()->moveCursor(QTextCursor::Start);
    Compose(window->Form().body(), "日");
    EXPECT_EQ(window->Form().body()->toPlainText(), "?Café ?");
    Compose(window->Form().body(), "é");
    EXPECT_EQ(window->Form().body()->toPlainText(), "?éCafé ?");
    window->Button(Command::Add)->click();
    EXPECT_EQ(StoredTextBytes(path, 1, 1),
              "?\xE9"
              "Caf\xE9 ?");
    EXPECT_EQ(StoredTextBytes(path, 1, 2), "Caf\xE9 ?");
    EXPECT_EQ(ListLines(), std::vector<std::string>{"?éCafé ?"});
}

TEST_F(MessageEntryTest, UndoTakesBackAPasteWhoseCharactersBecameQuestionMarks) {
    // The "?" and the cut at 200 characters belong to the paste they mend: one undo takes
    // the whole paste back, and redo brings it back mended.
    Start();
    window->Form().body()->setFocus();
    QTest::keyClicks(window->Form().body(), "Hello ");
    for (const QString& pasted : {QString("Café ✓"), QString(250, 'x')}) {
        SCOPED_TRACE(pasted.toStdString());
        const QString mended = pasted.size() > 200 ? QString(194, 'x') : QString("Café ?");
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(window->Form().body(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(window->Form().body()->toPlainText().toStdString(),
                  ("Hello " + mended).toStdString());
        window->Form().body()->undo();
        EXPECT_EQ(window->Form().body()->toPlainText().toStdString(), "Hello ");
        window->Form().body()->redo();
        EXPECT_EQ(window->Form().body()->toPlainText().toStdString(),
                  ("Hello " + mended).toStdString());
        window->Form().body()->undo();
    }
}

TEST_F(MessageEntryTest, KeysActOnReleaseByTheControlWithTheFocus) {
    enum Effect { AddRan, DeleteRan, FocusToList, Nothing };
    struct Case {
        const char* control;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Effect effect;
    } cases[] = {
        {"towhom", Qt::Key_Insert, {}, AddRan},
        {"towhom", Qt::Key_Insert, Qt::ShiftModifier, Nothing},
        {"body", Qt::Key_Insert, Qt::ShiftModifier, Nothing},
        {"body", Qt::Key_PageDown, {}, FocusToList},
        {"dates(1)", Qt::Key_Insert, Qt::ShiftModifier, AddRan},
        {"times(2)", Qt::Key_PageUp, {}, FocusToList},
        {"Checkmarks(1)", Qt::Key_Insert, {}, AddRan},
        {"dayofweek(3)", Qt::Key_PageDown, {}, FocusToList},
        {"buttons(1)", Qt::Key_Insert, {}, AddRan},
        {"towhom", Qt::Key_Delete, {}, Nothing},
        {"timeofday(6)", Qt::Key_PageUp, {}, FocusToList},
        {"Checkmarks(4)", Qt::Key_PageDown, {}, FocusToList},
        {"buttons(6)", Qt::Key_PageUp, {}, FocusToList},
        {"list", Qt::Key_Insert, {}, AddRan},
        {"list", Qt::Key_Delete, {}, DeleteRan},
        {"list", Qt::Key_PageDown, {}, Nothing},
        // The window itself, when the key reaches it past every control.
        {"Main", Qt::Key_PageDown, {}, FocusToList},
        {"Main", Qt::Key_Insert, {}, AddRan},
    };
    Start({Message("one"), Message("two")});
    for (const Case& c : cases) {
        dialogs.boxes.clear();
        dialogs.answers = {box::AnswerNo};  // a Delete asked is not carried out
        ClickLine(0);
        const bool itself = std::string(c.control) == "Main";
        QWidget* control = itself ? window.get() : window->findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        control->setEnabled(true);
        window->Form().towhom()->setFocus();
        if (!itself) control->setFocus();
        QWidget* focused = QApplication::focusWidget();
        // Nothing happens while the key is down.
        QTest::keyPress(control, c.key, c.modifiers);
        EXPECT_TRUE(dialogs.boxes.empty()) << c.control;
        EXPECT_EQ(QApplication::focusWidget(), focused) << c.control;
        QTest::keyRelease(control, c.key, c.modifiers);
        const std::string first = dialogs.boxes.empty() ? "" : dialogs.boxes[0].text;
        switch (c.effect) {
            case AddRan:
                EXPECT_EQ(first, "Message successfully added to record") << c.control;
                break;
            case DeleteRan:
                EXPECT_EQ(first, "Are you sure you want to delete message 1?") << c.control;
                break;
            case FocusToList:
                EXPECT_EQ(QApplication::focusWidget(), window->list()) << c.control;
                EXPECT_TRUE(dialogs.boxes.empty()) << c.control;
                break;
            case Nothing:
                EXPECT_TRUE(dialogs.boxes.empty()) << c.control;
                EXPECT_EQ(QApplication::focusWidget(), focused) << c.control;
                break;
        }
        window->Button(Command::New)->click();
    }
    // Delete in the list needs a selected message.
    dialogs.boxes.clear();
    window->list()->setFocus();
    QTest::keyRelease(window->list(), Qt::Key_Delete);
    EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace tarnwick::editor::testing
