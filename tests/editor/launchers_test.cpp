// The main window's hints, What's This and the commands that start the other programs.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>

#include "about_window.h"
#include "checker_run.h"
#include "editor_fixture.h"
#include "launchers.h"
#include "modal.h"
#include "pointer.h"
#include "settings.h"
#include "suite_file_system.h"

namespace tarnwick::editor::testing {
namespace {

class LaunchersTest : public EditorTest {
  protected:
    void TearDown() override {
        StopWaitingForModals();
        EditorTest::TearDown();
    }

    std::vector<std::string> Programs() const {
        std::vector<std::string> programs;
        for (const StartedProgram& p : launcher.started) programs.push_back(p.program);
        return programs;
    }
};

// Checkmarks 5 selects the specific time, so a preview of this message ends in "At 09:30 am" where
// a plain Message ends in "Before the morning". An empty toWhom is allowed although Checkmarks 3
// is set, and the preview's header is then empty.
MessageRecord At930(const std::string& body, const std::string& toWhom) {
    MessageRecord m = Message(body);
    m.ToWhom = toWhom;
    m.StartTime = "09:30 am";
    m.Checkmarks[5] = 1;
    m.Checkmarks[3] = 1;
    return m;
}

// Checks both ends of the preview line: the editor's arguments are joined as the checker joins
// them, compared, then split by the checker's own function. Character 255 (C3 BF in UTF-8)
// separates the three parts, and \x10 escapes a 255 or a \x10 inside a text. A body ending in \x10
// is therefore sent as \x10\x10 before the separator; a single one would turn the separator into
// text.
TEST_F(LaunchersTest, PreviewHandsTheCheckerTheStoredMessageExactly) {
    files.files.insert("Wardell.EXE");
    // Literals are broken after \xBF where the next letter is a hex digit, such as the B of
    // "Before" or the A of "At", since the escape would otherwise swallow it.
    struct Case {
        MessageRecord message;
        std::string line;  // as the checker rebuilds it from its arguments
        // The texts after splitting. A comma follows a name list that is not empty, and the body
        // gains five spaces in front: the third message, with two of its own, comes out with
        // seven.
        checker::PreviewFields shown;
    } cases[] = {
        // For everybody the line begins with the separator.
        {Message("Staff meeting"),
         "\xC3\xBFStaff meeting\xC3\xBF"
         "Before the morning",
         {"", "     Staff meeting", "Before the morning"}},
        {At930("Staff meeting", "bob, jim"),
         "bob, jim,\xC3\xBFStaff meeting\xC3\xBF"
         "At 09:30 am",
         {"bob, jim,", "     Staff meeting", "At 09:30 am"}},
        // Runs of spaces, leading spaces and line feeds reach the box as they are stored.
        {At930("  two  spaces\nand   a line", ""),
         "\xC3\xBF  two  spaces\nand   a line\xC3\xBF"
         "At 09:30 am",
         {"", "       two  spaces\nand   a line", "At 09:30 am"}},
        // A character 255 of the texts, and the escape itself, are the texts' own.
        {At930("L'Ha\xC3\xBF-les-Roses \x10", "Ha\xC3\xBF"),
         "Ha\x10\xC3\xBF,\xC3\xBFL'Ha\x10\xC3\xBF-les-Roses \x10\x10\xC3\xBF"
         "At 09:30 am",
         {"Ha\xC3\xBF,", "     L'Ha\xC3\xBF-les-Roses \x10", "At 09:30 am"}},
    };
    // All the messages go into one database, so case k is line k of the list and one window serves
    // the whole loop.
    std::vector<MessageRecord> messages;
    for (const Case& c : cases) messages.push_back(c.message);
    Start(messages);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        // Without this the second case would find two started programs and the size check would
        // stop the test.
        launcher.started.clear();
        ClickLine(static_cast<int>(k));
        Click(window->Button(Command::Preview), Qt::LeftButton);
        // Stops the test here when nothing was started, because the next line reads element 0.
        ASSERT_EQ(launcher.started.size(), 1u);
        const StartedProgram& started = launcher.started[0];
        EXPECT_EQ(started.program, "Wardell.EXE");
        EXPECT_EQ(started.style, WindowStyle::Normal);
        const std::string line = checker::CommandLineOf(started.arguments);
        EXPECT_EQ(line, c.line);
        const checker::PreviewFields shown = checker::SplitPreviewLine(line);
        EXPECT_EQ(shown.HeaderText, c.shown.HeaderText);
        EXPECT_EQ(shown.BodyText, c.shown.BodyText);
        EXPECT_EQ(shown.TimeText, c.shown.TimeText);
    }
    // The boxes are not cleared in the loop, so this covers all four previews.
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Presses Preview twice on the same edited message, first without the checker and then with it, to
// show that neither outcome saves or drops the typed text.
TEST_F(LaunchersTest, PreviewShowsNoUnsavedEditsAndNeedsTheChecker) {
    Start({Message("as stored")});
    ClickLine(0);
    TypeBody(" and edited");
    Click(window->Button(Command::Preview), Qt::LeftButton);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Wardell.exe does not exist in home directory"}));
    EXPECT_EQ(dialogs.boxes[0].code, 16);

    // The file appears while the window is already open and the next press finds it, so the lookup
    // must happen at each press and not be remembered from start-up.
    files.files.insert("Wardell.EXE");
    Click(window->Button(Command::Preview), Qt::LeftButton);
    ASSERT_EQ(launcher.started.size(), 1u);
    // The whole line travels as one argument, with the stored body and not the edited one. It
    // begins with the separator because the message names nobody.
    EXPECT_EQ(launcher.started[0].arguments, (std::vector<std::string>{"\xC3\xBF"
                                                                       "as stored\xC3\xBF"
                                                                       "Before the morning"}));
    // The edits are still there to be saved.
    EXPECT_EQ(window->Form().body()->toPlainText(), "as stored and edited");
}

TEST_F(LaunchersTest, EachCommandStartsItsProgramOrSaysItIsMissing) {
    // The file looked up and the name in the message are kept apart because their spelling can
    // differ: Check starts "Wardell.EXE" but reports "Wardell.exe".
    struct Case {
        const char* name;
        std::function<void(Main*)> command;
        std::string file;
        std::string missing;
        bool commits;
    } cases[] = {
        {"Help", [](Main* w) { w->Menus().MenuHelp->trigger(); }, "Lorvane.hlp",
         "Lorvane.hlp does not exists in home directory", false},
        {"Print", [](Main* w) { w->Menus().MenuPrint->trigger(); }, "Pressel.exe",
         "Pressel.exe does not exists in home directory", true},
        {"Check", [](Main* w) { w->Menus().MenuCheck->trigger(); }, "Wardell.EXE",
         "Wardell.exe does not exist in home directory", true},
    };
    Start({Message("one"), Message("two")});
    for (const Case& c : cases) {
        // The missing round comes first, so a commit that happened only after a successful start
        // would show up in it.
        for (const bool present : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (present ? " present" : " missing"));
            // Removes the program of the round before, leaving at most the one this command needs.
            files.files.clear();
            if (present) files.files.insert(c.file);
            launcher.started.clear();
            dialogs.boxes.clear();
            ClickLine(1);
            c.command(window.get());
            if (present) {
                ASSERT_EQ(launcher.started.size(), 1u);
                EXPECT_EQ(launcher.started[0].program, c.file);
                EXPECT_TRUE(launcher.started[0].arguments.empty());
                EXPECT_EQ(launcher.started[0].style, WindowStyle::Normal);
                EXPECT_TRUE(dialogs.boxes.empty());
            } else {
                EXPECT_TRUE(launcher.started.empty());
                EXPECT_EQ(BoxTexts(), (std::vector<std::string>{c.missing}));
            }
            // Print and Check commit first, whether or not the program is there: the window
            // is reset as after a fresh start.
            EXPECT_EQ(window->ListIndex(), c.commits ? -1 : 1);
            // Delete needs a selected message, so it is enabled after Help and disabled after a
            // commit.
            EXPECT_EQ(window->Button(Command::Delete)->isEnabled(), !c.commits);
        }
    }
}

// In a real home directory, through the file lookup the programs use: a stand-in for the
// printing program under another letter case is found, and without it message 1 is shown.
TEST(PrintLauncherTest, FindsThePrintingProgramInTheHomeDirectory) {
    QTemporaryDir home;
    // The current directory belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    ScriptedDialogs dialogs;
    MemorySettings settings;
    FixedClock clock{2025, 3, 7, 10, 0};
    SuiteFileSystem files;
    RecordingLauncher launcher;
    FakeInstanceGuard guard;
    MessageDatabase database(home.filePath("Tarnwick.Rec").toStdString());
    {
        // The window lives in an inner block, so it is destroyed before the directory is changed
        // back and before the services and the database it was given.
        Main window({{dialogs, settings, clock, files, launcher, guard}, nullptr, database});
        ASSERT_EQ(window.Load(), LoadResult::Shown);
        window.Menus().MenuPrint->trigger();
        // These checks let the test run on after a failure, and at(0) throws on an empty list
        // where [0] would be undefined.
        EXPECT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes.at(0).text, "Pressel.exe does not exists in home directory");
        EXPECT_EQ(dialogs.boxes.at(0).code, 48);
        EXPECT_TRUE(launcher.started.empty());

        // An empty file named in capitals is enough: only its presence matters, as the launcher
        // here records the request.
        QFile standIn(home.filePath("PRESSEL.EXE"));
        ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
        standIn.close();
        window.Menus().MenuPrint->trigger();
        ASSERT_EQ(launcher.started.size(), 1u);
        // The launcher receives the editor's own spelling, not the "PRESSEL.EXE" found on disk.
        EXPECT_EQ(launcher.started[0].program, "Pressel.exe");
        // Still the one box from the first attempt, so the second attempt showed none.
        EXPECT_EQ(dialogs.boxes.size(), 1u);
        window.close();
    }
    QDir::setCurrent(saved);
}

// Found but not started: a help viewer no longer executable, a date and time tool removed
// since start-up, an animated about box that is there but will not run.
TEST_F(LaunchersTest, AProgramThatWillNotStartIsReported) {
    // The path is built from the fixture's current directory because the launcher is expected to
    // receive the full path, unlike the bare name used for the help file.
    const std::string animated = files.currentDirectory + "/Structure/Skelder.016";
    files.files.insert("Lorvane.hlp");
    files.files.insert(animated);
    // Turns the calendar warning off. Otherwise it would be a second box, and the comparison with
    // a single text would fail.
    settings.values[{"Settings", "CalendarMsg"}] = "False";
    tool = ToolCommand{"/usr/bin/date-time-settings", {}};
    Start();
    // Set after the files are in place, so the lookups succeed and only the start itself fails.
    // That separates this report from the "does not exists" ones.
    launcher.succeed = false;
    // AboutMode is left unset here, and the animated box is still the one expected to be tried.
    struct Case {
        QAction* command;
        std::string program;
    } cases[] = {
        {window->Menus().MenuHelp, "Lorvane.hlp"},
        {window->Menus().MenuCalendar, "/usr/bin/date-time-settings"},
        {window->Menus().MenuAbout, animated},
    };
    for (const Case& c : cases) {
        dialogs.boxes.clear();
        c.command->trigger();
        ASSERT_EQ(BoxTexts(), (std::vector<std::string>{c.program + " could not be started."}));
        EXPECT_EQ(dialogs.boxes[0].code, box::Exclamation | box::Ok);
    }
}

// Follows one setting through three uses: Yes stores "True" and the warning comes again, No stores
// "False", and the third use shows no warning and leaves "False" alone. The steps build on each
// other, so their order matters.
TEST_F(LaunchersTest, CalendarWarnsUntilToldNotTo) {
    tool = ToolCommand{"/usr/bin/date-time-settings", {"--page", "clock"}};
    Start();
    ASSERT_TRUE(window->Menus().MenuCalendar->isVisible());
    struct Step {
        std::optional<int> answer;  // the warning's answer, none when it must not show
        std::string stored;
    } steps[] = {{box::AnswerYes, "True"}, {box::AnswerNo, "False"}, {std::nullopt, "False"}};
    for (const Step& step : steps) {
        dialogs.boxes.clear();
        launcher.started.clear();
        // An answer is queued only when a box is expected; one left over would answer some later
        // box.
        if (step.answer) dialogs.answers.push_back(*step.answer);
        window->Menus().MenuCalendar->trigger();
        if (step.answer) {
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].code, 68);
            EXPECT_NE(dialogs.boxes[0].text.find("update your system clock"), std::string::npos);
        } else {
            EXPECT_TRUE(dialogs.boxes.empty());
        }
        EXPECT_EQ(ReadText(settings, keys::CalendarMsg), step.stored);
        // The warning never keeps the settings closed.
        ASSERT_EQ(launcher.started.size(), 1u);
        EXPECT_EQ(launcher.started[0].program, "/usr/bin/date-time-settings");
        // The tool's own arguments must arrive unchanged and in order, whichever answer was given.
        EXPECT_EQ(launcher.started[0].arguments, (std::vector<std::string>{"--page", "clock"}));
    }
}

TEST_F(LaunchersTest, AboutFollowsTheAboutMode) {
    Start();
    // The mode is changed after Start, here and again below, so it has to be read each time the
    // command is used.
    settings.values[{"Settings", "AboutMode"}] = "False";
    bool plain = false;
    // Must be set up before the trigger, because a modal window keeps trigger() from returning
    // until it closes. The click closes it, and plain stays false if the window never came up
    // modal.
    WhenModal<About>([&](About* about) {
        plain = about->isModal();
        QTest::mouseClick(about, Qt::LeftButton);
    });
    window->Menus().MenuAbout->trigger();
    EXPECT_TRUE(plain);
    EXPECT_TRUE(launcher.started.empty());

    settings.values[{"Settings", "AboutMode"}] = "True";
    window->Menus().MenuAbout->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // Only the first 24 characters are compared: the 23 of the heading and its line feed.
    EXPECT_EQ(dialogs.boxes[0].text.substr(0, 24), "Required files missing!\n");
    EXPECT_TRUE(launcher.started.empty());

    const std::string animated = files.currentDirectory + "/Structure/Skelder.016";
    files.files.insert(animated);
    window->Menus().MenuAbout->trigger();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].program, animated);
    // The animated box is started maximized, while the checker, help and printing programs are
    // started with the normal style.
    EXPECT_EQ(launcher.started[0].style, WindowStyle::Maximized);
}

TEST_F(LaunchersTest, WhatsThisOpensTheHelpOnTheControlLastPressed) {
    // The viewer has to be present, or each case would end in a message box and no program would
    // be recorded.
    files.files.insert("Lorvane.hlp");
    Start({Message("one"), Message("two")});
    // The last case also fixes the tag expected at the end of the test, so a case added after it
    // changes that expectation too.
    struct Case {
        QWidget* control;
        std::string tag;
    } cases[] = {
        {window->Form().Checkmarks(1), "delete on expire, checkbox"},
        {window->Form().Checkmarks(5), "specific time range, checkbox"},
        {window->list(), "message database"},
        {window->Button(Command::Quit), "quit, button"},
        {window->Form().timeofday(7), "time of day, checkbox"},
        {window->Form().dayofweek(2), "day of week, checkbox"},
    };
    for (const Case& c : cases) {
        launcher.started.clear();
        WhatsThisOn(c.control, window->Menus().WhatsThisPopup, window->Menus().WhatsThis);
        EXPECT_EQ(window->HelpTag, c.tag);
        ASSERT_EQ(launcher.started.size(), 1u) << c.tag;
        EXPECT_EQ(launcher.started[0].program, "Lorvane.hlp");
        EXPECT_EQ(launcher.started[0].arguments, (std::vector<std::string>{c.tag}));
    }
    // The right button changed nothing it was pressed on.
    EXPECT_EQ(window->ListIndex(), -1);
    EXPECT_FALSE(window->Form().Checkmarks(1)->isChecked());
    // Button 7 was pressed above, yet button 1 is still the chosen one. In the same way the window
    // is still visible although Quit was pressed.
    EXPECT_TRUE(window->Form().timeofday(1)->isChecked());
    EXPECT_FALSE(window->Form().Checkmarks(5)->isChecked());
    EXPECT_TRUE(window->isVisible());

    // A control without help offers nothing and keeps the last tag.
    Click(window->Form().dates(1), Qt::RightButton);
    EXPECT_FALSE(window->Menus().WhatsThisPopup->isVisible());
    EXPECT_EQ(window->HelpTag, "day of week, checkbox");
}

// The text fields' menu: "What's This?" on top, then the field's editing commands; the
// right button and the menu key open the same one.
TEST_F(LaunchersTest, TheTextFieldsOfferWhatsThisAndTheirEditingCommands) {
    files.files.insert("Lorvane.hlp");
    Start({Message("one")});
    ClickLine(0);
    // Gives the field some text, so that Select All has something to select. The body already
    // holds "one" from the selected message.
    window->Form().towhom()->setText("bob, jim");
    // The body's scroll bar is listed as a field of its own, because a press on it must give the
    // body's topic.
    struct Case {
        QWidget* field;
        std::string tag;
        bool menuKey;
    } cases[] = {
        {window->Form().towhom(), "whom to be reminded, field", false},
        {window->Form().body(), "what to be reminded of, field", false},
        {window->Form().body()->verticalScrollBar(), "what to be reminded of, field", false},
        {window->Form().towhom(), "whom to be reminded, field", true},
        {window->Form().body(), "what to be reminded of, field", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + " on its " + c.field->metaObject()->className() +
                     (c.menuKey ? " by the menu key" : " by the right button"));
        // Several cases share a tag, so one left from the case before could pass for a fresh
        // result.
        window->HelpTag.clear();
        launcher.started.clear();
        if (c.menuKey) {
            // The menu key goes to the widget with the focus, whereas the right button needs only
            // the pointer.
            c.field->setFocus();
            QTest::keyClick(c.field, Qt::Key_Menu);
        } else {
            Click(c.field, Qt::RightButton);
        }
        // The menu is reached as the application's open popup because the window has no accessor
        // for it. The cast gives null when no popup is open or it is not a menu.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> items = menu->actions();
        ASSERT_GE(items.size(), 3);
        EXPECT_EQ(items[0], window->Menus().WhatsThis);
        EXPECT_TRUE(items[1]->isSeparator());
        QStringList editing;
        // Drops the mnemonic mark and the shortcut after the tab, so "&Undo\tCtrl+Z" is compared
        // as "Undo". The first two items, What's This and the separator, are skipped.
        for (QAction* item : items.mid(2)) editing << item->text().remove('&').section('\t', 0, 0);
        for (const char* command : {"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"}) {
            EXPECT_TRUE(editing.contains(command)) << command;
        }
        // One item can be chosen per opened menu, so the key cases try Select All and the
        // right-button cases try What's This.
        if (c.menuKey) {
            // The editing commands act on the field.
            QAction* selectAll = items[2 + editing.indexOf("Select All")];
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(selectAll).center());
            // The two fields are different widget types: one reports its selection directly, the
            // other through its text cursor.
            const QString selected = c.field == window->Form().towhom()
                                         ? window->Form().towhom()->selectedText()
                                         : window->Form().body()->textCursor().selectedText();
            EXPECT_EQ(selected, c.field == window->Form().towhom() ? "bob, jim" : "one");
            EXPECT_TRUE(launcher.started.empty());
        } else {
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(window->Menus().WhatsThis).center());
            EXPECT_EQ(window->HelpTag, c.tag);
            ASSERT_EQ(launcher.started.size(), 1u);
            EXPECT_EQ(launcher.started[0].arguments, (std::vector<std::string>{c.tag}));
        }
        // Waits for the menu to go away; the next case would otherwise pick up this one as the
        // open popup.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
    }
}

TEST_F(LaunchersTest, ALeftClickChoosesTheTopicTooAndTheViewerMayBeMissing) {
    Start();
    TypeBody("water the plants");
    // This ordinary press both adds the message and records the button's topic, so the tag changes
    // without What's This being used.
    Click(window->Button(Command::Add), Qt::LeftButton);  // Add
    EXPECT_EQ(window->HelpTag, "add, button");
    ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"Message successfully added to record"}));
    WhatsThisOn(window->list(), window->Menus().WhatsThisPopup, window->Menus().WhatsThis);
    // The topic is recorded even though the viewer is missing; only the start is replaced by a
    // message.
    EXPECT_EQ(window->HelpTag, "message database");
    EXPECT_TRUE(launcher.started.empty());
    // The last box is read because the one confirming the Add is still in the list.
    EXPECT_EQ(dialogs.boxes.back().text, "Lorvane.hlp does not exists in home directory");
}

TEST_F(LaunchersTest, HintsFollowThePointer) {
    Start({Message("one")});
    // The cases form one path of the pointer and cannot be reordered freely. dates(2) expects the
    // hint left by Labels(4), and Panels(5) the one left by the Delete button, so each must follow
    // directly.
    struct Case {
        QWidget* over;
        QPoint at;
        QString hint;
    } cases[] = {
        {window->Form().body(), {}, "The message to be reminded of"},
        {window->Form().Labels(2), {}, "Personalizes a message to a single user"},
        {window->list(), {}, "A list of all the saved messages"},
        {window->Form().Labels(4), {}, "The date and time frames of a message"},
        // The date and time fields leave the hint as it was.
        {window->Form().dates(2), {}, "The date and time frames of a message"},
        {window->Form().timeofday(1), {}, "Before the morning"},
        // From "Before" onto the box around it.
        {window->Form().Picture(0), {3, 3}, "Prefix for a general time frame"},
        {window->Form().timeofday(8), {}, "Before the morning"},
        {window->Form().Picture(1), {3, 3}, "Suffix for a general time frame"},
        {window->Form().dayofweek(5), {}, "Sets what day a message can appear on"},
        {window->Form().Checkmarks(4), {}, "Stops message from appearing when active"},
        {window->Button(Command::Delete), {}, "Deletes current message from database"},
        {window->Panels(5), {}, "Deletes current message from database"},
        {window->centralWidget(), {1, 1}, kCreditText},
    };
    // Change, Delete and Preview are enabled only with a message selected.
    ClickLine(0);
    for (const Case& c : cases) {
        Hover(c.over, c.at);
        EXPECT_EQ(window->Panels(3)->text(), c.hint) << c.over->objectName().toStdString();
    }
}

// The hint is the whole phrase made by the two choices, not the name of the button under the
// pointer: with 3 and 8 chosen, each enabled button must say "After the night".
TEST_F(LaunchersTest, TheTimeOfDayHintSaysTheChosenFrame) {
    Start();
    // first is one of buttons 1 to 4, in the prefix box, and part one of 5 to 8, in the suffix
    // box. With 4 chosen the phrase is complete, so part 6 does not appear in "Any time of the
    // day".
    struct Case {
        int first;
        int part;
        QString hint;
    } cases[] = {
        {3, 8, "After the night"},
        {2, 7, "During the evening"},
        {4, 6, "Any time of the day"},
    };
    for (const Case& c : cases) {
        Click(window->Form().timeofday(c.first), Qt::LeftButton);
        Click(window->Form().timeofday(c.part), Qt::LeftButton);
        for (int i = 1; i <= 8; ++i) {
            // Buttons that the choice has disabled are passed over, and the phrase is checked on
            // those still enabled.
            if (!window->Form().timeofday(i)->isEnabled()) continue;
            // Moves over the surrounding box first, which replaces the phrase with the box's own
            // hint. Without this step the text left by the previous button would satisfy the check
            // even if this button set nothing.
            Hover(window->Form().Picture(i <= 4 ? 0 : 1), {3, 3});
            Hover(window->Form().timeofday(i));
            EXPECT_EQ(window->Panels(3)->text(), c.hint) << i;
        }
    }
}

}  // namespace
}  // namespace tarnwick::editor::testing
