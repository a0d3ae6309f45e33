/*
 * Scripts the cartoon as a queue: a timer tick looks up the scene its act has reached, queues that
 * scene's parts as small functions and then runs them. Then queues a part that runs once,
 * MoveUntil one that repeats until its end condition holds, and RunSteps stops at an unfinished
 * move so that a window can draw it step by step. The parts change the pieces, the intervals and
 * the Scene counters, so a new scene begins with the act's next tick. Start must come first, as it
 * loads the tune and enables Timer1; the first act then hands over to Timer2, and the second to
 * Timer3.
 */
#include "cartoon.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace tarnwick::skelder {

namespace {

// Flags of the one-call wave service: 8 repeats, 9 repeats in the background.
constexpr int kRepeat = sound::Loop;
constexpr int kBackgroundRepeat = sound::Async | sound::Loop;

// The arms are long: they reach in from beyond the window's right edge.
constexpr double kArmWidth = 80;
constexpr double kArmHeight = 32;

Piece Placed(double left, double top, double width, double height, bool visible,
             Picture picture = {}) {
    return {left, top, width, height, visible, picture};
}

}  // namespace

// The buffer holds the eight characters before the number, up to seven digits and the terminator;
// snprintf would cut off anything longer. The acts use numbers 1 to 14.
std::string SoundFile(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "skelder.%03d", number);
    return name;
}

// At 60 pictures a second a frame lasts about 16.7 ms, so an interval of 1 becomes 16.7 while 30
// stays 30.
double TickDelay(int interval, double frameMilliseconds) {
    return std::max<double>(interval, frameMilliseconds);
}

// Most pieces start outside the 300 x 240 window and are moved in by their act: the logo at 312 is
// past the right edge, the sign at 256 is below the bottom, and the hook ends at -285 + 274 = -11,
// above the top. BoxA at 424 overlaps the logo's right end, 312 + 116 = 428, by four pixels and
// keeps doing so while both move. Hand[0] stays default so that the indices match the two arms.
// The player is held by reference and must outlive the cartoon.
Cartoon::Cartoon(MMPlayerCls& player)
    : Tarnwick(Placed(312, 128, 116, 22, true, {Art::Logo})),
      version(Placed(128, -20, 26, 14, false, {Art::Version})),
      Dynamic(Placed(64, 152, 5, 19, false)),
      BoxA(Placed(424, 128, 41, 41, true)),
      BoxB(Placed(320, 152, 41, 41, true)),
      Beam(Placed(130, 22, 30, 113, false)),
      Sign(Placed(16, 256, 265, 145, false)),
      Chain(Placed(128, 232, 32, 32, true, {Art::Chain})),
      Hook(Placed(136, -285, 15, 274, false, {Art::Hook})),
      ID4(Placed(0, 216, 297, 13, false)),
      Hand{{},
           Placed(512, 320, kArmWidth, kArmHeight, false, {Art::Hand1}),
           Placed(504, 352, kArmWidth, kArmHeight, false, {Art::Hand2})},
      ID4Caption("  On July 2nd, they arrive. . ."),
      player_(player) {}

void Cartoon::Start() {
    // Seven effects in a row, each cutting off the one before: only the last is left
    // sounding when the window opens.
    for (int number : {9, 4, 2, 1, 8, 11, 7}) player_.PlayWave(SoundFile(number), kRepeat);
    // The tune is only loaded here; scene 3 of the first act plays it.
    player_.LoadMIDI(SoundFile(3));
    player_.PlayWave(SoundFile(6), kBackgroundRepeat);
    Timer1.enabled = true;
}

void Cartoon::Stop() {
    // Dropping the queue matters when a move is half drawn: a later StepMove would otherwise
    // finish the tick, with its sounds and perhaps the start of another timer. Call this from
    // outside the queued parts, since RunSteps still needs the front entry after running it.
    steps_.clear();
    Timer1.enabled = Timer2.enabled = Timer3.enabled = false;
    player_.StopCloseMIDI();
}

ActTimer& Cartoon::Timer(int timer) {
    switch (timer) {
        case 1:
            return Timer1;
        case 2:
            return Timer2;
        case 3:
            return Timer3;
    }
    // Unlike BeginTick, which ignores an unknown number, this has no timer to return a reference
    // to.
    throw std::out_of_range("no such timer");
}

const ActTimer& Cartoon::Timer(int timer) const {
    // The cast only saves a second switch: the other overload changes nothing, and the result is
    // const again.
    return const_cast<Cartoon*>(this)->Timer(timer);
}

// If a move is still in progress, BeginTick does nothing and the loop finishes that earlier tick
// instead; the timer named here then gets no tick of its own. Whether the timer is enabled is not
// checked, that is up to the caller.
void Cartoon::Tick(int timer) {
    BeginTick(timer);
    while (MoveInProgress()) StepMove(1'000'000);
}

void Cartoon::BeginTick(int timer) {
    // A tick never starts while another is still being drawn.
    if (!steps_.empty()) return;
    // The act's function only fills the queue. Code it runs outside the lambdas sees the state
    // before the tick, code inside them the state left by the parts before.
    switch (timer) {
        case 1:
            Timer1_Timer();
            break;
        case 2:
            Timer2_Timer();
            break;
        case 3:
            Timer3_Timer();
            break;
        default:
            return;
    }
    RunSteps();
}

bool Cartoon::MoveInProgress() const {
    return !steps_.empty();
}

double Cartoon::MoveStepLength() const {
    return steps_.empty() ? 0 : steps_.front().length;
}

void Cartoon::StepMove(long steps) {
    // RunSteps returns only with an empty queue or with an unfinished move in front, so the entry
    // taken below has an end condition to call.
    if (steps_.empty()) return;
    Step& move = steps_.front();
    // The condition is tested before each step, so a large count cannot overshoot the end, and a
    // count of 0 moves nothing.
    for (long i = 0; i < steps && !move.done(); ++i) move.run();
    RunSteps();
}

void Cartoon::Then(std::function<void()> run) {
    // The empty end condition is what marks the part as one that runs once.
    steps_.push_back({std::move(run), {}, 0});
}

void Cartoon::MoveUntil(std::function<bool()> done, double length, std::function<void()> step) {
    steps_.push_back({std::move(step), std::move(done), length});
}

// Runs what follows in the tick until a move that still has steps to go.
void Cartoon::RunSteps() {
    while (!steps_.empty()) {
        // The reference stays in use until the pop, so a part may change pieces, scenes and timers
        // but must not remove entries from the queue.
        Step& next = steps_.front();
        if (next.done) {
            // A move whose condition already holds is skipped without a single step. The entry
            // stays in front while it is unfinished, and StepMove picks it up there.
            if (!next.done()) return;
        } else {
            next.run();
        }
        steps_.pop_front();
    }
}

// The first act: the figure pushes the logo in, turns round and is squashed by the
// version number; a second figure walks in and is blown away, uncovering the tagline.
void Cartoon::Timer1_Timer() {
    switch (Scene1) {
        case 0:
            Then([this] {
                Timer1.interval = 30;
                // The picture changes on every second tick, the position on every tick.
                if (++TickCount == 2) {
                    BoxA.Show(Art::Image1, FrameIndex);
                    if (++FrameIndex > 3) FrameIndex = 0;
                    TickCount = 0;
                }
                BoxA.MoveBy(-3, 0);
                Tarnwick.MoveBy(-3, 0);
                // The logo goes from 312 to 12 in steps of 3, which takes 100 ticks, or about
                // three seconds at 30 ms. BoxA has then reached 424 - 300 = 124, and the version
                // number at 128 will drop on it.
                if (Tarnwick.left <= 12) {
                    player_.PlayWave(SoundFile(4));
                    Scene1 = 1;
                    TickCount = FrameIndex = 0;
                }
            });
            break;
        case 1:
            Then([this] {
                if (++TickCount == 2) {
                    BoxA.Show(Art::Image2, FrameIndex);
                    ++FrameIndex;
                    TickCount = 0;
                }
                // Frames 0 to 6 are shown for two ticks each, so the index reaches 7 on the
                // fourteenth tick. Both counters go back to 0 because later scenes share them.
                if (FrameIndex == 7) {
                    player_.PlayWave(SoundFile(2));
                    version.visible = true;
                    Scene1 = 2;
                    TickCount = FrameIndex = 0;
                }
            });
            break;
        case 2:
            // From -20 to 130 this is 150 steps of one pixel, all within one tick.
            MoveUntil([this] { return version.top >= 130; }, 1, [this] { version.MoveBy(0, 1); });
            Then([this] {
                version.top = 130;
                player_.PlayWave(SoundFile(1));
                BoxA.Show(Art::Pulp);
                FrameIndex = 0;
                Scene1 = 3;
            });
            break;
        case 3:
            Then([this] {
                player_.PlayMIDI();
                // The interval set in a scene is the wait before the next one: the squashed figure
                // lies still for 2.5 seconds.
                Timer1.interval = 2500;
                Scene1 = 4;
            });
            break;
        case 4:
            Then([this] {
                player_.PlayWave(SoundFile(14), kBackgroundRepeat);
                Timer1.interval = 1;
                Scene1 = 5;
            });
            break;
        case 5:
            Then([this] {
                // BoxA drops from 128 by 6 a tick and passes 220 on the sixteenth tick, at 224.
                // Only then does the other branch start to walk BoxB in, at the slower interval.
                if (BoxA.top <= 220) {
                    BoxA.MoveBy(0, 6);
                    if (BoxA.top > 220) {
                        Timer1.interval = 15;
                        BoxA.visible = false;
                    }
                } else {
                    if (++TickCount == 3) {
                        BoxB.Show(Art::Image3, FrameIndex);
                        if (++FrameIndex > 3) FrameIndex = 0;
                        TickCount = 0;
                    }
                    BoxB.MoveBy(-2, 0);
                }
                // BoxB starts at 320 and moves by 2, so it stops at 44 after 138 ticks. This is
                // also tested while BoxA falls, but BoxB is still at 320 then.
                if (BoxB.left <= 45) Scene1 = 6;
            });
            break;
        case 6:
            Then([this] {
                player_.PlayWave(SoundFile(8));
                FrameIndex = TickCount = 0;
                Dynamic.visible = true;
                Timer1.interval = 1;
                Scene1 = 7;
            });
            break;
        case 7:
            Then([this] {
                // The first ten ticks run through the four frames; after that the picture depends
                // on the position alone, frame 2 up to 148 and frame 3 from 156 on.
                if (FlightTicks < 10) {
                    BoxB.Show(Art::Image4, FrameIndex);
                    if (++FrameIndex > 3) FrameIndex = 0;
                    ++FlightTicks;
                } else {
                    BoxB.Show(Art::Image4, BoxB.left >= 150 ? 3 : 2);
                }
                // The strip is uncovered behind the flying figure. BoxB starts at 44, so the first
                // three ticks leave the width alone and the next 21 add 8 each: 5 + 168 = 173. The
                // strip then ends at 64 + 173 = 237, beside BoxB at 236.
                if (BoxB.left > 64) Dynamic.width += 8;
                BoxB.MoveBy(8, 0);
                if (BoxB.left > 235) {
                    BoxB.Show(Art::Pulp);
                    // The acts do not overlap: as one timer goes on, the other goes off. BoxB
                    // stays at 236 as the remains that the second act starts from.
                    Timer2.enabled = true;
                    Timer1.enabled = false;
                }
            });
            break;
    }
}

// The second act: a dog sniffs at the remains and flees, a saucer lifts the logo away, the
// dog flies into the saucer, and the burning pilot falls.
void Cartoon::Timer2_Timer() {
    switch (Scene2) {
        case 0:
            Then([this] {
                // The flag marks the scene's first tick, which does the setup. It is cleared when
                // the scene ends because scene 2 uses the same flag.
                if (!SceneStarted2) {
                    Timer2.interval = 30;
                    BoxA.MoveTo(350, 145);
                    BoxA.visible = true;
                    SceneStarted2 = -1;
                }
                if (++TickCount2 == 2) {
                    BoxA.Show(Art::Image5, FrameIndex2);
                    if (++FrameIndex2 == 3) FrameIndex2 = 0;
                    TickCount2 = 0;
                }
                BoxA.MoveBy(-1, 0);
                // With BoxB at 236 the dog stops at 220, after 130 ticks from 350.
                if (BoxA.left <= BoxB.left - 16) {
                    BoxA.Show(Art::Image5, 4);
                    FrameIndex2 = TickCount2 = 0;
                    Timer2.interval = 2000;
                    SceneStarted2 = 0;
                    Scene2 = 1;
                }
            });
            break;
        case 1:
            Then([this] {
                player_.PlayWave(SoundFile(7));
                BoxA.Show(Art::Image5, 5);
            });
            // The step length is 2 because BoxB sinks by 2 while BoxA moves by 1. BoxB is hidden
            // once it reaches 220; BoxA needs 176 steps from 145 to -31.
            MoveUntil([this] { return BoxA.top < -30; }, 2,
                      [this] {
                          if (BoxB.top < 220)
                              BoxB.MoveBy(0, 2);
                          else
                              BoxB.visible = false;
                          BoxA.MoveBy(-1, -1);
                      });
            Then([this] {
                Timer2.interval = 1000;
                Scene2 = 2;
            });
            break;
        case 2:
            Then([this] {
                if (!SceneStarted2) {
                    Timer2.interval = 50;
                    ID4.visible = true;
                    player_.PlayWave(SoundFile(5), kBackgroundRepeat);
                    BoxB.Show(Art::Image6, 0);
                    BoxB.MoveTo(128, -50);
                    BoxB.visible = true;
                    SceneStarted2 = -1;
                }
                BoxB.MoveBy(0, 1);
                // From -50 this takes 50 ticks of 50 ms. BoxB now serves as the saucer, and the
                // beam is shown once it has arrived at the top edge.
                if (BoxB.top >= 0) {
                    Beam.Show(Art::Image6, 1);
                    Beam.visible = true;
                    FrameIndex2 = 1;
                    Timer2.interval = 10;
                    SceneStarted2 = 0;
                    Scene2 = 3;
                }
            });
            break;
        case 3:
            Then([this] {
                ID4Caption = "On July 3rd, they attack. . .";
                ID4Alignment = Alignment::Centre;
                // The beam shortens at the pace of the rising pieces, so its lower end keeps to
                // the logo. The logo needs 103 ticks from 128 to 25, which takes the height from
                // 113 to 10; the strip ends at 49, the place the third act brings it back to.
                if (Beam.height > 2) Beam.height -= 1;
                for (Piece* piece : {&version, &Dynamic, &Tarnwick}) piece->MoveBy(0, -1);
                Beam.Show(Art::Image6, FrameIndex2);
                // Only frames 1 to 3 are used, since frame 0 of Image6 is the saucer.
                if (++FrameIndex2 == 4) FrameIndex2 = 1;
                if (Tarnwick.top <= 25) {
                    Beam.visible = false;
                    Scene2 = 4;
                }
            });
            break;
        case 4:
            Then([this] {
                ID4Caption = "July 4th is the day we fight back.";
                ID4Alignment = Alignment::Right;
                player_.PlayWave(SoundFile(7));
                BoxA.MoveTo(-20, -20);
                BoxA.Show(Art::Image5, 6);
                BoxA.visible = true;
            });
            // Two moves in a row: 20 diagonal steps bring BoxA in from the corner, then it chases
            // BoxB along the top. It gains one pixel a step, so the gap from 0 to 128 - 16 closes
            // after 112 steps, with BoxA at 224 and BoxB at 240.
            MoveUntil([this] { return BoxA.top >= 0; }, 1, [this] { BoxA.MoveBy(1, 1); });
            MoveUntil([this] { return BoxA.left >= BoxB.left - 16; }, 2,
                      [this] {
                          BoxA.MoveBy(2, 0);
                          BoxB.MoveBy(1, 0);
                      });
            Then([this] {
                player_.PlayWave(SoundFile(10));
                BoxA.visible = false;
                // The falling figure uses BoxA, so it is put where the explosion is while still
                // hidden.
                BoxA.left = BoxB.left;
                Timer2.interval = 100;
                FrameIndex2 = 0;
                Scene2 = 5;
            });
            break;
        case 5:
            Then([this] {
                // Four ticks show frames 0 to 3; the fifth shows nothing new and only changes the
                // scene, leaving the index at 4 for scene 6 to recognise.
                if (FrameIndex2 == 4) {
                    Scene2 = 6;
                    return;
                }
                BoxB.Show(Art::Image7, FrameIndex2);
                ++FrameIndex2;
            });
            break;
        case 6:
            // This runs while the tick is being built, because the index decides which parts are
            // queued. It counts 3, 2, 1, 0 over four ticks, and at -1 the fall is queued instead.
            // The index therefore has to be signed.
            if (FrameIndex2 == 4) FrameIndex2 = 3;
            if (FrameIndex2 >= 0) {
                Then([this] {
                    BoxB.Show(Art::Image7, FrameIndex2);
                    --FrameIndex2;
                });
                break;
            }
            Then([this] {
                BoxB.visible = false;
                BoxA.Show(Art::Image5, 7);
                BoxA.visible = true;
                player_.PlayWave(SoundFile(2));
            });
            MoveUntil([this] { return BoxA.top >= 152; }, 1, [this] { BoxA.MoveBy(0, 1); });
            Then([this] {
                player_.PlayWave(SoundFile(1));
                BoxA.Show(Art::Pulp);
                ID4.visible = false;
                // Timer3 still has its initial interval of 2000, so the third act starts after a
                // pause of two seconds.
                Timer3.enabled = true;
                Timer2.enabled = false;
            });
            break;
    }
}

// The third act: an arm takes the remains away, the logo leaves, a hook lowers onto the
// ring and lifts the credits sign into view, and the logo comes back above it.
void Cartoon::Timer3_Timer() {
    switch (Scene3) {
        case 0:
            Then([this] {
                if (!SceneStarted3) {
                    Timer3.interval = 1;
                    Hand[1].MoveTo(300, 152);
                    Hand[1].visible = true;
                    SceneStarted3 = -1;
                }
            });
            // 280 quarter-pixel steps take the arm from 300 to 230. A quarter is exact in binary,
            // so the position does not drift.
            MoveUntil([this] { return Hand[1].left <= 230; }, 0.25,
                      [this] { Hand[1].MoveBy(-0.25, 0); });
            Then([this] {
                SceneStarted3 = 0;
                Scene3 = 1;
            });
            break;
        case 1:
            Then([this] {
                // The second arm takes over at the first one's position, and BoxA is hidden
                // because the new picture contains the remains.
                Hand[2].MoveTo(Hand[1].left, 152);
                Hand[1].visible = false;
                BoxA.visible = false;
                Hand[2].visible = true;
                Timer3.interval = 1000;
                Scene3 = 2;
            });
            break;
        case 2:
            Then([this] { Timer3.interval = 1; });
            MoveUntil([this] { return Hand[2].left >= 300; }, 0.25,
                      [this] { Hand[2].MoveBy(0.25, 0); });
            Then([this] {
                Hand[2].visible = false;
                Timer3.interval = 1500;
                Scene3 = 3;
            });
            break;
        case 3:
            // The logo goes along until the version number, which is to its right, is out too.
            // That takes 78 steps and leaves the logo at -144; scene 10 moves both back by the
            // same number of steps.
            MoveUntil([this] { return version.right() <= -1; }, 2,
                      [this] {
                          Tarnwick.MoveBy(-2, 0);
                          version.MoveBy(-2, 0);
                      });
            MoveUntil([this] { return Dynamic.bottom() <= 0; }, 2,
                      [this] { Dynamic.MoveBy(0, -2); });
            Then([this] { Scene3 = 4; });
            break;
        case 4:
            Then([this] {
                player_.PlayWave(SoundFile(9), kBackgroundRepeat);
                // The sign can be shown already, as it still lies at 256, below the window.
                Hook.visible = Sign.visible = true;
                Timer3.interval = 200;
            });
            // The hook ends 5 pixels below the ring's centre, at 232 + 5 + 16 = 253, so that it
            // reaches into the ring. From -11 that is about 5280 steps.
            MoveUntil([this] { return Hook.bottom() >= Chain.top + 5 + Chain.height / 2; }, 0.05,
                      [this] { Hook.MoveBy(0, 0.05); });
            Then([this] {
                player_.PlayWave(SoundFile(11));
                Scene3 = 5;
            });
            break;
        // Both scenes are pauses: the tick only sets a wait of 700 ms and goes on to scene 6 or 8.
        case 5:
        case 7:
            Then([this] {
                Timer3.interval = 700;
                ++Scene3;
            });
            break;
        case 6:
            Then([this] { player_.PlayWave(SoundFile(9), kBackgroundRepeat); });
            // Hook, ring and sign rise together by 256 - 80 = 176 pixels, so they keep their
            // places relative to each other.
            MoveUntil([this] { return Sign.top <= 80; }, 1,
                      [this] {
                          for (Piece* piece : {&Hook, &Chain, &Sign}) piece->MoveBy(0, -1);
                      });
            Then([this] {
                player_.PlayWave(SoundFile(13));
                Scene3 = 7;
            });
            break;
        case 8:
            Then([this] { player_.PlayWave(SoundFile(9), kBackgroundRepeat); });
            MoveUntil([this] { return Hook.top <= -285; }, 1, [this] { Hook.MoveBy(0, -1); });
            Then([this] { Scene3 = 9; });
            break;
        case 9:
            Then([this] {
                player_.PlayWave(SoundFile(12));
                Chain.Show(Art::Empty);
                SignLabelsShown = true;
                Scene3 = 10;
            });
            break;
        case 10:
            // Undoes scene 3: the strip comes down from -15 to 49, then the logo moves from -144
            // to 12 with the version number beside it.
            MoveUntil([this] { return Dynamic.top >= 49; }, 2, [this] { Dynamic.MoveBy(0, 2); });
            MoveUntil([this] { return Tarnwick.left >= 12; }, 2,
                      [this] {
                          Tarnwick.MoveBy(2, 0);
                          version.MoveBy(2, 0);
                      });
            // With this no timer is on any more and the cartoon stands still; Scene3 stays at 10.
            Then([this] { Timer3.enabled = false; });
            break;
    }
}

}  // namespace tarnwick::skelder
