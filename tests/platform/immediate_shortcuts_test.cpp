// The keyboard presses buttons at once: each case checks the command ran before any event
// was processed after the key, which is where the animated click used to hold it back.

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "immediate_shortcuts.h"

namespace tarnwick::testing {
namespace {

// Holds what the tests share: the shortcut handling installed on the application, and a window
// that counts clicks per button.
class ImmediateShortcutsTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite and needs the QApplication to exist already, as
    // it dereferences qApp.
    static void SetUpTestSuite() { PressButtonsAtOnce(*qApp); }

    // A window of buttons, shown and active, with the clicks of each counted.
    struct Window {
        QWidget widget;
        std::vector<QAbstractButton*> buttons;
        std::vector<int> clicks;

        // Adding to the layout makes the window's widget the button's parent, so the widget
        // deletes it and the vector only refers to it. Positions in buttons and clicks match the
        // order of the calls.
        QAbstractButton* add(QAbstractButton* button) {
            if (!widget.layout()) new QVBoxLayout(&widget);
            widget.layout()->addWidget(button);
            // The handler keeps an index, because a reference to the counter would dangle once a
            // later push_back moves the vector's storage.
            const auto index = clicks.size();
            clicks.push_back(0);
            QObject::connect(button, &QAbstractButton::clicked, [this, index] { ++clicks[index]; });
            buttons.push_back(button);
            return button;
        }
        // Shortcuts reach only the active window, so callers assert on the result before they send
        // a key.
        bool show() {
            widget.show();
            widget.activateWindow();
            return QTest::qWaitForWindowActive(&widget);
        }
    };
};

TEST_F(ImmediateShortcutsTest, KeyPressesItsButtonBeforeAnyAnimation) {
    struct Case {
        const char* what;
        // A factory, so that each button is made only when its case runs and goes straight to a
        // window that owns it.
        std::function<QAbstractButton*()> make;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const std::vector<Case> cases = {
        {"a mnemonic", [] { return new QPushButton("&Quit"); }, Qt::Key_Q, Qt::AltModifier},
        {"a shortcut",
         [] {
             auto* b = new QPushButton("Save");
             b->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
             return b;
         },
         Qt::Key_S, Qt::ControlModifier},
        {"a check box's mnemonic", [] { return new QCheckBox("&Auto Save"); }, Qt::Key_A,
         Qt::AltModifier},
    };
    for (const Case& c : cases) {
        Window w;
        // Takes index 0 and the focus, so a check box that has the focus afterwards must have got
        // it from the key.
        w.add(new QPushButton("Other"))->setFocus();
        QAbstractButton* button = w.add(c.make());
        ASSERT_TRUE(w.show()) << c.what;
        QTest::keyClick(&w.widget, c.key, c.modifiers);
        // No event loop has run since the key, so a click still waiting on a timer would leave
        // this at 0.
        EXPECT_EQ(w.clicks[1], 1) << c.what << ": not pressed at once";
        EXPECT_FALSE(button->isDown()) << c.what << ": left half pressed";
        if (button->isCheckable()) {
            EXPECT_TRUE(button->isChecked()) << c.what;
            EXPECT_TRUE(button->hasFocus()) << c.what << ": a click would have taken the focus";
        }
        // Gives a delayed second click time to arrive; it would raise the count to 2.
        QTest::qWait(200);
        EXPECT_EQ(w.clicks[1], 1) << c.what << ": pressed twice";
        EXPECT_EQ(w.clicks[0], 0) << c.what;
    }
}

TEST_F(ImmediateShortcutsTest, KeysThatPressNothingStillPressNothing) {
    Window disabled;
    disabled.add(new QPushButton("&Quit"))->setEnabled(false);
    ASSERT_TRUE(disabled.show());
    QTest::keyClick(&disabled.widget, Qt::Key_Q, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_EQ(disabled.clicks[0], 0) << "a disabled button was pressed";

    // Two buttons on one key: the key moves the focus between them and presses neither.
    Window shared;
    shared.add(new QPushButton("&Quit"));
    shared.add(new QPushButton("&Query"));
    ASSERT_TRUE(shared.show());
    QTest::keyClick(&shared.widget, Qt::Key_Q, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_EQ(shared.clicks, (std::vector<int>{0, 0}));
    // Either button may hold the focus; the test does not fix which one comes first.
    EXPECT_TRUE(shared.buttons[0]->hasFocus() || shared.buttons[1]->hasFocus());
}

TEST_F(ImmediateShortcutsTest, MessageBoxIsAnsweredAtOnceByLetterOrMnemonic) {
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        // Shown with show() and not exec(), which would block before the key could be sent. Yes is
        // the default, so an answer of No can only come from the key.
        QMessageBox box(QMessageBox::Question, "Tarnwick", "Delete?",
                        QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        QTest::keyClick(&box, Qt::Key_N, modifiers);
        EXPECT_EQ(box.clickedButton(), box.button(QMessageBox::No))
            << "modifiers " << modifiers.toInt() << ": not answered at once";
        EXPECT_FALSE(box.isVisible());
    }
}

}  // namespace
}  // namespace tarnwick::testing
