/*
 * Runs the about box with real Qt clicks and timers against a recording sound device, then checks
 * both the window and the cartoon it shows. Each test gets a new set of objects: the sound double
 * feeds the player, the player feeds the cartoon, and the box draws that cartoon. Begin starts the
 * movement, so a test that wants a certain scene sets the cartoon's fields before calling it.
 * Progress is awaited by polling those fields with a timeout, which keeps the tests free of exact
 * frame times.
 */
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "cartoon.h"
#include "cartoon_window.h"
#include "mm_player.h"
#include "test_doubles.h"

namespace tarnwick::skelder {
namespace {

long Played(const testing::RecordingSoundDevice& device, const std::string& file) {
    return std::count_if(device.played.begin(), device.played.end(),
                         [&](const testing::PlayedSound& s) { return s.file == file; });
}

class CartoonWindow : public ::testing::Test {
  protected:
    // Order matters from here down: each object takes references or pointers to ones declared
    // above it, and members are destroyed in reverse, so the box goes first.
    testing::RecordingSoundDevice device;
    testing::ScriptedDialogs dialogs;
    MMPlayerCls player{device, dialogs};
    Cartoon cartoon{player};
    BackDrop backdrop;
    About about{cartoon, &backdrop};
};

TEST_F(CartoonWindow, OnlyAClickOnTheBackdropEndsTheBoxAndItsTune) {
    QSignalSpy ended(&about, &About::ended);
    backdrop.show();
    about.Begin();
    EXPECT_EQ(about.size(), QSize(300, 240));
    // Movement must be under way before the clicks; otherwise a box that never started would look
    // like one that ignored them.
    QTRY_VERIFY_WITH_TIMEOUT(cartoon.Tarnwick.left < 312, 2000);

    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(150, 120));
    QTest::mouseDClick(&about, Qt::LeftButton, {}, QPoint(150, 120));
    // Read after both clicks, so a further drop proves the animation outlived them.
    const double before = cartoon.Tarnwick.left;
    QTRY_VERIFY_WITH_TIMEOUT(cartoon.Tarnwick.left < before, 2000);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(about.isVisible());

    QTest::mouseClick(&backdrop, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(about.isVisible());
    // Guards the index below: with fewer than two commands, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(device.commands.size(), 2u);
    EXPECT_EQ(device.commands[device.commands.size() - 2], "stop mysound");
    EXPECT_EQ(device.commands.back(), "close mysound");
    // Nothing goes on behind the closed box.
    const double stopped = cartoon.Tarnwick.left;
    QTest::qWait(100);
    EXPECT_EQ(cartoon.Tarnwick.left, stopped);
}

// What the box shows first is drawn before it shows: the start picture, white with the ring.
TEST_F(CartoonWindow, TheFirstPictureIsDrawnBeforeTheBoxShows) {
    QImage atShow;
    struct ShowWatch : QObject {
        About* about = nullptr;
        QImage* seen = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            // The filter sees the event before the box handles it, and returning false lets it
            // carry on.
            if (event->type() == QEvent::Show) *seen = about->BackingImage();
            return false;
        }
    } watch;
    watch.about = &about;
    watch.seen = &atShow;
    about.installEventFilter(&watch);
    about.Begin();
    ASSERT_FALSE(atShow.isNull());
    const QImage picture = atShow.convertToFormat(QImage::Format_RGB32);
    const auto inked = [&](QRect area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += picture.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    };
    // The image is measured in device pixels: at a ratio of 2, the 300 by 200 area becomes 600 by
    // 400.
    const int ratio = static_cast<int>(atShow.devicePixelRatio());
    EXPECT_EQ(inked(QRect(0, 0, 300 * ratio, 200 * ratio)), 0);
    EXPECT_GT(inked(QRect(128 * ratio, 232 * ratio, 32 * ratio, 8 * ratio)), 0);
    about.close();
}

TEST_F(CartoonWindow, AMoveIsDrawnOverManyFramesAndTheTickEndsAfterIt) {
    // Just before the version number drops: the turning figure's last frame is due.
    cartoon.Scene1 = 1;
    cartoon.FrameIndex = 6;
    cartoon.TickCount = 1;
    about.Begin();
    // The start sounds play it once; the squash plays it again.
    const long squashes = Played(device, "skelder.001") + 1;
    // The squash sound is still one short of its target here, which shows that the fall has begun
    // but not landed.
    QTRY_VERIFY_WITH_TIMEOUT(cartoon.MoveInProgress(), 2000);
    EXPECT_EQ(cartoon.Scene1, 2);
    EXPECT_LT(cartoon.version.top, 130);
    EXPECT_LT(Played(device, "skelder.001"), squashes);

    QTest::qWait(200);
    // Part way down, drawn and still falling; the act waits for it.
    EXPECT_TRUE(cartoon.MoveInProgress());
    EXPECT_GT(cartoon.version.top, -20);
    EXPECT_EQ(cartoon.Scene1, 2);
    EXPECT_LT(Played(device, "skelder.001"), squashes);
    EXPECT_FALSE(about.BackingImage().isNull());

    QTRY_VERIFY_WITH_TIMEOUT(!cartoon.MoveInProgress(), 3000);
    EXPECT_EQ(cartoon.version.top, 130);
    EXPECT_EQ(Played(device, "skelder.001"), squashes);
    EXPECT_EQ(cartoon.BoxA.picture.art, Art::Pulp);
    QTRY_VERIFY_WITH_TIMEOUT(cartoon.Scene1 >= 3, 1000);
    about.close();
}

}  // namespace
}  // namespace tarnwick::skelder
