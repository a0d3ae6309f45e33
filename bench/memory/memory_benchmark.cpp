// Peak memory (resident set) of the checker and the editor over a file of 32,767 messages, each
// run as the installed program on Qt's offscreen platform, silent, with the stored login, beside
// a minimal Qt program that holds the same decoded messages. Target: under 2 times.
//
// The checker's run ends by itself (no message is active). The editor is told to end, as a
// logout tells it, once it has gone idle with its window up.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "message_files.h"
#include "program_files.h"

extern char** environ;

namespace {

using namespace tarnwick::bench;
namespace fs = std::filesystem;

constexpr int kMessages = 32767;

// CPU ticks the process has used so far.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i) {
        if (i >= 14) ticks += std::stol(field);
    }
    return ticks;
}

class Runner {
  public:
    Runner() {
        fs::create_directories(folder_.File("config/Tarnwick"));
        std::ofstream(folder_.File("config/Tarnwick/Tarnwick.ini"))
            << "[Startup]\nAutoEnter=true\nLogin=BOB\n";
        fs::create_directories(folder_.File("run"));
        fs::permissions(folder_.File("run"), fs::perms::owner_all);
        file_ = folder_.File("messages.rec");
        WriteMessageFile(file_, kMessages, Mix::AllInactive, TodayOnThisMachine());
    }

    // A program of the suite in a home of its own beside the message file.
    std::string Home(const std::string& program) {
        const std::string home = folder_.File(program + ".home");
        fs::create_directories(home);
        fs::copy_file(std::string(TARNWICK_HOME_DIR) + "/" + program, home + "/" + program,
                      fs::copy_options::overwrite_existing);
        fs::remove(home + "/Tarnwick.Rec");
        fs::create_symlink(file_, home + "/Tarnwick.Rec");
        return home + "/" + program;
    }

    // Peak resident set in MB of one run; endWhenIdle sends the end request once the
    // program has used no CPU for half a second.
    double PeakMb(const std::vector<std::string>& command, bool endWhenIdle) {
        std::vector<std::string> env = {
            "QT_QPA_PLATFORM=offscreen",
            "SDL_AUDIODRIVER=dummy",
            "HOME=" + folder_.Path(),
            "XDG_CONFIG_HOME=" + folder_.File("config"),
            "XDG_RUNTIME_DIR=" + folder_.File("run"),
            "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin")};
        std::vector<char*> envp, argv;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = command;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
            throw std::runtime_error("cannot start " + command[0]);
        }
        if (endWhenIdle) {
            long last = -1;
            int quiet = 0;
            const auto start = std::chrono::steady_clock::now();
            while (quiet < 5 &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const long now = CpuTicks(pid);
                quiet = now == last ? quiet + 1 : 0;
                last = now;
            }
            kill(pid, SIGTERM);
        }
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            throw std::runtime_error(command[0] + " did not end well");
        }
        return static_cast<double>(usage.ru_maxrss) / 1024.0;
    }

    const std::string& File() const { return file_; }

  private:
    ScratchFolder folder_;
    std::string file_;
};

void BM_PeakMemory(benchmark::State& state) {
    Runner runner;
    const std::string checker = runner.Home(tarnwick::kCheckerFile);
    const std::string editor = runner.Home(tarnwick::kEditorFile);
    double floorMb = 0, checkerMb = 0, editorMb = 0;
    for (auto _ : state) {
        floorMb = runner.PeakMb({RSS_FLOOR, runner.File()}, false);
        checkerMb = runner.PeakMb({checker}, false);
        editorMb = runner.PeakMb({editor}, true);
    }
    state.counters["floor_MB"] = floorMb;
    state.counters["checker_MB"] = checkerMb;
    state.counters["editor_MB"] = editorMb;
    state.counters["checker_ratio"] = checkerMb / floorMb;
    state.counters["editor_ratio"] = editorMb / floorMb;
    state.counters["target"] = 2.0;
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
