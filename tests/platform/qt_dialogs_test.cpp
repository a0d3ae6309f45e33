// The real boxes on the offscreen platform, answered the way a user answers them.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "qt_dialogs.h"
#include "test_doubles.h"

namespace tarnwick::testing {
namespace {

// Runs act on the next modal window. A window act leaves open is closed after a while, so
// a broken case fails instead of hanging the run.
void WhenModalShows(const std::function<void(QWidget*)>& act) {
    // Allocated on the heap because this function returns before the box opens; the timer then
    // fires inside the event loop that the blocking box call runs.
    auto* poll = new QTimer;
    auto deadline = std::make_shared<QDeadlineTimer>(5000);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && !deadline->hasExpired()) return;
        // Stopped before act runs, since act may process events itself and a further tick would
        // run it a second time.
        poll->stop();
        poll->deleteLater();
        if (!modal) {
            ADD_FAILURE() << "no modal window appeared";
            return;
        }
        act(modal);
        // The pointer turns null when the box is destroyed, which is the usual case by now.
        // Otherwise done(0) ends the dialog so that the blocked call returns and the test can go
        // on.
        QTimer::singleShot(3000, [left = QPointer<QWidget>(modal)] {
            if (!left || !left->isVisible()) return;
            ADD_FAILURE() << "the window was left open";
            if (auto* dialog = qobject_cast<QDialog*>(left.data())) dialog->done(0);
        });
    });
    poll->start(10);
}

class QtDialogsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The variable belongs to the whole process, so a log set up by one test would otherwise
        // carry on into the next.
        qunsetenv("TARNWICK_DIALOG_LOG");
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << "left over: " << w->metaObject()->className();
    }
};

// The part of a box code that picks the picture, in steps of 16, with the alert expected to sound
// for it.
struct IconCase {
    int code;
    QMessageBox::Icon icon;
    AlertKind alert;
};
// The part of a box code that picks the buttons; answers pairs each button with the number
// MessageBox must return when it is pressed.
struct ButtonCase {
    int code;
    QMessageBox::StandardButtons shown;
    std::vector<std::pair<QMessageBox::StandardButton, int>> answers;
};

TEST_F(QtDialogsTest, EachCodeShowsItsIconButtonsAndAlertAndEachButtonAnswers) {
    const IconCase icons[] = {
        {0, QMessageBox::NoIcon, AlertKind::Default},
        {16, QMessageBox::Critical, AlertKind::Error},
        {32, QMessageBox::Question, AlertKind::Question},
        {48, QMessageBox::Warning, AlertKind::Warning},
        {64, QMessageBox::Information, AlertKind::Information},
    };
    const ButtonCase buttons[] = {
        {0, QMessageBox::Ok, {{QMessageBox::Ok, 1}}},
        {1,
         QMessageBox::Ok | QMessageBox::Cancel,
         {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}}},
        {4, QMessageBox::Yes | QMessageBox::No, {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}}},
    };
    // Codes are sums: 48 + 4 = 52 is a warning with Yes and No, answering 6 or 7. Five icons times
    // five button answers make 25 boxes, each with a fresh sound device so that alerts do not add
    // up.
    for (const IconCase& icon : icons) {
        for (const ButtonCase& button : buttons) {
            for (const auto& [press, answer] : button.answers) {
                const int code = icon.code + button.code;
                SCOPED_TRACE(::testing::Message() << "code " << code << ", answer " << answer);
                RecordingSoundDevice sound;
                QtDialogs dialogs(&sound);
                std::vector<AlertKind> alertsWhileShown;
                // press is a structured binding, which C++17 lambdas cannot capture by reference,
                // so it is copied under its own name.
                WhenModalShows([&, press = press](QWidget* w) {
                    auto* shown = qobject_cast<QMessageBox*>(w);
                    ASSERT_NE(shown, nullptr);
                    EXPECT_EQ(shown->icon(), icon.icon);
                    EXPECT_EQ(shown->standardButtons(), button.shown);
                    // Copied while the box is still up, to show that the alert sounds on opening.
                    // The check after the answer then shows that no second alert followed.
                    alertsWhileShown = sound.alerts;
                    // A failed ASSERT leaves only this lambda, not the test; the box then stays
                    // open until the timer in WhenModalShows closes it.
                    ASSERT_NE(shown->button(press), nullptr);
                    shown->button(press)->click();
                });
                EXPECT_EQ(dialogs.MessageBox("Text", code, "Tarnwick"), answer);

                const std::vector<AlertKind> expected = {icon.alert};
                EXPECT_EQ(alertsWhileShown, expected);
                EXPECT_EQ(sound.alerts, expected);
            }
        }
    }
}

TEST_F(QtDialogsTest, TextIsPlainWithItsLineFeedsAndEnterTakesTheFirstButton) {
    const std::string text = "First line\nSecond <b>line</b> & \"more\"";
    QtDialogs dialogs;
    // 17 is 16 + 1, whose first button is OK (1); 36 is 32 + 4, whose first button is Yes (6).
    for (const auto& [code, firstAnswer] : {std::pair{0, 1}, {17, 1}, {36, 6}}) {
        SCOPED_TRACE(code);
        WhenModalShows([&](QWidget* w) {
            auto* shown = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->windowTitle(), QStringLiteral("Some Title"));
            EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
            auto* label = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // As rich text the label would swallow the <b> tags instead of showing them as typed.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_EQ(label->text(), QString::fromStdString(text));
            // The key goes to the box and not to a button, so the box's default button decides the
            // answer.
            QTest::keyClick(shown, Qt::Key_Return);
        });
        EXPECT_EQ(dialogs.MessageBox(text, code, "Some Title"), firstAnswer);
    }
}

// Where a box takes the style's own pictures it builds them with no image plugin to be found.
// Everything the program shows later needs the plugins back, also when a second box opened
// (from a timer) while the first was still coming up.
TEST_F(QtDialogsTest, ImagePluginsAreBackAfterABoxAndABoxOpenedAsItCameUp) {
    const QString theme = QIcon::themeName();
    // hicolor is the bare fallback theme, so the box is unlikely to find theme pictures and has to
    // turn to the style's own.
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QStringList paths = QCoreApplication::libraryPaths();
    // With an empty list the comparison at the end would hold even if the paths had been cleared
    // and never put back.
    ASSERT_FALSE(paths.isEmpty());
    QtDialogs dialogs;
    int inner = 0;
    // The zero timer fires on the first turn of the event loop, which comes while the call for the
    // first box is running. The second box therefore opens and is answered inside that call.
    QTimer::singleShot(0, [&] {
        WhenModalShows(
            [](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click(); });
        inner = dialogs.MessageBox("Second", 48, "Tarnwick");
        // Armed only after the second box has returned, so that the active modal window it finds
        // is the first box.
        WhenModalShows(
            [](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click(); });
    });
    EXPECT_EQ(dialogs.MessageBox("First", 64, "Tarnwick"), 1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(QCoreApplication::libraryPaths(), paths);
    QIcon::setThemeName(theme);
}

// A word wider than the box (a long web address, a text typed without spaces) must neither
// run off the box's edge nor lose a letter.
TEST_F(QtDialogsTest, AWordWiderThanTheBoxIsBrokenOntoLinesItFits) {
    const std::string text = "Note:\n" + std::string(200, 'w') + "\n\nIt is currently 10:00 AM ";
    QtDialogs dialogs;
    WhenModalShows([&](QWidget* w) {
        auto* shown = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(shown, nullptr);
        auto* label = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        const QString seen = label->text();
        // Line feeds may be added but nothing else may change, so both texts must be equal once
        // their line feeds are removed.
        EXPECT_EQ(QString(seen).remove(QLatin1Char('\n')),
                  QString::fromStdString(text).remove(QLatin1Char('\n')));
        // Lines that already fit keep their breaks, the blank line and even the trailing space.
        EXPECT_TRUE(seen.endsWith(QStringLiteral("\n\nIt is currently 10:00 AM ")));
        for (const QString& line : seen.split(QLatin1Char('\n'))) {
            // Measured in the label's own font, because a count of characters says nothing about
            // width.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width())
                << "runs off the box: " << line.toStdString();
        }
        shown->button(QMessageBox::Ok)->click();
    });
    dialogs.MessageBox(text, 1, "Tarnwick");
}

TEST_F(QtDialogsTest, ABoxNeverGrowsPastTheScreenAndTheLogKeepsTheWholeText) {
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("dialogs.log"));
    // Set before the boxes are shown; the fixture's TearDown removes it again.
    qputenv("TARNWICK_DIALOG_LOG", logPath.toLocal8Bit());
    const std::string last = "It is currently 10:00 AM on Friday ";
    // One text is a single unbreakable word, the other has many places to wrap: 18715 times "a
    // word " gives 131005 characters. Both end in the same last line, which must survive the
    // shortening.
    const std::vector<std::string> texts = {
        "\n     " + std::string(131000, 'x') + "\n\nAny time\n" + last,
        "\n     " +
            [] {
                std::string words;
                while (words.size() < 131000) words += "a word ";
                return words;
            }() +
            "\n\n" + last,
    };
    for (const std::string& text : texts) {
        QtDialogs dialogs;
        WhenModalShows([&](QWidget* w) {
            auto* shown = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(shown, nullptr);
            const QRect screen = shown->screen()->availableGeometry();
            EXPECT_LE(shown->frameGeometry().height(), screen.height());
            // A point just inside the button's corner must lie on the screen, or a user could not
            // reach the button to answer.
            EXPECT_TRUE(screen.contains(shown->button(QMessageBox::Ok)->mapToGlobal(QPoint(1, 1))));
            const QString seen =
                shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            // The ellipsis shows that text was left out, and the next check that the cut came
            // before the last line.
            EXPECT_TRUE(seen.contains(QStringLiteral("\u2026")));
            EXPECT_TRUE(seen.endsWith(QString::fromStdString(last)));
            shown->button(QMessageBox::Ok)->click();
        });
        dialogs.MessageBox(text, 64 + 1, "Tarnwick");
    }
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    // The log must hold the unbroken run of 131000 letters, although the box showed a shortened
    // text.
    EXPECT_TRUE(logged.contains(QString::fromStdString(std::string(131000, 'x'))));
}

TEST_F(QtDialogsTest, EscapeAndCloseBoxAnswerOnlyWhereTheBoxHasAWayOut) {
    struct Case {
        int code;
        bool byEscape;              // else by the window's close box
        std::optional<int> answer;  // none: the box stays until a button is pressed
    };
    // 64 has only OK, so both ways out give 1. 33 is 32 + 1 and leaves as Cancel, 2. 36 is 32 + 4,
    // Yes or No, where neither way out may choose for the user.
    const Case cases[] = {
        {64, true, 1},  {64, false, 1}, {33, true, 2},
        {33, false, 2}, {36, true, {}}, {36, false, {}},
    };
    QtDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << (c.byEscape ? " Escape" : " close"));
        WhenModalShows([&](QWidget* w) {
            auto* shown = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(shown, nullptr);
            if (!c.answer) {
                EXPECT_FALSE(shown->windowFlags() & Qt::WindowCloseButtonHint);
            }
            if (c.byEscape)
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                shown->close();
            if (c.answer) return;
            // Gives a pending close the chance to take effect, so that the visibility check does
            // not pass merely because it came too early.
            QCoreApplication::processEvents();
            EXPECT_TRUE(shown->isVisible());
            shown->button(QMessageBox::No)->click();
        });
        // Where no way out exists the box was ended with No, hence the 7.
        EXPECT_EQ(dialogs.MessageBox("Sure?", c.code, "Tarnwick"), c.answer.value_or(7));
    }
}

TEST_F(QtDialogsTest, InputBoxShowsPromptOnAnEmptyFieldAndReturnsWhatWasTyped) {
    const std::string prompt = "Who are you?\nType your <name>";
    QtDialogs dialogs;
    WhenModalShows([&](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->windowTitle(), QStringLiteral("Login"));
        EXPECT_EQ(input->windowModality(), Qt::ApplicationModal);
        auto* label = input->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromStdString(prompt));
        // The prompt contains <name>, which would vanish if the label read it as markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        auto* field = input->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->text().isEmpty());
        QTest::keyClicks(field, QStringLiteral("Jane Doe"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.InputBox(prompt, "Login"), "Jane Doe");
}

TEST_F(QtDialogsTest, InputBoxCancelledGivesEmptyText) {
    QtDialogs dialogs;
    // Text is typed first in both rounds, so an empty result shows that cancelling discards it and
    // not merely that the field was empty.
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        WhenModalShows([&](QWidget* w) {
            auto* field = w->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, QStringLiteral("typed anyway"));
            if (byEscape) {
                QTest::keyClick(field, Qt::Key_Escape);
            } else {
                auto* buttons = w->findChild<QDialogButtonBox*>();
                ASSERT_NE(buttons, nullptr);
                buttons->button(QDialogButtonBox::Cancel)->click();
            }
        });
        EXPECT_EQ(dialogs.InputBox("Name?", "Login"), "");
    }
}

TEST_F(QtDialogsTest, LogTellsEachBoxAsItShowsAndItsAnswer) {
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("dialogs.log"));
    qputenv("TARNWICK_DIALOG_LOG", logPath.toLocal8Bit());
    // Reads the file anew on each call, so a call made while a box is up sees just what has been
    // written by then. A log that does not exist yet gives an empty list.
    auto logLines = [&] {
        QFile log(logPath);
        if (!log.open(QIODevice::ReadOnly)) return QStringList();
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };

    QtDialogs dialogs;
    QStringList whileShown;
    WhenModalShows([&](QWidget* w) {
        // Taken before the button is pressed: the BOX line must be there already, with no ANSWER
        // line after it.
        whileShown = logLines();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
    });
    // The line feed must be logged as a backslash and an n, which keeps each entry on one line.
    // The %1 and %2 must come through unchanged, where chained QString::arg calls could have
    // replaced them.
    dialogs.MessageBox("Are you sure you want to delete message 3?\nReally 100%1?", 36,
                       "Tarnwick %2");
    EXPECT_EQ(
        whileShown,
        QStringList{
            "BOX\tTarnwick %2\t36\tAre you sure you want to delete message 3?\\nReally 100%1?"});

    WhenModalShows([&](QWidget* w) {
        whileShown = logLines();
        auto* field = w->findChild<QLineEdit*>();
        QTest::keyClicks(field, QStringLiteral("SMITH"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    dialogs.InputBox("Enter your name\nplease", "Login");
    // The first box left two lines, BOX and ANSWER, so the input box's entry is at index 2.
    // value() gives an empty string if the line is missing, so the check fails without reading
    // past the end.
    EXPECT_EQ(whileShown.value(2), QStringLiteral("INPUT\tLogin\tEnter your name\\nplease"));

    EXPECT_EQ(
        logLines(),
        (QStringList{
            "BOX\tTarnwick %2\t36\tAre you sure you want to delete message 3?\\nReally 100%1?",
            "ANSWER\t7", "INPUT\tLogin\tEnter your name\\nplease", "TYPED\tSMITH"}));
}

}  // namespace
}  // namespace tarnwick::testing
