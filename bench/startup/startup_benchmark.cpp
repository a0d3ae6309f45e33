// The real programs as a user starts them, on an X server of the benchmark's own.
//
// First window: from starting each program to its first window on the screen (the editor's
// main window, and its progress window, which comes first; the printing program's main
// window, the checker's box for a previewed message, the help viewer's window, the about
// box's backdrop, the tray program's icon in the notification area), over a file of 1,000
// messages. Floor: a bare Qt application that shows one label in the same font, on the same
// desktop. Target: within 1.3 times.
//
// Whole check: from starting the checker to its end, over 32,767 messages of which none is
// active, with the stored login and the shipped end sound (silence). Floor: a Qt application
// started the same way that reads every block of the file once and ends. Target: 1.5 times.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "message_files.h"
#include "paired_timing.h"
#include "program_files.h"
#include "program_runs.h"
#include "tarnwick/version.h"

namespace {

using namespace tarnwick;
using namespace tarnwick::bench;
namespace fs = std::filesystem;

// A laid-out home with a message file of n messages, its own settings and runtime folder.
class Home {
  public:
    explicit Home(int messages) {
        home_ = folder_.File("home");
        fs::copy(TARNWICK_HOME_DIR, home_, fs::copy_options::recursive);
        fs::remove(home_ + "/Tarnwick.Rec");
        WriteMessageFile(home_ + "/Tarnwick.Rec", messages, Mix::AllInactive, TodayOnThisMachine());
        fs::create_directories(folder_.File("config/Tarnwick"));
        std::ofstream(folder_.File("config/Tarnwick/Tarnwick.ini"))
            << "[Startup]\nAutoEnter=True\nLogin=BOB\n[Settings]\nAppDirectory=" << home_ << "\n";
        fs::create_directories(folder_.File("run"));
        fs::permissions(folder_.File("run"), fs::perms::owner_all);
        // Fonts from a cache of the benchmark's own, made before any timing: the system's is
        // judged stale now and then (other programs rewrite it), and a rescan of every font
        // then lands on whichever run meets it.
        std::ofstream(folder_.File("fonts.conf"))
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
               "<cachedir>"
            << folder_.File("fontcache") << "</cachedir></fontconfig>\n";
        SecondsToEnd({{"/usr/bin/fc-cache"}, folder_.Path(), {fontConfig()}});
    }

    Program Run(std::vector<std::string> command) const {
        command[0] = fs::path(command[0]).is_absolute() ? command[0] : home_ + "/" + command[0];
        return {
            command,
            home_,
            {"XDG_CONFIG_HOME=" + folder_.File("config"), "XDG_RUNTIME_DIR=" + folder_.File("run"),
             "QT_QPA_PLATFORM=xcb", "SDL_AUDIODRIVER=dummy", fontConfig()}};
    }
    std::string File() const { return home_ + "/Tarnwick.Rec"; }

  private:
    std::string fontConfig() const { return "FONTCONFIG_FILE=" + folder_.File("fonts.conf"); }

    ScratchFolder folder_;
    std::string home_;
};

// A run that fails is reported as failed, and the X server and scratch folders are still
// cleaned up at the end.
void Guarded(benchmark::State& state, const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

struct Start {
    const char* name;
    std::vector<std::string> command;
    const char* title;  // the window waited for; empty: the first one
    const char* font;   // the family the window's text is in; empty: the desktop's default
    // The tray program's window is its icon, which lives in a notification area: it runs, and
    // its floor beside it, on a desktop with one, and the first window of its own mapped
    // anywhere is waited for.
    bool inTray = false;
};

const std::vector<Start>& Starts() {
    static const std::vector<Start> starts = {
        {"editor", {kEditorFile}, "Tarnwick - Editor", "Times New Roman"},
        {"checker preview",
         {kCheckerFile,
          "BOB,\xC3\xBFStaff meeting\xC3\xBF"
          "At 09:30 AM"},
         "Tarnwick",
         ""},
        {"printing", {kPrintFile}, "", "Times New Roman"},
        {"help", {kHelpFile}, TARNWICK_DISPLAY_NAME " Help", ""},
        {"about box", {kAnimatedAboutFile}, "", "Times New Roman"},
        {"tray icon", {kTrayFile}, "", "", true},
        {"editor progress", {kEditorFile}, "Tarnwick", "Times New Roman"},
    };
    return starts;
}

void BM_FirstWindow(benchmark::State& state) {
    static Home home(1000);
    const Start& start = Starts().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(start.name);
    const Program ours = home.Run(start.command);
    const Program floor = home.Run({ONE_LABEL_WINDOW, start.font, start.title});
    PairedTiming timing(1.3);
    Guarded(state, [&] {
        static XServer bare;
        static XServer withTray(Desktop::TrayHost);
        const auto seconds = [&](const Program& program) {
            return start.inTray ? SecondsToOwnWindow(withTray, program)
                                : SecondsToWindow(bare, program, start.title);
        };
        for (auto _ : state) {
            timing.Iterate(
                state, [&] { return seconds(ours); }, [&] { return seconds(floor); });
        }
        timing.Report(state);
    });
}
BENCHMARK(BM_FirstWindow)
    ->DenseRange(0, 6)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_WholeCheck(benchmark::State& state) {
    static XServer server;
    const int n = static_cast<int>(state.range(0));
    static Home home(n);
    Program ours = home.Run({kCheckerFile});
    Program floor =
        home.Run({QT_START_FLOOR, home.File(), std::to_string(n), std::to_string(BlockLength)});
    for (Program* p : {&ours, &floor}) p->environment.push_back("DISPLAY=" + server.Display());
    PairedTiming timing(1.5);
    Guarded(state, [&] {
        for (auto _ : state) {
            timing.Iterate(
                state, [&] { return SecondsToEnd(ours); }, [&] { return SecondsToEnd(floor); });
        }
        timing.Report(state);
    });
}
BENCHMARK(BM_WholeCheck)
    ->Arg(32767)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
