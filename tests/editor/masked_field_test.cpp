/*
 * Drives a date field and a time field, both eight characters long, through simulated keys, mouse
 * clicks, the clipboard and setText, and compares the whole text shown afterwards. The fixture
 * builds a fresh window for each test, with a plain line edit beside the two fields that takes the
 * focus away from them. Tests of typing and pasting enter through TypeInto, so they start from a
 * full selection; those on deleting set the cursor or selection themselves once the field has
 * focus.
 */
#include "masked_field.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

namespace tarnwick::editor {
namespace {

// The fields sit in a shown, active window so that focus behaves as on a desktop.
class MaskedFieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        // The layout belongs to the window, so the widgets added to it become the window's
        // children.
        auto* layout = new QVBoxLayout(window.get());
        date = MaskEdBox::DateField();
        time = MaskEdBox::TimeField();
        other = new QLineEdit();
        layout->addWidget(date);
        layout->addWidget(time);
        layout->addWidget(other);
        window->show();
        QApplication::setActiveWindow(window.get());
        // A fatal failure in SetUp keeps the test body from running, so no focus check runs in an
        // inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Focus into the field with the keyboard, which selects the whole text; typing then
    // starts at the first position.
    void TypeInto(MaskEdBox* field, const char* keys) {
        // A widget that already has the focus gets no focus event from setFocus, so the field must
        // be left before it can be entered again.
        other->setFocus(Qt::TabFocusReason);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, keys);
    }

    // Owns the three widgets below, which are deleted with it.
    std::unique_ptr<QWidget> window;
    MaskEdBox* date = nullptr;
    MaskEdBox* time = nullptr;
    QLineEdit* other = nullptr;
};

// In a date the prompt '*' is also a character the user may type; the time's prompt '?' is not the
// date's wildcard.
TEST_F(MaskedFieldTest, EmptyFieldsShowLiteralsAndPrompts) {
    EXPECT_EQ(date->text(), "**/**/**");
    EXPECT_EQ(time->text(), "??:?? ??");
}

TEST_F(MaskedFieldTest, TypingFillsPositionsAndStepsOverLiterals) {
    // A refused key leaves its position waiting: in "ab1x2" the 1 lands at index 0 and the 2 at
    // index 1. A typed '*' does take a position, so in "12**97" the 97 reaches the year.
    struct Case {
        bool dateField;
        const char* keys;
        const char* shown;
    } cases[] = {
        {true, "120397", "12/03/97"},
        {true, "12/03/97", "12/03/97"},
        {true, "12**97", "12/**/97"},
        {true, "1", "1*/**/**"},
        {true, "ab1x2", "12/**/**"},  // letters are refused in digit positions
        {false, "0830pm", "08:30 pm"},
        {false, "08:30 PM", "08:30 PM"},
        {false, "08**pm", "08:?? ??"},  // no wildcard in a time, no letter among its digits
        {false, "0830p9m", "08:30 pm"},
        {true, "1203971", "12/03/97"},  // nothing past the last position
    };
    for (const Case& c : cases) {
        MaskEdBox* field = c.dateField ? date : time;
        field->setText("");
        TypeInto(field, c.keys);
        EXPECT_EQ(field->text(), c.shown) << c.keys;
    }
}

TEST_F(MaskedFieldTest, BackspaceAndDeleteClearPositionsToThePrompt) {
    date->setText("12/03/97");
    date->setFocus(Qt::TabFocusReason);
    date->setCursorPosition(4);  // after "12/0"
    QTest::keyClick(date, Qt::Key_Backspace);
    EXPECT_EQ(date->text(), "12/*3/97");
    // The cursor stops on the cleared index 3, just behind the '/' at index 2, so the next
    // Backspace has to reach index 1.
    EXPECT_EQ(date->cursorPosition(), 3);
    QTest::keyClick(date, Qt::Key_Backspace);  // steps over the '/' to the month
    EXPECT_EQ(date->text(), "1*/*3/97");
    date->setCursorPosition(5);
    QTest::keyClick(date, Qt::Key_Delete);  // the '/' at 5 is skipped, the '9' cleared
    EXPECT_EQ(date->text(), "1*/*3/*7");
    // Clearing puts a prompt in place of the character and never shortens the text.
    EXPECT_EQ(date->text().size(), 8);
}

TEST_F(MaskedFieldTest, TypingOverASelectionClearsItFirst) {
    time->setText("08:30 pm");
    time->setFocus(Qt::TabFocusReason);
    time->setSelection(3, 5);  // "30 pm"
    // Indexes 3 to 7 go back to prompts, except the literal space at 5, and then the 4 fills index
    // 3.
    QTest::keyClick(time, Qt::Key_4);
    EXPECT_EQ(time->text(), "08:4? ??");
    time->selectAll();
    QTest::keyClick(time, Qt::Key_Delete);
    EXPECT_EQ(time->text(), "??:?? ??");
}

TEST_F(MaskedFieldTest, FocusSelectsTheWholeTextAndLeavingClearsTheSelection) {
    date->setText("12/**/97");
    other->setFocus(Qt::TabFocusReason);
    date->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(date->selectedText(), "12/**/97");
    EXPECT_EQ(date->selectionStart(), 0);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(date->hasSelectedText());
}

TEST_F(MaskedFieldTest, ClickingIntoTheFieldSelectsTheWholeTextToo) {
    date->setText("12/25/97");
    other->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(10, date->height() / 2));
    // Runs the event loop briefly, so that a selection queued until after the click is in place
    // before the check.
    QTest::qWait(20);
    EXPECT_EQ(date->selectedText(), "12/25/97");
}

TEST_F(MaskedFieldTest, SetTextFromCodeKeepsTheMask) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"12/**/97", "12/**/97"}, {"1", "1*/**/**"},
        {"12-25-97", "12/25/97"},  // literals are the field's own
        {"ab/cd/ef", "**/**/**"}, {"", "**/**/**"},
    };
    for (const Case& c : cases) {
        date->setText(c.stored);
        EXPECT_EQ(date->text(), c.shown) << c.stored;
    }
    // Eight null characters make a string of full length, not an empty one; none fits a position,
    // so the prompts stay.
    time->setText(QString(8, QChar(0)));  // a slot that was never written
    EXPECT_EQ(time->text(), "??:?? ??");
    time->setText("08:05 pm");
    EXPECT_EQ(time->text(), "08:05 pm");
}

TEST_F(MaskedFieldTest, EveryChangeOfTextIsSignalledOnce) {
    QSignalSpy changes(date, &QLineEdit::textChanged);
    date->setText("12/25/97");
    TypeInto(date, "0");
    EXPECT_EQ(changes.count(), 2);
    date->setText("0*/**/**");  // the text it already has
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(MaskedFieldTest, PastingGoesThroughTheMask) {
    QApplication::clipboard()->setText("0315x97");
    // With no keys to type, this only selects the whole text, so the paste starts at the first
    // position.
    TypeInto(date, "");
    QTest::keySequence(date, QKeySequence::Paste);
    EXPECT_EQ(date->text(), "03/15/97");
}

}  // namespace
}  // namespace tarnwick::editor
