#pragma once
// The animated about box's cartoon: three acts, each driven by its own timer, moving the
// pieces of the About window. Plain C++ with no window and no clock: whoever owns the timers
// calls Tick, and a test steps the acts tick by tick.
//
// Some steps of a tick are moves that run "in one tick": a loop setting a position again and
// again until an end condition holds. Tick runs them to their end at once. A window that
// wants the viewer to see them calls BeginTick instead, which stops at the first unfinished
// move; StepMove then advances it by as many steps as the window likes to draw, and once the
// move has reached its end the rest of the tick runs (up to the next move). The state after
// the tick is the same either way, and so are the sounds and their order.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "mm_player.h"

namespace tarnwick::skelder {

// The pictures the pieces show. Frame pictures come from the arrays Image1..Image7.
enum class Art {
    Empty,
    Logo,     // "Tarnwick"
    Version,  // the version number
    Image1,   // a figure pushing, 0..3
    Image2,   // the figure turning round and standing, 0..6
    Image3,   // the figure walking, 0..3
    Image4,   // the figure thrown along by a red blast, 0..3
    Image5,   // a dog: 0..3 walking, 4 standing, 5 and 6 flying flat; 7 a burning figure
    Image6,   // 0 a flying saucer; 1..3 a flickering beam
    Image7,   // an explosion, small to large, 0..3
    Pulp,     // a squashed figure
    Chain,    // a chain ring
    Hook,     // a long rope ending in a hook
    Hand1,    // a long arm reaching in
    Hand2,    // the arm holding what it took
};

struct Picture {
    Art art = Art::Empty;
    int frame = 0;
    bool operator==(const Picture&) const = default;
};

// A piece of the About window, in the window's pixels. Positions are fractional; they are
// drawn at whole pixels.
struct Piece {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = false;
    Picture picture;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    void MoveBy(double dx, double dy) {
        left += dx;
        top += dy;
    }
    void MoveTo(double x, double y) {
        left = x;
        top = y;
    }
    void Show(Art art, int frame = 0) { picture = {art, frame}; }
};

enum class Alignment { Left, Centre, Right };

struct ActTimer {
    bool enabled = false;
    int interval = 1;  // milliseconds; 1 means "as fast as the system ticks"
};

// How long after an act's tick was drawn its next tick comes, on a screen that shows a new
// picture every frameMilliseconds: the act's interval, but never less than one frame, so
// that every step a scene draws is seen. The acts were written for timers that fired at most
// a few dozen times a second; at 1 ms a scene of sixteen steps would be over within one
// screen refresh. Intervals of a frame or more keep their pace.
double TickDelay(int interval, double frameMilliseconds);

// The About window's size in pixels.
inline constexpr int kWindowWidth = 300;
inline constexpr int kWindowHeight = 240;

// The sound files beside the program, by the names the acts play them under.
std::string SoundFile(int number);  // 3 -> "skelder.003"

class Cartoon {
  public:
    explicit Cartoon(MMPlayerCls& player);

    // The start sounds, the tune loaded and the background loop; Timer1 goes on.
    void Start();
    // The ending: the tune stops and is closed, and every timer goes off.
    void Stop();

    // One event of Timer1, Timer2 or Timer3 (timer 1, 2 or 3), moves run to their end.
    void Tick(int timer);

    // The same tick, stopping at the first move that has steps to run.
    void BeginTick(int timer);
    bool MoveInProgress() const;
    // The distance the move in progress covers per step, in pixels (its largest step along
    // either axis), so a window can pace it; 0 with no move in progress.
    double MoveStepLength() const;
    // Runs up to steps steps of the move in progress; at its end the rest of the tick runs.
    void StepMove(long steps);

    ActTimer& Timer(int timer);
    const ActTimer& Timer(int timer) const;

    // The pieces, as the window shows them, drawn in this order.
    Piece Tarnwick, version, Dynamic, BoxA, BoxB, Beam, Sign, Chain, Hook, ID4;
    Piece Hand[3];  // Hand[1] reaches in, Hand[2] holds; Hand[0] unused

    std::string ID4Caption;
    Alignment ID4Alignment = Alignment::Left;
    bool SignLabelsShown = false;  // Label(1) to Label(6) on the sign

    ActTimer Timer1{false, 1}, Timer2{false, 1}, Timer3{false, 2000};

    std::int16_t Scene1 = 0, FrameIndex = 0, TickCount = 0, FlightTicks = 0;
    std::int16_t Scene2 = 0, FrameIndex2 = 0, TickCount2 = 0, SceneStarted2 = 0;
    std::int16_t Scene3 = 0, SceneStarted3 = 0;

  private:
    struct Step {
        std::function<void()> run;
        std::function<bool()> done;  // empty for a step that runs once
        double length = 0;
    };

    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();

    // Queue the parts of the tick being built.
    void Then(std::function<void()> run);
    void MoveUntil(std::function<bool()> done, double length, std::function<void()> step);
    void RunSteps();

    MMPlayerCls& player_;
    std::deque<Step> steps_;
};

}  // namespace tarnwick::skelder
