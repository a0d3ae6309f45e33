/*
 * Drives the help window with simulated typing, clicks, wheel turns and resizes, and compares what
 * its list, text pane and find box then show. The helpers read the list and the pane separately,
 * and ExpectShowing requires both to match the text that RetrieveHelp gives for the title. Tests
 * that need focus or a real layout open the window through ShowWindow, which waits until it is
 * active, while those that only read its state construct the form without showing it. The HelpPane
 * tests each start on a topic long enough to scroll, and the HelpTags test runs once for each tag
 * in its table.
 */
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "help_form.h"

// Readable failures: gtest finds these by the argument's namespace.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Returns an empty string when no entry is selected, which is how the tests express that no topic
// is open.
QString SelectedTitle(const Lorvane& form) {
    const QList<QListWidgetItem*> selected = form.HelpTopics->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// Reads the rows from top to bottom, so the result is the order on screen and not the order in
// which the topics were supplied.
QStringList ListOrder(const Lorvane& form) {
    QStringList titles;
    for (int row = 0; row < form.HelpTopics->count(); ++row)
        titles << form.HelpTopics->item(row)->text();
    return titles;
}

// What the pane shows, one entry per line of the document: an empty entry is an empty line.
QStringList ShownLines(const Lorvane& form) {
    // A text document has at least one block even when it is empty, so a blank pane gives a list
    // with one empty string and not an empty list.
    QStringList lines;
    for (QTextBlock block = form.HelpResults->document()->begin(); block.isValid();
         block = block.next())
        lines << block.text();
    return lines;
}

// Takes the text from the form itself, so the comparison shows that the pane displays the right
// topic in full without repeating its wording here.
QStringList ExpectedLines(const Lorvane& form, const QString& title) {
    const QString text = form.RetrieveHelp(title);
    // No text for the title means one empty line, matching what ShownLines returns for a blank
    // pane. This lets ExpectShowing be called with an empty title.
    if (text.isEmpty()) return {QString()};
    // Topic texts end their lines with CR LF, and each piece corresponds to one block of the
    // document. Two line ends in a row leave an empty entry between paragraphs.
    return text.split(QStringLiteral("\r\n"));
}

// The topic a user sees: the list's choice and the pane's text agree with it.
void ExpectShowing(const Lorvane& form, const QString& title) {
    EXPECT_EQ(SelectedTitle(form), title);
    EXPECT_EQ(ShownLines(form), ExpectedLines(form, title));
}

// Keyboard focus is only real in an active window, so the wait comes before any test sends keys.
// It is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
std::unique_ptr<Lorvane> ShowWindow(const QString& commandLine = {}) {
    auto form = std::make_unique<Lorvane>(commandLine);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
}

// Selecting everything first empties the box in one change. Backspacing letter by letter would
// search for every shorter beginning on the way.
void ClearFindBox(Lorvane& form) {
    QTest::keyClick(form.FindBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.FindBox, Qt::Key_Backspace);
}

// The first argument, the program's name, is dropped and the rest are joined with single spaces,
// so "paper", "saver," and "checkbox" become "paper saver, checkbox". Words that look like Qt
// options must come through in the same way.
TEST(HelpCommandLine, EveryWordIsPartOfTheTopicNeverAnOption) {
    struct Case {
        std::vector<const char*> argv;
        QString topic;
        QString opensOn;
    };
    const std::vector<Case> cases = {
        {{"Lorvane.hlp"}, "", ""},
        {{"Lorvane.hlp", "paper", "saver,", "checkbox"},
         "paper saver, checkbox",
         "Paper Saver, Checkbox"},
        {{"Lorvane.hlp", "-display", ":1"}, "-display :1", ""},
        {{"Lorvane.hlp", "-qwindowtitle", "X"}, "-qwindowtitle X", ""},
    };
    for (const Case& c : cases) {
        const QString topic = CommandLineTopic(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(topic, c.topic);
        // The selection and title can be read without showing the window, so no activation is
        // needed here.
        const Lorvane form(topic);
        EXPECT_EQ(SelectedTitle(form), c.opensOn) << topic.toStdString();
        // The case with "-qwindowtitle X" would show a different title here if that word were
        // taken as an option.
        EXPECT_EQ(form.windowTitle(), "Tarnwick 3.5 Help");
    }
}

// The search ignores case and takes the first match in list order. "active" and "active messages"
// both stop at "Active Messages", and only the added comma moves on to "Active Messages,
// Checkbox".
TEST(HelpFind, SelectsTheFirstTitleBeginningWithWhatIsTyped) {
    enum Action { Type, Clear };
    struct Step {
        Action action;
        const char* text;
        const char* shows;  // the title on display afterwards, empty for none
    };
    // The steps build on each other in one window. "xyz" is tried twice: typed after a match it
    // leaves "Print, Menu" on display, but typed into an emptied box it has nothing to keep and
    // shows no topic.
    const Step steps[] = {
        {Type, "a", "About-Box Mode, Menu"},
        {Type, "ctive", "Active Messages"},
        {Type, " messages", "Active Messages"},
        {Type, ",", "Active Messages, Checkbox"},
        {Clear, "", ""},
        {Type, "PRINT, m", "Print, Menu"},
        {Type, "xyz", "Print, Menu"},
        {Clear, "", ""},
        {Type, "xyz", ""},
    };
    auto form = ShowWindow();
    QString typed;
    for (const Step& step : steps) {
        if (step.action == Type) {
            QTest::keyClicks(form->FindBox, QString::fromUtf8(step.text));
            typed += QString::fromUtf8(step.text);
        } else {
            ClearFindBox(*form);
            typed.clear();
        }
        SCOPED_TRACE("after \"" + typed.toStdString() + "\"");
        // The box must hold exactly what was typed: finding a title does not complete the text, or
        // the next keys would extend the wrong string.
        ASSERT_EQ(form->FindBox->text(), typed);
        ExpectShowing(*form, QString::fromUtf8(step.shows));
    }
}

TEST(HelpFind, ChangeButtonShowsThreeParagraphsWithEmptyLinesBetween) {
    auto form = ShowWindow();
    QTest::keyClicks(form->FindBox, "change");
    ASSERT_EQ(SelectedTitle(*form), "Change, Button");
    const QStringList lines = ShownLines(*form);
    // Three paragraphs and two empty lines make five entries. The size is asserted first because
    // the checks below index up to 4.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("The 'Change' button"));
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].startsWith("NOTE:"));
    EXPECT_EQ(lines[3], "");
    EXPECT_TRUE(lines[4].startsWith("IMPORTANT:"));
}

TEST(HelpList, SortsWithoutRegardToCase) {
    // Upper case before lower would put Gamma first of the capitals and alpha after it.
    Lorvane small({{"beta, Button", "b"}, {"Gamma", "g"}, {"alpha, Menu", "am"}, {"Alpha", "a"}},
                  {});
    // With case ignored, "Alpha" is the beginning of "alpha, Menu", and the shorter title comes
    // first.
    EXPECT_EQ(ListOrder(small), QStringList({"Alpha", "alpha, Menu", "beta, Button", "Gamma"}));

    Lorvane form;
    const QStringList order = ListOrder(form);
    ASSERT_EQ(order.size(), 53);
    EXPECT_EQ(order.first(), "About-Box Mode, Menu");
    EXPECT_EQ(order.last(), "Whom To Be Reminded, Field");
    const qsizetype load = order.indexOf("Load Tarnwick On Startup, Menu");
    // A missing title gives index -1, and index 0 would have no entry before it, so both must be
    // ruled out before looking at the neighbours.
    ASSERT_GT(load, 0);
    EXPECT_EQ(order[load - 1], "Launch Editor, Menu");
    EXPECT_EQ(order[load + 1], "Message Database");
}

// The titles are what the other programs ask for, and users find them by this order: a
// collating sort that skips punctuation would put "Apply, Button" before "Apply New Login".
TEST(HelpList, HoldsEveryTitleInTheOrderUsersKnow) {
    // A space has a lower character code than a comma, so "Check Messages On Startup, Menu" comes
    // before "Check Messages, Menu". A title that is the beginning of another, such as "Active
    // Messages", precedes it.
    const QStringList expected = {"About-Box Mode, Menu",
                                  "Active Messages",
                                  "Active Messages, Checkbox",
                                  "Add, Button",
                                  "All Messages, Checkbox",
                                  "Apply New Login, Menu",
                                  "Apply, Button",
                                  "Auto-Clock, Menu",
                                  "Auto-Save, Menu",
                                  "Both Types, Checkbox",
                                  "Calendar, Menu",
                                  "Cancel, Button - Message Options Menu",
                                  "Cancel, Button - Print Menu",
                                  "Change, Button",
                                  "Check Messages On Startup, Menu",
                                  "Check Messages, Menu",
                                  "Date, Search For Menu",
                                  "Day Of Week, Checkbox",
                                  "Delete On Expire, Checkbox",
                                  "Delete, Button",
                                  "Exit, Menu",
                                  "Find Again, Search For Menu",
                                  "Font Attributes, Button",
                                  "General Messages, Checkbox",
                                  "Icon Options",
                                  "Inactive Messages",
                                  "Inactive Messages, Checkbox",
                                  "Launch Editor, Menu",
                                  "Load Tarnwick On Startup, Menu",
                                  "Message Database",
                                  "Message Options, Menu",
                                  "Message, Search For Menu",
                                  "Name, Search For Menu",
                                  "New, Button",
                                  "Number Of Copies, Valuebox",
                                  "Paper Saver, Checkbox",
                                  "Personal Address",
                                  "Personalized, Checkbox",
                                  "Preview, Button",
                                  "Print, Button",
                                  "Print, Menu",
                                  "Quit, Button",
                                  "Select Sound, Button",
                                  "Single Date Frame, Checkbox",
                                  "Single Time Range, Checkbox",
                                  "Sound Options",
                                  "Specific Time Range, Checkbox",
                                  "Suspend For 1 Revolution, Checkbox",
                                  "Time Of Day, Checkbox",
                                  "Time, Search For Menu",
                                  "Use Last Login On Checking Messages, Menu",
                                  "What To Be Reminded Of, Field",
                                  "Whom To Be Reminded, Field"};
    Lorvane form;
    EXPECT_EQ(ListOrder(form), expected);
}

// A title cut at the list's edge reads as another one ("Cancel, Button - Message Options
// Men"); the list was laid out for a face as narrow as the classic serif.
TEST(HelpList, EveryTitleFitsTheListWidth) {
    // The window has to be shown so that the list has its final width when it is measured.
    auto form = ShowWindow();
    const QFontMetrics metrics(form->HelpTopics->font());
    const int room = form->HelpTopics->viewport()->width() - 6;  // the entry's own margins
    for (int row = 0; row < form->HelpTopics->count(); ++row) {
        const QString title = form->HelpTopics->item(row)->text();
        // A title that is too wide does not end the loop, so one run reports all of them.
        EXPECT_LE(metrics.horizontalAdvance(title), room) << title.toStdString();
    }
}

TEST(HelpList, ReleasingTheMouseOverAnEntryCopiesItsTitleToTheFindBox) {
    auto form = ShowWindow();
    // Another topic is opened first, so that the list, the pane and the find box all have to
    // change with the click.
    QTest::keyClicks(form->FindBox, "act");
    const QList<QListWidgetItem*> found =
        form->HelpTopics->findItems("Print, Menu", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    // An entry scrolled out of view has a rectangle outside the viewport, and a click at its
    // centre would miss the list.
    form->HelpTopics->scrollToItem(found.first());
    const QPoint centre = form->HelpTopics->visualItemRect(found.first()).center();
    // The click goes to the viewport because that is where an item view receives the mouse, and
    // visualItemRect uses the viewport's coordinates.
    QTest::mouseClick(form->HelpTopics->viewport(), Qt::LeftButton, {}, centre);

    ExpectShowing(*form, "Print, Menu");
    EXPECT_EQ(form->FindBox->text(), "Print, Menu");
    // With the caret behind the title and nothing selected, further typing adds to the title
    // instead of replacing it.
    EXPECT_EQ(form->FindBox->cursorPosition(), form->FindBox->text().size());
    EXPECT_FALSE(form->FindBox->hasSelectedText());
}

TEST(HelpFind, FocusPutsTheCaretAtTheEnd) {
    auto form = ShowWindow();
    QTest::keyClicks(form->FindBox, "print");
    form->HelpTopics->setFocus();
    // The caret is moved to the front while the list has the focus, so only the arrival of the
    // focus can bring it back to position 5, behind "print".
    form->FindBox->setCursorPosition(0);
    // Tab would select the whole text; the caret must still end up behind it.
    form->FindBox->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form->FindBox->hasFocus());
    EXPECT_EQ(form->FindBox->cursorPosition(), 5);
    EXPECT_FALSE(form->FindBox->hasSelectedText());
}

struct HelpPane : ::testing::Test {
    // A failed ASSERT in here makes gtest skip the test body, so the tests do not run on the wrong
    // topic or on one that cannot scroll.
    void SetUp() override {
        // The longest topic, so that there is something to scroll.
        form = ShowWindow("time of day, checkbox");
        ASSERT_EQ(SelectedTitle(*form), "Time Of Day, Checkbox");
        // Without room to scroll, the check that the bar still stands at 0 would pass even if the
        // pane reacted to keys.
        ASSERT_GT(bar()->maximum(), 0);
        shownBefore = ShownLines(*form);
    }
    QScrollBar* bar() const { return form->HelpResults->verticalScrollBar(); }
    // Covers each way in which a stray key or click could show: scrolling, a selection, changed
    // text, letters reaching the find box, or another topic.
    void ExpectUnchanged() const {
        EXPECT_EQ(bar()->value(), 0);
        EXPECT_FALSE(form->HelpResults->textCursor().hasSelection());
        EXPECT_EQ(ShownLines(*form), shownBefore);
        EXPECT_EQ(form->FindBox->text(), "Time Of Day, Checkbox");
        EXPECT_EQ(SelectedTitle(*form), "Time Of Day, Checkbox");
    }
    std::unique_ptr<Lorvane> form;
    QStringList shownBefore;
};

TEST_F(HelpPane, SwallowsEveryKeyAndHandsFocusToTheFindBox) {
    // The focus starts on the list, so the find box can only have it below because the pane passed
    // it on.
    form->HelpTopics->setFocus();
    form->HelpResults->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(form->FindBox->hasFocus());

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // In an ordinary text field these keys would scroll, select, insert or delete. X must not turn
    // up in the find box either: the keys are dropped, not forwarded.
    const Press presses[] = {{Qt::Key_PageDown, {}},
                             {Qt::Key_End, Qt::ControlModifier},
                             {Qt::Key_Down, {}},
                             {Qt::Key_A, Qt::ControlModifier},
                             {Qt::Key_Down, Qt::ShiftModifier},
                             {Qt::Key_X, {}},
                             {Qt::Key_Delete, {}}};
    // Keys may be sent to the pane or to the viewport inside it, and both have to drop them. The
    // cast gives the two entries of the list one common type, which the loop needs.
    for (QWidget* target :
         {static_cast<QWidget*>(form->HelpResults), form->HelpResults->viewport()})
        for (const Press& press : presses) QTest::keyClick(target, press.key, press.modifiers);
    ExpectUnchanged();
    EXPECT_TRUE(form->FindBox->hasFocus());
}

TEST_F(HelpPane, ClicksGoToTheFindBoxWhileTheWheelStillScrolls) {
    form->HelpTopics->setFocus();
    QWidget* viewport = form->HelpResults->viewport();
    const QPoint word(40, 10);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, word);
    EXPECT_TRUE(form->FindBox->hasFocus());
    // The focus goes back to the list before the double click, or the next check would pass on the
    // result of the single click.
    form->HelpTopics->setFocus();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, word);
    EXPECT_TRUE(form->FindBox->hasFocus());
    // A drag would select text if the pane took the mouse.
    QTest::mousePress(viewport, Qt::LeftButton, {}, word);
    QTest::mouseMove(viewport, QPoint(200, 100));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, 100));
    // This has to come before the wheel is turned, since it expects the scroll bar at 0.
    ExpectUnchanged();

    // An angle of -120 is one notch of a standard wheel turned towards the user, which scrolls
    // down.
    QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_GT(bar()->value(), 0);
    // The end of the text must be reachable too, not just the distance of one notch.
    bar()->setValue(bar()->maximum());
    EXPECT_EQ(bar()->value(), bar()->maximum());
}

TEST(HelpWindow, OpensCentredAtItsOuterSize) {
    auto form = ShowWindow();
    EXPECT_EQ(form->windowTitle(), "Tarnwick 3.5 Help");
    // 9210 by 4515 twips at 15 twips a pixel.
    const QRect outer = form->frameGeometry();
    // The frame geometry includes the title bar and borders, so the size of the client area
    // depends on the platform's frame while this total does not.
    EXPECT_EQ(outer.size(), QSize(614, 301));
    const QPoint screenCentre = form->screen()->geometry().center();
    // Centring an even or odd size can be off by a pixel in each direction through rounding, hence
    // the allowance of 2.
    EXPECT_LE((outer.center() - screenCentre).manhattanLength(), 2);
}

// The pane and the list grow and shrink by as much as the window, but a dimension that would turn
// negative is left alone. At height 90 the window has lost 211 pixels: the pane goes from 217 to
// 6, while the list would go from 195 to -16 and so stays at 195.
TEST(HelpWindow, ResizingMovesOnlyTheBottomAndRightEdgesThatFit) {
    struct Case {
        const char* what;
        QSize window;
        QSize pane;
        int listHeight;
    };
    // At its first size the pane is 265 by 217 pixels and the list 195 high.
    const Case cases[] = {
        {"first size", {614, 301}, {265, 217}, 195},
        {"300 twips narrower", {594, 301}, {245, 217}, 195},
        {"150 twips taller", {614, 311}, {265, 227}, 205},
        {"too narrow for the pane", {100, 301}, {265, 217}, 195},
        {"too low for the list", {614, 90}, {265, 6}, 195},
        {"too small for anything", {50, 50}, {265, 217}, 195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new window, because a size that was kept in one case would otherwise
        // carry over into the next.
        auto form = ShowWindow();
        const QRect findBox = form->FindBox->geometry();
        const QRect list = form->HelpTopics->geometry();
        // The window's size counts its frame, as the user sees it.
        form->resize(c.window - (form->frameGeometry().size() - form->size()));
        QCoreApplication::processEvents();
        // A platform may refuse a very small window. The expected sizes below are worked out from
        // this one, so there is no point in going on without it.
        ASSERT_EQ(form->frameGeometry().size(), c.window);
        // The pane's top left corner stays at (320, 40) in every case, and only its right and
        // bottom edges move.
        EXPECT_EQ(form->HelpResults->geometry(), QRect(QPoint(320, 40), c.pane));
        EXPECT_EQ(form->HelpTopics->geometry(),
                  QRect(list.topLeft(), QSize(list.width(), c.listHeight)));
        EXPECT_EQ(form->FindBox->geometry(), findBox);
    }
}

// The command line needs a whole title, unlike typing in the find box, where "paper saver" would
// be enough to reach a topic.
TEST(HelpCommandLine, OpensOnTheTitleItNamesWithoutRegardToCase) {
    struct Case {
        const char* commandLine;
        const char* opensOn;
    };
    const Case cases[] = {
        {"paper saver, checkbox", "Paper Saver, Checkbox"},
        {"PRINT, MENU", "Print, Menu"},
        {"Message Database", "Message Database"},
        {"", ""},
        {"paper saver", ""},  // the beginning of a title is not a title
        {"no such topic", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        auto form = ShowWindow(c.commandLine);
        ExpectShowing(*form, c.opensOn);
        // The box gets the title as the list spells it, not as the command line gave it, and stays
        // empty when nothing matched.
        EXPECT_EQ(form->FindBox->text(), c.opensOn);
    }
}

// This lookup does not ignore case or tidy spaces, unlike the search by command line. A caller has
// to pass the title exactly as the list holds it, and any other string gives an empty text.
TEST(HelpRetrieve, ComparesTitlesExactly) {
    Lorvane form;
    EXPECT_TRUE(form.RetrieveHelp("Paper Saver, Checkbox").startsWith("When 'Paper Saver'"));
    for (const char* other : {"paper saver, checkbox", "Paper Saver,  Checkbox",
                              "Paper Saver, Checkbox ", "Paper Saver", ""}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(form.RetrieveHelp(other), "");
    }
}

// The help tags the editor, its options window and the printing program put on the command
// line. Each must open a topic, or What's This? opens an empty window.
const char* const kHelpTags[] = {
    // the editor's main window
    "whom to be reminded, field", "what to be reminded of, field", "message database",
    "new, button", "add, button", "change, button", "delete, button", "preview, button",
    "quit, button", "delete on expire, checkbox", "single date frame, checkbox",
    "single time range, checkbox", "suspend for 1 revolution, checkbox",
    "specific time range, checkbox", "time of day, checkbox", "day of week, checkbox",
    // the editor's message options
    "apply, button", "Cancel, Button - Message Options Menu", "select sound, button",
    "sound options", "icon options",
    // the printing program
    "all messages, checkbox", "general messages, checkbox", "personalized, checkbox",
    "both types, checkbox", "active messages, checkbox", "inactive messages, checkbox",
    "paper saver, checkbox", "font attributes, button", "print, button",
    "Cancel, Button - Print Menu"};

// Each tag becomes a test of its own, so one that opens nothing is reported without hiding the
// others.
class HelpTags : public ::testing::TestWithParam<const char*> {};

TEST_P(HelpTags, OpenATopic) {
    const QString tag = QString::fromUtf8(GetParam());
    Lorvane form(tag);
    // Most tags are in lower case while the list keeps its own spelling, so they are compared
    // without case. If no topic opened, the selected title is empty and the comparison fails.
    EXPECT_EQ(SelectedTitle(form).compare(tag, Qt::CaseInsensitive), 0)
        << SelectedTitle(form).toStdString();
    // A matching title is not enough; the topic must also have text to show.
    EXPECT_FALSE(form.HelpResults->toPlainText().isEmpty());
}

// A TEST_P runs only for the values supplied here, and they are taken from the table, so a tag
// added there is tested without further changes.
INSTANTIATE_TEST_SUITE_P(EverySender, HelpTags, ::testing::ValuesIn(kHelpTags));

}  // namespace
