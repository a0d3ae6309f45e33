#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "about_window.h"
#include "catalogue.h"
#include "settings.h"
#include "suite_icon.h"
#include "test_doubles.h"

namespace tarnwick {
namespace {

// Clicks the widget the test names, once the modal window is up, as a user would.
TEST(AboutWindow, ClosesOnAClickOnItselfThePanelOrAnyLabel) {
    struct Case {
        const char* where;
        std::function<QWidget*(About&)> target;
    };
    const Case cases[] = {
        {"the bare window", [](About& box) -> QWidget* { return &box; }},
        {"the panel", [](About& box) -> QWidget* { return box.Picture; }},
        {"the title", [](About& box) -> QWidget* { return box.Label1[0]; }},
        {"the tagline", [](About& box) -> QWidget* { return box.Label1[2]; }},
        {"the contact line", [](About& box) -> QWidget* { return box.Label1[1]; }},
        {"the rights notice", [](About& box) -> QWidget* { return box.Label1[6]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        About box;
        bool clicked = false;
        QTimer::singleShot(0, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), &box);
            QWidget* target = c.target(box);
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
            clicked = true;
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &box, &QDialog::reject);
        watchdog.start(5000);
        EXPECT_EQ(box.exec(), QDialog::Accepted);
        EXPECT_TRUE(clicked);
        EXPECT_FALSE(box.isVisible());
    }
}

TEST(AboutWindow, SitsCentredAcrossAndAQuarterOfItsHeightAboveTheMiddle) {
    About box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QRect outer = box.frameGeometry();
    EXPECT_EQ(outer.size(), QSize(318, 223));
    const QRect screen = box.screen()->geometry();
    EXPECT_EQ(outer.left(), (screen.width() - 318) / 2);
    EXPECT_EQ(outer.top(), (screen.height() - 223 * 3 / 2) / 2);
    // Everything the user reads is inside the window and on the panel.
    for (QLabel* label : box.Label1) {
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()))
            << label->text().toStdString();
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    }
    EXPECT_TRUE(box.rect().contains(box.Picture->geometry()));
    box.close();
}

// Window managers frame the window differently, and the frame is in the screen's pixels, so
// at scale 2 the same frame takes half as many of the window's. Whatever the caption, the
// panel and every line on it stay whole inside the window, with the margin of the panel's
// left side below it and on its right.
TEST(AboutWindow, ThePanelKeepsItsMarginUnderAnyFrameAtAnyScale) {
    About box;
    struct Case {
        const char* frame;
        QSize margins;  // the frame's total width and height, in the window's pixels
        QSize inner;
    };
    const Case cases[] = {
        {"none", {0, 0}, {318, 223}},
        {"a thin frame with a small caption", {6, 20}, {313, 217}},
        {"icewm's at scale 1", {10, 29}, {313, 217}},
        {"icewm's at scale 2", {5, 15}, {313, 217}},
        {"a tall caption", {2, 40}, {316, 217}},
    };
    const QRect panel = box.Picture->geometry();
    EXPECT_EQ(panel.left(), 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const QSize inner = About::InnerSize(c.margins);
        EXPECT_EQ(inner, c.inner);
        const QRect area(QPoint(), inner);
        EXPECT_GE(inner.height() - 1 - panel.bottom(), panel.left());
        EXPECT_GE(inner.width() - 1 - panel.right(), panel.left());
        for (QLabel* label : box.Label1) {
            const QRect onWindow(label->mapTo(&box, QPoint()), label->size());
            EXPECT_TRUE(area.contains(onWindow)) << label->text().toStdString();
        }
    }
}

// The editor sets no icon of its own; the window carries the suite's from either program.
TEST(AboutWindow, CarriesTheSuitesIcon) {
    ASSERT_TRUE(QApplication::windowIcon().isNull() ||
                QApplication::windowIcon().pixmap(32).toImage() != tray::DrawSuiteIcon(32));
    About box;
    const QImage shown =
        box.windowIcon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(shown, tray::DrawSuiteIcon(32));
}

class AboutCommand : public ::testing::Test {
  protected:
    std::string AnimatedBox() const { return files.currentDirectory + "/Structure/Skelder.016"; }

    AboutBoxShown Open() { return OpenAboutBox(settings, files, launcher, dialogs, nullptr); }

    testing::MemorySettings settings;
    testing::FakeFileSystem files;
    testing::RecordingLauncher launcher;
    testing::ScriptedDialogs dialogs;
};

TEST_F(AboutCommand, StartsTheAnimatedBoxMaximisedByDefault) {
    files.files.insert(AnimatedBox());
    for (const char* mode : {"", "True"}) {
        SCOPED_TRACE(mode);
        launcher.started.clear();
        if (*mode) WriteText(settings, keys::AboutMode, mode);
        EXPECT_EQ(Open(), AboutBoxShown::Animated);
        ASSERT_EQ(launcher.started.size(), 1u);
        EXPECT_EQ(launcher.started[0].program, AnimatedBox());
        EXPECT_TRUE(launcher.started[0].arguments.empty());
        EXPECT_EQ(launcher.started[0].style, WindowStyle::Maximized);
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

// A missing box is message 25; one that is there but will not start says so, as every other
// launcher of the suite does, rather than call its files missing.
TEST_F(AboutCommand, AMissingOrBrokenAnimatedBoxSaysWhichItIs) {
    const CatalogueEntry missing = CatalogueMessage(25);
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "present but will not start" : "missing");
        dialogs.boxes.clear();
        launcher.started.clear();
        if (present) files.files.insert(AnimatedBox());
        launcher.succeed = false;
        EXPECT_EQ(Open(), present ? AboutBoxShown::NotStarted : AboutBoxShown::Missing);
        EXPECT_EQ(launcher.started.size(), present ? 1u : 0u);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text,
                  present ? AnimatedBox() + " could not be started." : missing.text);
        EXPECT_EQ(dialogs.boxes[0].code, present ? box::Exclamation | box::Ok : missing.code);
        EXPECT_EQ(dialogs.boxes[0].title, "Tarnwick");
    }
}

TEST_F(AboutCommand, AboutModeFalseShowsThePlainWindowModal) {
    files.files.insert(AnimatedBox());
    WriteBool(settings, keys::AboutMode, false);
    bool sawPlainWindow = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<About*>(QApplication::activeModalWidget());
        sawPlainWindow = box != nullptr;
        if (box) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    });
    EXPECT_EQ(Open(), AboutBoxShown::Plain);
    EXPECT_TRUE(sawPlainWindow);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace tarnwick
