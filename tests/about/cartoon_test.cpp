#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cartoon.h"
#include "mm_player.h"
#include "test_doubles.h"

namespace tarnwick::skelder {
namespace {

// Waves and media commands in the one order they reached the device.
class HeardSounds : public testing::RecordingSoundDevice {
  public:
    void PlaySound(const std::string& file, int flags) override {
        heard.push_back(file + " " + std::to_string(flags));
        RecordingSoundDevice::PlaySound(file, flags);
    }
    int SendCommand(const std::string& command, std::string& returnBuffer) override {
        heard.push_back(command);
        return RecordingSoundDevice::SendCommand(command, returnBuffer);
    }
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
    std::vector<std::string> heard;
};

class CartoonTest : public ::testing::Test {
  protected:
    CartoonTest() { cartoon.Start(); }

    // Ticks the act's timer until the act switches it off; the number of ticks it took.
    int RunAct(int timer) {
        int ticks = 0;
        while (cartoon.Timer(timer).enabled) {
            cartoon.Tick(timer);
            if (++ticks > 100000) ADD_FAILURE() << "act " << timer << " never ends";
            if (ticks > 100000) break;
        }
        return ticks;
    }

    // Ticks the first act until the condition holds; the number of ticks it took.
    template <typename Condition>
    int TickUntil(int timer, Condition condition) {
        int ticks = 0;
        while (!condition() && ticks < 100000) {
            cartoon.Tick(timer);
            ++ticks;
        }
        return ticks;
    }

    HeardSounds device;
    testing::ScriptedDialogs dialogs;
    MMPlayerCls player{device, dialogs};
    Cartoon cartoon{player};
};

TEST_F(CartoonTest, FirstActPushesTheLogoInThreePixelsATickForAHundredTicks) {
    device.Take();
    for (int tick = 1; tick <= 100; ++tick) {
        ASSERT_EQ(cartoon.Scene1, 0) << "tick " << tick;
        EXPECT_TRUE(device.heard.empty()) << "tick " << tick;
        cartoon.Tick(1);
        EXPECT_DOUBLE_EQ(cartoon.Tarnwick.left, 312 - 3 * tick);
        EXPECT_DOUBLE_EQ(cartoon.BoxA.left, 424 - 3 * tick);
    }
    EXPECT_EQ(cartoon.Tarnwick.left, 12);
    EXPECT_EQ(cartoon.Scene1, 1);
    EXPECT_EQ(cartoon.Timer1.interval, 30);
    EXPECT_EQ(device.Take(), std::vector<std::string>{"skelder.004 1"});
}

TEST_F(CartoonTest, FirstActFrameArraysRunInTheirOrder) {
    // Every second tick the pusher shows his next frame, 0..3 and round again.
    std::vector<int> pushing;
    for (int tick = 1; tick <= 12; ++tick) {
        cartoon.Tick(1);
        if (tick % 2 == 0) pushing.push_back(cartoon.BoxA.picture.frame);
        EXPECT_EQ(cartoon.BoxA.picture.art, tick < 2 ? Art::Empty : Art::Image1);
    }
    EXPECT_EQ(pushing, (std::vector<int>{0, 1, 2, 3, 0, 1}));

    TickUntil(1, [&] { return cartoon.Scene1 == 1; });
    std::vector<int> turning;
    TickUntil(1, [&] {
        if (cartoon.BoxA.picture.art == Art::Image2 &&
            (turning.empty() || turning.back() != cartoon.BoxA.picture.frame))
            turning.push_back(cartoon.BoxA.picture.frame);
        return cartoon.Scene1 != 1;
    });
    EXPECT_EQ(turning, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(cartoon.version.visible);

    // The version number drops onto the figure in one tick and squashes it.
    cartoon.Tick(1);
    EXPECT_EQ(cartoon.version.top, 130);
    EXPECT_EQ(cartoon.BoxA.picture, (Picture{Art::Pulp, 0}));
    EXPECT_EQ(cartoon.Scene1, 3);
}

TEST_F(CartoonTest, FirstActBlastThrowsTheWalkerFrom44PastTheMarkIn24Ticks) {
    TickUntil(1, [&] { return cartoon.Scene1 == 7; });
    EXPECT_EQ(cartoon.BoxB.left, 44);
    EXPECT_FALSE(cartoon.BoxA.visible);
    EXPECT_TRUE(cartoon.Dynamic.visible);
    EXPECT_EQ(cartoon.Timer1.interval, 1);

    const int ticks = RunAct(1);
    EXPECT_EQ(ticks, 24);
    EXPECT_GT(cartoon.BoxB.left, 235);
    EXPECT_EQ(cartoon.BoxB.picture.art, Art::Pulp);
    // The tagline was uncovered while the figure flew past its left end.
    EXPECT_EQ(cartoon.Dynamic.width, 5 + 8 * 21);
}

// The first act on a 60 Hz screen: when each tick comes, each waiting its delay from the one
// before, and what it drew.
TEST_F(CartoonTest, EveryStepOfTheFirstActStaysOnTheScreenForAFrameAtLeast) {
    const double frame = 1000.0 / 60;
    struct Drawn {
        double at;
        int scene;
        bool boxAMoved;
    };
    std::vector<Drawn> ticks;
    double now = 0;
    while (cartoon.Timer1.enabled && ticks.size() < 100000) {
        now += TickDelay(cartoon.Timer1.interval, frame);
        const int scene = cartoon.Scene1;
        const double top = cartoon.BoxA.top;
        cartoon.Tick(1);
        ticks.push_back({now, scene, cartoon.BoxA.top != top});
    }
    ASSERT_TRUE(!cartoon.Timer1.enabled);
    for (std::size_t i = 1; i < ticks.size(); ++i)
        ASSERT_GE(ticks[i].at - ticks[i - 1].at, frame - 1e-9) << "tick " << i;

    const auto span = [&](auto inScene) {
        double first = -1, last = -1;
        int count = 0;
        for (const Drawn& t : ticks)
            if (inScene(t)) {
                if (first < 0) first = t.at;
                last = t.at;
                ++count;
            }
        return std::pair{count, last - first};
    };
    // The squashed figure drops out of sight in sixteen steps of 6 pixels, one a frame.
    const auto [drops, dropTime] = span([](const Drawn& t) { return t.scene == 5 && t.boxAMoved; });
    EXPECT_EQ(drops, 16);
    EXPECT_NEAR(dropTime, 15 * frame, 1e-6);
    // The figure thrown by the blast: 24 steps, not three screen refreshes.
    const auto [blasts, blastTime] = span([](const Drawn& t) { return t.scene == 7; });
    EXPECT_EQ(blasts, 24);
    EXPECT_NEAR(blastTime, 23 * frame, 1e-6);
    // Slower scenes keep their pace: the logo is pushed in at one step every 30 ms.
    const auto [pushes, pushTime] = span([](const Drawn& t) { return t.scene == 0; });
    EXPECT_EQ(pushes, 100);
    EXPECT_NEAR(pushTime, 99 * 30, 1e-6);
    EXPECT_EQ(TickDelay(2500, frame), 2500);
}

TEST_F(CartoonTest, SecondActExplodesOutAndBackAndTheBurningPilotFalls) {
    RunAct(1);
    // The frame on show after each tick of the explosion: out to the largest, one tick of
    // turning back that shows nothing new, and in again until it is gone.
    std::vector<int> explosion;
    while (cartoon.Timer2.enabled) {
        const bool exploding = cartoon.Scene2 >= 5;
        cartoon.Tick(2);
        if (exploding && cartoon.BoxB.visible) {
            EXPECT_EQ(cartoon.BoxB.picture.art, Art::Image7);
            explosion.push_back(cartoon.BoxB.picture.frame);
        }
    }
    EXPECT_EQ(explosion, (std::vector<int>{0, 1, 2, 3, 3, 3, 2, 1, 0}));
    EXPECT_FALSE(cartoon.BoxB.visible);
    EXPECT_EQ(cartoon.BoxA.top, 152);
    EXPECT_EQ(cartoon.BoxA.picture.art, Art::Pulp);
    EXPECT_FALSE(cartoon.ID4.visible);
    // The logo was lifted to the top by the saucer's beam.
    EXPECT_EQ(cartoon.Tarnwick.top, 25);
    EXPECT_EQ(cartoon.ID4Caption, "July 4th is the day we fight back.");
    EXPECT_EQ(cartoon.ID4Alignment, Alignment::Right);
}

TEST_F(CartoonTest, EachActHandsOnToTheNextAndTheLastEndsOnTheSign) {
    struct Hand {
        int act;
        bool first, second, third;
    };
    const Hand after[] = {
        {1, false, true, false},
        {2, false, false, true},
        {3, false, false, false},
    };
    EXPECT_TRUE(cartoon.Timer1.enabled);
    EXPECT_FALSE(cartoon.Timer2.enabled || cartoon.Timer3.enabled);
    for (const Hand& h : after) {
        SCOPED_TRACE(h.act);
        RunAct(h.act);
        EXPECT_EQ(cartoon.Timer1.enabled, h.first);
        EXPECT_EQ(cartoon.Timer2.enabled, h.second);
        EXPECT_EQ(cartoon.Timer3.enabled, h.third);
    }
    // The still picture: logo and version back in place, the tagline under them, the sign
    // hung up with its six lines, the hook gone and the ring emptied.
    EXPECT_EQ(cartoon.Scene3, 10);
    EXPECT_TRUE(cartoon.SignLabelsShown);
    EXPECT_TRUE(cartoon.Sign.visible);
    EXPECT_LE(cartoon.Sign.top, 80);
    EXPECT_GT(cartoon.Sign.top, 78);
    EXPECT_EQ(cartoon.Tarnwick.left, 12);
    EXPECT_EQ(cartoon.version.left, 128);
    EXPECT_EQ(cartoon.Dynamic.top, 49);
    EXPECT_LE(cartoon.Hook.top, -285);
    EXPECT_EQ(cartoon.Chain.picture.art, Art::Empty);
    EXPECT_FALSE(cartoon.Hand[1].visible || cartoon.Hand[2].visible || cartoon.BoxA.visible);
}

TEST_F(CartoonTest, EachSceneSoundsInOrderWithItsFlags) {
    using Sounds = std::vector<std::string>;
    EXPECT_EQ(device.Take(),
              (Sounds{"skelder.009 8", "skelder.004 8", "skelder.002 8", "skelder.001 8",
                      "skelder.008 8", "skelder.011 8", "skelder.007 8",
                      "open skelder.003 type sequencer alias mysound", "skelder.006 9"}));
    const Sounds acts[] = {
        {"skelder.004 1", "skelder.002 1", "skelder.001 1", "play mysound from 1", "skelder.014 9",
         "skelder.008 1"},
        {"skelder.007 1", "skelder.005 9", "skelder.007 1", "skelder.010 1", "skelder.002 1",
         "skelder.001 1"},
        {"skelder.009 9", "skelder.011 1", "skelder.009 9", "skelder.013 1", "skelder.009 9",
         "skelder.012 1"},
    };
    for (int act = 1; act <= 3; ++act) {
        SCOPED_TRACE(act);
        RunAct(act);
        EXPECT_EQ(device.Take(), acts[act - 1]);
    }
    cartoon.Stop();
    EXPECT_EQ(device.Take(), (Sounds{"stop mysound", "close mysound"}));
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Drawn step by step, a move holds back the rest of its tick, and the acts come out the same
// as when every move jumps to its end.
TEST_F(CartoonTest, MovesDrawnStepByStepHoldTheRestOfTheirTick) {
    HeardSounds jumpDevice;
    MMPlayerCls jumpPlayer{jumpDevice, dialogs};
    Cartoon jumped{jumpPlayer};
    jumped.Start();

    int heldTicks = 0;
    for (int act = 1; act <= 3; ++act) {
        while (cartoon.Timer(act).enabled) {
            cartoon.BeginTick(act);
            if (cartoon.MoveInProgress()) {
                ++heldTicks;
                const std::size_t soundsBefore = device.heard.size();
                const double step = cartoon.MoveStepLength();
                EXPECT_GT(step, 0);
                cartoon.StepMove(3);
                // Three steps in, the move is still going and nothing after it has sounded.
                if (cartoon.MoveInProgress()) {
                    EXPECT_EQ(device.heard.size(), soundsBefore);
                }
                // A new tick while a move is drawn is no tick at all.
                cartoon.BeginTick(act);
                while (cartoon.MoveInProgress()) cartoon.StepMove(7);
            }
            jumped.Tick(act);
            ASSERT_EQ(cartoon.Tarnwick.left, jumped.Tarnwick.left);
            ASSERT_EQ(cartoon.BoxA.top, jumped.BoxA.top);
            ASSERT_EQ(cartoon.BoxB.left, jumped.BoxB.left);
            ASSERT_EQ(cartoon.Hook.top, jumped.Hook.top);
            ASSERT_EQ(cartoon.Sign.top, jumped.Sign.top);
            ASSERT_EQ(cartoon.Hand[2].left, jumped.Hand[2].left);
            ASSERT_EQ(device.heard, jumpDevice.heard);
        }
    }
    EXPECT_FALSE(jumped.Timer3.enabled);
    // version drop, dog's flight, the flight into the saucer, the fall, and the third act's
    // arm, arm, logo, hook, lift, hook, return.
    EXPECT_EQ(heldTicks, 11);
}

}  // namespace
}  // namespace tarnwick::skelder
