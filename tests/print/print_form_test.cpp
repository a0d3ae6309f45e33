// The print form on the offscreen platform: start-up, the rules that tie the boxes together,
// the refusals that keep the form open, the font dialog, help, and how the program ends.

#include "print_form.h"

#include <dlfcn.h>
#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "message_fixtures.h"
#include "pointer.h"
#include "printed_lines.h"
#include "recording_printer.h"
#include "temp_folder.h"
#include "test_doubles.h"
#include "title_date.h"

// Reads of message blocks (a block or more at a time) fail with EIO while a test sets it.
static std::atomic<bool> g_failBlockReads{false};

// Being defined in the test program itself under the C library's name, this function is found
// first by the dynamic linker, so reads made by the database code arrive here. Reads shorter than
// a block still pass through while the flag is set, so opening the file can succeed and the
// failure falls on the messages.
extern "C" ssize_t pread(int fd, void* buffer, size_t length, off_t offset) {
    // RTLD_NEXT asks for the definition that follows this one in search order. Calling pread by
    // name here would recurse without end. The static keeps the looked-up pointer, so dlsym runs
    // on the first call and not again.
    static const auto real =
        reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pread"));
    if (g_failBlockReads && length >= static_cast<size_t>(tarnwick::BlockLength)) {
        // A failing pread reports through both errno and the -1 result, and callers may look at
        // either, so both are set.
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, length, offset);
}

namespace tarnwick::print {
namespace {

using namespace tarnwick::testing;

// GoogleTest builds a new fixture object for each test, so folder, settings and doubles start
// fresh there. Within one test they live on across repeated calls of Open, which is why tests that
// open the form several times clear the recorded boxes, exit codes or events in between.
class PrintFormTest : public ::testing::Test {
  protected:
    // The three messages cover the cases the tests choose between: active without a name, active
    // for Bob and Ann, and inactive. They fit on one page, so one copy of them makes a single
    // "enddoc" event.
    void SetUp() override {
        path = folder.File("Tarnwick.Rec");
        Write({fixtures::Active("Water the plants"), fixtures::Active("Team lunch", "Bob, Ann"),
               fixtures::Inactive("Not due yet")});
    }

    // An ASSERT macro returns from the function it stands in, so this helper must return void, and
    // a failed write leaves the calling test running with the failure recorded.
    void Write(const std::vector<MessageRecord>& messages) {
        ASSERT_EQ(fixtures::WriteDatabase(path, messages), RecordStatus::Ok);
    }

    // The form, loaded; null when Load did not show it.
    Main* Open() {
        database = std::make_unique<MessageDatabase>(path);
        // The form is given doubles for its surroundings, and two functions in place of real
        // behaviour: a title date that is fixed whatever the desktop's locale, and an exit that
        // records its code so that the test process goes on and can look at the form afterwards.
        form = std::make_unique<Main>(
            PrintServices{{dialogs, settings, clock, files, launcher, guard},
                          *database,
                          target,
                          [](const Date&) { return std::string("12/21/26"); },
                          [this](int code) { exitCodes.push_back(code); }});
        loadResult = form->Load();
        // What the form leaves until it is shown runs before the user can reach it.
        QCoreApplication::processEvents();
        // A refused load returns null but leaves the form in the member, so a test can still
        // examine it, for instance to check that it stayed hidden.
        return loadResult == LoadResult::Shown ? form.get() : nullptr;
    }

    // The returned reference works both ways: tests assign through it before opening the form to
    // stage a stored setting, and read through it to see what the font dialog saved.
    std::string& Printer(const std::string& key) { return settings.values[{"Printer", key}]; }

    // Boxes are numbered from 1. Boxes 1 to 3 choose whose messages (all, general, personalized),
    // 4 to 6 the type (both, active, inactive), and 7 is Paper Saver.
    void Click(int box) { QTest::mouseClick(form->check[box], Qt::LeftButton); }
    bool Checked(int box) const { return form->check[box]->isChecked(); }

    // Whom (a box of 1 to 3) with Both Types, in the copies given, and Print.
    void PrintCopies(int whom, const char* copiesText) {
        // Both groups need a choice before Print is enabled, and a click on a disabled button does
        // nothing, so the two boxes must be clicked before the button.
        Click(whom);
        Click(4);
        form->copies->setEditText(copiesText);
        QTest::mouseClick(form->buttons[2], Qt::LeftButton);
    }

    // Runs action once the next modal dialog is up.
    void WhenModal(const std::function<void(QWidget*)>& action) {
        // Call this before the click that opens the dialog. That click does not return while the
        // dialog is up, but the dialog's own event loop fires this zero timer. The action must
        // close the dialog, or the click would wait for good.
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            // This returns from the timer's function alone; the test itself continues after the
            // click.
            ASSERT_NE(modal, nullptr);
            action(modal);
        });
    }

    TempFolder folder;
    std::string path;
    ScriptedDialogs dialogs;
    MemorySettings settings;
    FixedClock clock{2026, 12, 21};
    FakeFileSystem files;
    RecordingLauncher launcher;
    FakeInstanceGuard guard;
    RecordingPrintTarget target;
    // Members are destroyed in reverse order of declaration, so the form goes first, while the
    // database and the doubles it was given still exist. Keep the form declared after them.
    std::unique_ptr<MessageDatabase> database;
    std::unique_ptr<Main> form;
    LoadResult loadResult = LoadResult::Shown;
    // Codes gather in the order the form asks to end: 0 after a finished or cancelled run, 1 after
    // a printer failure, and nothing while the form stays open.
    std::vector<int> exitCodes;
};

TEST_F(PrintFormTest, OpensWithEveryBoxClearOneCopyAndPrintDisabled) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(form->windowTitle(), "Tarnwick - Print");
    // Comparing the whole list also proves that the guard was asked exactly once.
    EXPECT_EQ(guard.asked, std::vector<std::string>{"Pressel"});
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(Checked(i)) << i;
    EXPECT_FALSE(form->Named->isEnabled());
    EXPECT_FALSE(form->buttons[2]->isEnabled());
    // As the default button it is the one the Return key stands for, which the test of uncounted
    // copies relies on.
    EXPECT_TRUE(form->buttons[2]->isDefault());
    ASSERT_EQ(form->copies->count(), 100);
    // Combo box items count from 0, so index 99 is the hundredth entry.
    EXPECT_EQ(form->copies->itemText(99), "100");
    EXPECT_EQ(form->copies->currentText(), "1");
    EXPECT_TRUE(form->copies->isEditable());
    EXPECT_EQ(database->MessageCount, 3);
    // Messages are numbered from 1, so 2 is the second record written by SetUp.
    EXPECT_EQ(database->Messages(2).ToWhom, "Bob, Ann");
    EXPECT_TRUE(database->IsOpen());
    EXPECT_TRUE(dialogs.boxes.empty());

    // Every control lies inside the window, whose outer width is 288 pixels, also where the
    // window manager's frame takes 5 pixels a side.
    std::vector<QWidget*> controls{form->Named, form->copies};
    for (int i = 1; i <= 7; ++i) controls.push_back(form->check[i]);
    for (int i = 1; i <= 3; ++i) controls.push_back(form->buttons[i]);
    // QRect::right() is x + width - 1, so adding 1 gives the first column past the control. The
    // limit is 288 less two frame sides of 5 pixels, that is 278.
    for (QWidget* control : controls)
        EXPECT_LE(control->geometry().right() + 1, 288 - 10) << control->objectName().toStdString();
    // Each button still holds its caption.
    for (int i = 1; i <= 3; ++i) {
        QPushButton* button = form->buttons[i];
        // The ampersand marks the shortcut letter and is not drawn, so it must not count towards
        // the caption's width.
        const QString caption = button->text().remove(QChar('&'));
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(caption) + 4) << i;
    }
}

// A box ends with its caption: the mouse just past the caption is over the form, with the
// form's hint and no What's This of the box.
TEST_F(PrintFormTest, EachBoxEndsWithItsCaption) {
    ASSERT_TRUE(Open());
    for (int i = 1; i <= 7; ++i) {
        QCheckBox* box = form->check[i];
        const QPoint onCaption(box->x() + 4, box->y() + 8);
        // sizeHint gives the width the box needs for its mark and caption. Six pixels beyond that
        // lies outside the box unless the layout has stretched it.
        const QPoint pastCaption(box->x() + box->sizeHint().width() + 6, box->y() + 8);
        EXPECT_EQ(form->centralWidget()->childAt(onCaption), box) << i;
        // childAt returns null over bare form, which passes here as well; the check is that the
        // box itself is not hit.
        EXPECT_NE(form->centralWidget()->childAt(pastCaption), box) << i;
    }
}

TEST_F(PrintFormTest, SecondCopyEndsSilentlyAndAnEmptyDatabaseSaysSo) {
    guard.alreadyRunning = true;
    EXPECT_FALSE(Open());
    EXPECT_EQ(loadResult, LoadResult::AlreadyRunning);
    EXPECT_TRUE(dialogs.boxes.empty());

    // The refused second copy showed no box, so the single box counted below belongs to the empty
    // database.
    guard.alreadyRunning = false;
    Write({});
    EXPECT_FALSE(Open());
    EXPECT_EQ(loadResult, LoadResult::NoMessages);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "There are no messages to print.");
    EXPECT_EQ(dialogs.boxes[0].code, 64);
}

// The messages are read while the form is made: a read that fails is told before any window
// shows, and none shows after.
TEST_F(PrintFormTest, AReadThatFailsIsToldBeforeAnyWindowAndNoneShows) {
    // It starts as true so that the test fails if no box is ever shown: the hook alone can set it
    // to false, and does so before it looks for visible windows.
    bool windowUp = true;
    dialogs.whileShown = [&](const ShownBox&) {
        windowUp = false;
        for (QWidget* window : QApplication::topLevelWidgets()) windowUp |= window->isVisible();
    };
    g_failBlockReads = true;
    EXPECT_FALSE(Open());
    // The flag is global and outlives the test. It is cleared before the first ASSERT, since an
    // early return there would leave block reads failing for the tests that follow.
    g_failBlockReads = false;
    EXPECT_EQ(loadResult, LoadResult::DatabaseFailed);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("Message 1 cannot be read"), std::string::npos)
        << dialogs.boxes[0].text;
    EXPECT_EQ(dialogs.boxes[0].code, box::Critical + box::Ok);
    EXPECT_FALSE(windowUp);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PrintFormTest, ADamagedFileIsToldAndPrintsTheMessagesItHoldsWhole) {
    // A count of -1 over the three whole blocks.
    {
        // Mode "r+b" overwrites in place without truncating, so the two bytes 0xFF 0xFF replace
        // the count, which reads as -1 in 16 bits, and the message blocks after it stay as
        // written.
        std::FILE* file = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fputc(0xFF, file);
        std::fputc(0xFF, file);
        // Closing flushes the two bytes to the file before Open reads it.
        std::fclose(file);
    }
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("is damaged"), std::string::npos) << dialogs.boxes[0].text;
    EXPECT_EQ(dialogs.boxes[0].code, box::Exclamation + box::Ok);
    // The count in memory comes from the blocks the file holds, not from the damaged number.
    EXPECT_EQ(database->MessageCount, 3);
    EXPECT_EQ(database->Messages(3).Body, "Not due yet");
}

// All excludes General and Personalized, which may be checked together, while the three types
// exclude one another. Print needs a choice in both groups. For clicks 2, 4, 2 the boxes go
// "010000", "010100", "000100": the last click empties the first group, so Print is disabled
// again.
TEST_F(PrintFormTest, ClickRulesKeepTheGroupsExclusiveAndPrintFollowsThem) {
    // Each step clicks a box; then the six boxes read as given, and Print as given.
    const struct {
        std::vector<int> clicks;
        const char* boxes;  // boxes 1 to 6, '1' checked
        bool print;
    } cases[] = {
        {{1}, "100000", false},         {{1, 4}, "100100", true},
        {{2, 3}, "011000", false},      {{2, 3, 5}, "011010", true},
        {{3, 1}, "100000", false},  // All after Personalized
        {{4, 5}, "000010", false},  // Active after Both
        {{5, 6}, "000001", false},      {{6, 4}, "000100", false},
        {{2, 4, 2}, "000100", false},  // the only box of its group unchecked
        {{2, 4, 4}, "010000", false},   {{2, 1}, "100000", false},
        {{1, 2, 5, 7}, "010010", true},  // Paper Saver changes nothing
    };
    for (const auto& c : cases) {
        // A new form for each case starts with every box clear, so clicks do not carry over from
        // the case before.
        ASSERT_TRUE(Open());
        for (int box : c.clicks) Click(box);
        std::string boxes;
        for (int i = 1; i <= 6; ++i) boxes += Checked(i) ? '1' : '0';
        const Selection& s = form->selection;
        // Adding a bool to '0' gives '0' or '1'. The flags are listed in the order of boxes 1 to
        // 6, so one expected string checks both what the user sees and what the printing will use.
        const std::string flags = {char('0' + s.AllChecked),      char('0' + s.GeneralChecked),
                                   char('0' + s.PersonalChecked), char('0' + s.BothChecked),
                                   char('0' + s.ActiveChecked),   char('0' + s.InactiveChecked)};
        EXPECT_EQ(boxes, c.boxes) << ::testing::PrintToString(c.clicks);
        EXPECT_EQ(flags, c.boxes) << "flags after " << ::testing::PrintToString(c.clicks);
        EXPECT_EQ(form->buttons[2]->isEnabled(), c.print) << ::testing::PrintToString(c.clicks);
        EXPECT_EQ(form->Named->isEnabled(), Checked(3));
    }
}

TEST_F(PrintFormTest, PersonalizedOpensTheNameBoxAndTakesTheFocusThere) {
    ASSERT_TRUE(Open());
    // QApplication::focusWidget answers for the active window, so the form has to be made active
    // before the focus can be checked.
    QApplication::setActiveWindow(form.get());
    Click(3);
    EXPECT_TRUE(form->Named->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->Named);
}

// Eve is in no message. The name bob is accepted although the file has "Bob, Ann", so the third
// case gets past the name check, whatever the letter case, and is refused for its copies.
TEST_F(PrintFormTest, RefusalsKeepTheFormOpenAndPrintNothing) {
    const struct {
        const char* name;
        const char* copies;
        const char* box;
    } cases[] = {
        {"", "1", "You must enter a name to print personalized messages"},
        {"Eve", "1", "The name, Eve, does not exist in the message database"},
        {"bob", "99999", kTooManyCopies},
    };
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        ASSERT_TRUE(Open());
        Click(3);
        Click(4);
        form->Named->setText(c.name);
        form->copies->setEditText(c.copies);
        QTest::mouseClick(form->buttons[2], Qt::LeftButton);
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.box;
        EXPECT_EQ(dialogs.boxes[0].text, c.box);
        EXPECT_FALSE(form->Ended());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(exitCodes.empty());
        // The refusals come before the print target is prepared, so no printer is chosen and no
        // output file is started.
        EXPECT_EQ(target.prepared, 0);
        EXPECT_TRUE(target.device.printed.empty());
    }
}

// Text without a number, zero and a negative number all give no copies. That is not an error: no
// box is needed, the program ends with code 0, and the print target is left alone.
TEST_F(PrintFormTest, CopiesThatCountNoneEndTheProgramWithoutPrinting) {
    for (const char* text : {"abc", "0", "-99999"}) {
        exitCodes.clear();
        ASSERT_TRUE(Open());
        Click(1);
        Click(4);
        form->copies->setEditText(text);
        // The key goes to the form and not to the Print button, so this covers the keyboard way of
        // printing too.
        QTest::keyClick(form.get(), Qt::Key_Return);
        EXPECT_TRUE(form->Ended()) << text;
        EXPECT_EQ(exitCodes, std::vector<int>{0});
        EXPECT_EQ(target.prepared, 0);
        EXPECT_TRUE(target.device.printed.empty());
        EXPECT_TRUE(database->IsOpen()) << "the count is not written when Print ends the run";
    }
}

TEST_F(PrintFormTest, PrintRunsEveryCopyInTheStoredFontAndEnds) {
    Printer("Font Name") = "Arial";
    Printer("Font Size") = "10.5";
    Printer("Font Bold") = "True";
    ASSERT_TRUE(Open());
    Click(1);
    Click(4);
    // The number at the start of the text counts and the words after it are ignored, so this asks
    // for two copies.
    form->copies->setEditText("2 copies");
    QTest::mouseClick(form->buttons[2], Qt::LeftButton);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    // One "enddoc" per copy and no page event between them: each copy is a print document of its
    // own, one page long.
    EXPECT_EQ(target.device.events, (std::vector<std::string>{"enddoc", "enddoc"}));
    const PrintedText& last = target.device.printed.back();
    EXPECT_EQ(last.document, 2);
    EXPECT_EQ(last.font.name, "Arial");
    EXPECT_EQ(last.font.size, 10);  // 10.5 rounds to the even neighbour
    EXPECT_TRUE(last.font.bold);
    EXPECT_FALSE(last.font.italic);
    const auto lines = LinesOf(target.device);
    EXPECT_EQ(lines[0].text, "Tarnwick / Active and Inactive messages on 12/21/26 ");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(PrintFormTest, PrinterThatCannotPrintIsNamedAndNothingIsWritten) {
    // Unavailable means there is a printer but it cannot print now. The box must give its name and
    // the reason, and the pages are not diverted to a PDF file.
    target.choice = {PrinterReadiness::Unavailable, "Office", "paused by the administrator"};
    ASSERT_TRUE(Open());
    Click(2);
    Click(5);
    QTest::mouseClick(form->buttons[2], Qt::LeftButton);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("\"Office\""), std::string::npos);
    EXPECT_NE(dialogs.boxes[0].text.find("paused by the administrator"), std::string::npos);
    EXPECT_EQ(dialogs.boxes[0].code, 16);
    EXPECT_EQ(exitCodes, std::vector<int>{1});
    EXPECT_TRUE(target.device.printed.empty());

    // A printer that fails while the job is sent.
    dialogs.boxes.clear();
    exitCodes.clear();
    // Now the printer counts as ready and fails when the document is ended, so the failure comes
    // from the job itself and not from the choice of printer. The exit code is 1 in both cases.
    target.choice = {PrinterReadiness::Printer, "Office", ""};
    target.device.failOnEndDoc = true;
    ASSERT_TRUE(Open());
    Click(2);
    Click(5);
    QTest::mouseClick(form->buttons[2], Qt::LeftButton);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "The printer \"Office\" failed: out of paper");
    EXPECT_EQ(exitCodes, std::vector<int>{1});
}

TEST_F(PrintFormTest, WithoutAPrinterTheBoxSaysWhereThePdfWent) {
    target.choice = {PrinterReadiness::PdfFallback, "", ""};
    // The box quotes the path the target reports, so the expected text below must contain it
    // unchanged.
    target.files = {"/home/user/Tarnwick messages 2026-12-21 10-00 copy 1.pdf"};
    ASSERT_TRUE(Open());
    Click(1);
    Click(4);
    QTest::mouseClick(form->buttons[2], Qt::LeftButton);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text,
              "There is no printer on this computer, so the messages were saved as a PDF "
              "file:\n/home/user/Tarnwick messages 2026-12-21 10-00 copy 1.pdf");
    EXPECT_EQ(dialogs.boxes[0].code, 64);
    // Saving to PDF because there is no printer counts as success, hence code 0.
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(PrintFormTest, PdfOutputShowsNoPagePromptAndNamesTheFile) {
    // Thirty messages run on to a second page, which gives one page break per copy; with the three
    // from SetUp there would be no break to prompt at.
    Write(std::vector<MessageRecord>(30, fixtures::Active("Something to remember")));
    target.choice = {PrinterReadiness::PdfFallback, "", ""};
    target.files = {"/home/user/Tarnwick messages 2026-12-21 10-00 copy 1.pdf"};
    for (bool paperSaver : {false, true}) {
        dialogs.boxes.clear();
        target.device.events.clear();
        ASSERT_TRUE(Open());
        Click(2);
        Click(4);
        if (paperSaver) Click(7);
        QTest::mouseClick(form->buttons[2], Qt::LeftButton);
        // At the page break Paper Saver sends "submit" where the plain run sends "page". With PDF
        // output neither shows a prompt, so the one box is the one naming the file.
        const std::string eject = paperSaver ? "submit" : "page";
        EXPECT_EQ(target.device.events, (std::vector<std::string>{eject, "enddoc"}));
        ASSERT_EQ(dialogs.boxes.size(), 1u) << "only the box naming the file";
        EXPECT_EQ(dialogs.boxes[0].code, 64);
        EXPECT_NE(dialogs.boxes[0].text.find("copy 1.pdf"), std::string::npos);
    }
    // The codes are not cleared inside the loop, so the two zeros stand for the two runs.
    EXPECT_EQ(exitCodes, (std::vector<int>{0, 0}));
}

TEST_F(PrintFormTest, ManyCopiesAreAskedForOnceNamingCopiesAndPages) {
    // 100 copies, the list's last entry, go without a question.
    ASSERT_TRUE(Open());
    PrintCopies(1, "100");
    EXPECT_TRUE(dialogs.boxes.empty());
    // The three short messages make one page, so 100 copies leave 100 "enddoc" events.
    EXPECT_EQ(target.device.events.size(), 100u);

    Write(std::vector<MessageRecord>(30, fixtures::Active("Something to remember")));
    // Answering No must leave the form open and nothing printed; answering Yes runs the whole job.
    // Records are cleared in each round so that the counts belong to one answer.
    for (int answer : {box::AnswerNo, box::AnswerYes}) {
        dialogs.boxes.clear();
        exitCodes.clear();
        target.device.events.clear();
        target.device.printed.clear();
        dialogs.answers = {answer};
        ASSERT_TRUE(Open());
        // hasFocus is true only in the active window, and the No branch checks that the focus is
        // back in the copies field.
        QApplication::setActiveWindow(form.get());
        PrintCopies(2, "150");
        ASSERT_GE(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text,
                  "150 copies of 2 pages make 300 pages.\nDo you want to print all 150 copies?");
        EXPECT_EQ(dialogs.boxes[0].code, box::Question | box::YesNo);
        if (answer == box::AnswerNo) {
            EXPECT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_TRUE(target.device.printed.empty());
            EXPECT_TRUE(target.device.events.empty());
            EXPECT_FALSE(form->Ended());
            EXPECT_TRUE(exitCodes.empty());
            EXPECT_TRUE(form->copies->hasFocus());
        } else {
            EXPECT_EQ(dialogs.boxes.size(), 1u + 150) << "the page prompt of every copy";
            // Each two-page copy gives one page break and one "enddoc", so 150 copies make 300
            // events. The boxes are the one question and 150 page prompts, 151 in all.
            EXPECT_EQ(target.device.events.size(), 2u * 150);
            EXPECT_EQ(exitCodes, std::vector<int>{0});
        }
    }
}

TEST_F(PrintFormTest, FailureLaterInTheRunSaysWhatWentAndWhereThePagesAre) {
    target.device.failOnEndDoc = true;
    // The first two copies end normally and the third fails, which is where the message gets "2 of
    // the 5 copies". A failure on the first copy, as in the earlier test, leaves that sentence
    // out.
    target.device.endDocsBeforeFailure = 2;
    target.files = {"/home/user/Tarnwick messages 2026-12-21 10-00 not printed.pdf"};
    ASSERT_TRUE(Open());
    PrintCopies(1, "5");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text,
              "The printer \"Office\" failed: out of paper\n2 of the 5 copies were sent to the "
              "printer before that.\nThe pages that were ready are saved as a PDF "
              "file:\n/home/user/Tarnwick messages 2026-12-21 10-00 not printed.pdf");
    EXPECT_EQ(dialogs.boxes[0].code, 16);
    EXPECT_EQ(exitCodes, std::vector<int>{1});
}

// Sizes from 4 to 144 are used and others become 16. The range is checked before rounding: 3.9 and
// 144.5 are refused although they would round to 4 and 144, while 10.5 is in range and prints as
// 10.
TEST_F(PrintFormTest, StoredFontSizesNoDialogOffersPrintAtTheDefaultSize) {
    const struct {
        const char* stored;
        double printed;
    } cases[] = {{"-1", 16},    {"0.4", 16}, {"32767", 16}, {"99999", 16}, {"3.9", 16},
                 {"144.5", 16}, {"4", 4},    {"144", 144},  {"10.5", 10}};
    for (const auto& c : cases) {
        Printer("Font Size") = c.stored;
        target.device.printed.clear();
        ASSERT_TRUE(Open());
        PrintCopies(1, "1");
        ASSERT_FALSE(target.device.printed.empty());
        EXPECT_EQ(target.device.printed.back().font.size, c.printed) << c.stored;
    }
}

TEST_F(PrintFormTest, FontDialogIsPresetFromTheSettingsAndSavesBack) {
    ASSERT_TRUE(Open());
    // A fresh store: Cancel saves the dialog's first values.
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // The click returns once the dialog has closed, so the settings below are read after the form
    // has saved them.
    QTest::mouseClick(form->buttons[1], Qt::LeftButton);
    EXPECT_EQ(Printer("Font Name"), "Times New Roman");
    EXPECT_EQ(Printer("Font Size"), "16");
    EXPECT_EQ(Printer("Font Bold"), "False");
    EXPECT_EQ(Printer("Font Italic"), "False");

    // OK with nothing changed keeps the face: the dialog shows the face that stands in for
    // it, not whatever it lists first.
    QString shown;
    WhenModal([&](QWidget* modal) {
        auto* dialog = static_cast<PrintFontDialog*>(modal);
        // The dialog exists only during the click, so its state is copied into a variable outside
        // the function while it is still open.
        shown = dialog->currentFont().family();
        dialog->accept();
    });
    QTest::mouseClick(form->buttons[1], Qt::LeftButton);
    EXPECT_EQ(shown.toStdString(), "Liberation Serif");
    EXPECT_EQ(Printer("Font Name"), "Times New Roman");
    EXPECT_EQ(Printer("Font Size"), "16");

    // Stored values preset the dialog; Cancel keeps them as they were, a half-point size
    // included, which the dialog itself would round.
    Printer("Font Size") = "12.5";
    Printer("Font Italic") = "True";
    double presetSize = 0;
    bool presetItalic = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = static_cast<PrintFontDialog*>(modal);
        presetSize = dialog->currentFont().pointSizeF();
        presetItalic = dialog->currentFont().italic();
        dialog->reject();
    });
    QTest::mouseClick(form->buttons[1], Qt::LeftButton);
    // The dialog may show 12.5 as a neighbouring whole size, so 12 or 13 passes here; the exact
    // "12.5" is required of the stored text below.
    EXPECT_NEAR(presetSize, 12.5, 0.5);
    EXPECT_TRUE(presetItalic);
    EXPECT_EQ(Printer("Font Size"), "12.5");
    EXPECT_EQ(Printer("Font Italic"), "True");

    // OK saves what was chosen.
    WhenModal([](QWidget* modal) {
        auto* dialog = static_cast<PrintFontDialog*>(modal);
        QFont font("Liberation Sans");
        font.setPointSize(13);
        font.setBold(true);
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    QTest::mouseClick(form->buttons[1], Qt::LeftButton);
    EXPECT_EQ(Printer("Font Size"), "13");
    EXPECT_EQ(Printer("Font Bold"), "True");
    // The store held "True" from the step before, so this shows that OK writes every attribute of
    // the chosen font and not just those switched on.
    EXPECT_EQ(Printer("Font Italic"), "False");
    EXPECT_EQ(Printer("Font Name"), "Liberation Sans");
}

TEST_F(PrintFormTest, FontDialogOffersOnlyWhatThePrintoutKeeps) {
    Printer("Font Size") = "99999";
    ASSERT_TRUE(Open());
    std::vector<std::string> boxes;
    std::size_t lists = 0;
    double smallest = 0, largest = 0, preset = 0;
    WhenModal([&](QWidget* modal) {
        auto* dialog = static_cast<PrintFontDialog*>(modal);
        // findChildren searches the whole tree below the dialog, so any extra box in a nested
        // group would show up in this list too.
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            boxes.push_back(box->text().remove(QChar('&')).toStdString());
        lists = dialog->findChildren<QComboBox*>().size();
        smallest = dialog->size->minimum();
        largest = dialog->size->maximum();
        preset = dialog->currentFont().pointSizeF();
        dialog->reject();
    });
    QTest::mouseClick(form->buttons[1], Qt::LeftButton);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Bold", "Italic"}));
    EXPECT_EQ(lists, 1u) << "the faces, and no list of writing systems";
    EXPECT_EQ(smallest, kSmallestFontSize);
    EXPECT_EQ(largest, kLargestFontSize);
    EXPECT_EQ(preset, 16) << "a stored size no dialog offers presets the default";
}

TEST(TitleDate, TheDesktopsShortDateWhereItIsInFiguresElseMonthDayYear) {
    // Day and month differ and both have one digit, so the expected texts tell apart the order of
    // the parts, the padding with zeros and the separators.
    const QDate date(2026, 3, 4);
    const struct {
        QLocale locale;
        const char* shown;
    } cases[] = {
        {QLocale::c(), "03/04/26"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/4/26"},
        {QLocale(QLocale::German, QLocale::Germany), "04.03.26"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "04/03/2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleDate(c.locale, date), c.shown) << c.locale.name().toStdString();
}

TEST_F(PrintFormTest, WhatsThisAndHelpStartTheHelpViewer) {
    ASSERT_TRUE(Open());
    // The form looks for the help file before it starts the viewer, so the file must exist for the
    // launches below to happen.
    files.files.insert("Lorvane.hlp");
    QTest::mousePress(form->check[1], Qt::RightButton);
    EXPECT_EQ(form->HelpTag, "all messages, checkbox");
    EXPECT_TRUE(form->WhatsThisPopup->isVisible());
    form->WhatsThisPopup->hide();
    // Let go of the button: a press left down would send the next tests' pointer to this form.
    QTest::mouseRelease(form->check[1], Qt::RightButton);

    // On the name box too; its own editing menu does not take the pop-up's place.
    Click(3);
    QTest::mousePress(form->Named, Qt::RightButton);
    EXPECT_EQ(form->HelpTag, "personalized, checkbox");
    QTest::mouseRelease(form->Named, Qt::RightButton);
    QWidget* onTop = nullptr;
    // The check has to run from a timer, because an editing menu opened by the event would hold up
    // sendEvent in its own loop. Closing a foreign pop-up lets the test go on and fail at the
    // comparison below.
    QTimer::singleShot(0, [&] {
        onTop = QApplication::activePopupWidget();
        if (onTop && onTop != form->WhatsThisPopup) onTop->close();
    });
    QContextMenuEvent menuKey(QContextMenuEvent::Mouse, QPoint(5, 5),
                              form->Named->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form->Named, &menuKey);
    // Runs the timer in the case where handling the event did not run an event loop itself.
    QApplication::processEvents();
    EXPECT_EQ(onTop, form->WhatsThisPopup);
    form->WhatsThisPopup->hide();

    QTest::mousePress(form->buttons[3], Qt::LeftButton);
    // Releasing outside the button makes no click, so Cancel does not end the program, but the
    // press has already set the help tag. The empty exit codes below confirm it.
    QTest::mouseRelease(form->buttons[3], Qt::LeftButton, {}, QPoint(-5, -5));  // slid off
    EXPECT_EQ(form->HelpTag, "Cancel, Button - Print Menu");
    // What's This hands the viewer the tag of the control last pressed, while the Help menu starts
    // it without arguments.
    form->WhatsThis->trigger();
    form->MenuHelp->trigger();
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(launcher.started[0].program, "Lorvane.hlp");
    EXPECT_EQ(launcher.started[0].arguments,
              std::vector<std::string>{"Cancel, Button - Print Menu"});
    EXPECT_TRUE(launcher.started[1].arguments.empty());
    EXPECT_TRUE(exitCodes.empty());

    // A failed start is still recorded by the launcher, which makes the third entry. With the file
    // gone no start is attempted, so the count at the end of the test stays at 3.
    launcher.succeed = false;
    form->MenuHelp->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Lorvane.hlp could not be started.");
    dialogs.boxes.clear();

    files.files.clear();
    form->MenuHelp->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Lorvane.hlp does not exists in home directory");
    EXPECT_EQ(launcher.started.size(), 3u);
}

TEST_F(PrintFormTest, HintsFollowTheMouse) {
    ASSERT_TRUE(Open());
    Hover(form->check[7]);
    EXPECT_EQ(form->Status->text(), "Pauses printing; allowing you to turn page over");
    Hover(form->Labels[1]);
    EXPECT_EQ(form->Status->text(), "Number of copies that will be printed");
    // The point (5, 5) lies on the bare form, where the hint returns to the credit text.
    Hover(form->centralWidget(), QPoint(5, 5));
    EXPECT_EQ(form->Status->text(), kCreditText);
}

TEST_F(PrintFormTest, EveryControlShowsItsOwnHint) {
    ASSERT_TRUE(Open());
    // A disabled control leaves the pointer to what it lies on: Personalized enables the name
    // field, and with Both Types Print as well.
    Click(3);
    Click(4);
    ASSERT_TRUE(form->buttons[2]->isEnabled());
    // The entries are visited in order, and that order matters: the copies field leaves the hint
    // alone, so its expected text is that of the entry before it, box 6. Moving either entry
    // changes what must be expected.
    ExpectHints(form->Status,
                {
                    {form->check[1], "Prints messages with any personal name"},
                    {form->check[2], "Prints messages that lack a personal name"},
                    {form->check[3], "Prints messages that contain a specific name"},
                    {form->Named, "Specified name to be printed"},
                    {form->check[4], "Prints messages both active and inactive"},
                    {form->check[5], "Prints only active messages on current date"},
                    {form->check[6], "Prints only inactive messages on current date"},
                    // The number field leaves the hint as it was.
                    {form->copies, "Prints only inactive messages on current date"},
                    {form->check[7], "Pauses printing; allowing you to turn page over"},
                    {form->Labels[0], kCreditText},
                    {form->buttons[1], "Changes the font settings that the printer uses"},
                    {form->buttons[2], "Prints the message(s) following your criteria"},
                    {form->buttons[3], "Cancels the printing job"},
                    {form->Line[2], kCreditText},
                });
}

TEST_F(PrintFormTest, CloseBoxWritesTheCountBackAndEscapeEndsAtOnce) {
    ASSERT_TRUE(Open());
    form->close();
    // Closing the window closes the database and passes no exit code, whereas Escape passes code 0
    // and leaves the database open.
    EXPECT_FALSE(database->IsOpen());
    EXPECT_TRUE(exitCodes.empty());
    // A second database object on the same path reads the count from the disk, not from what the
    // form still holds in memory.
    MessageDatabase reread(path);
    ASSERT_EQ(reread.Open(), OpenStatus::Ok);
    EXPECT_EQ(reread.MessageCount, 3);

    ASSERT_TRUE(Open());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_TRUE(database->IsOpen()) << "Cancel ends without the close-box step";
}

}  // namespace
}  // namespace tarnwick::print
