// A check over a file whose messages are all inactive today: open, read and test every
// message, as a run of the checker does, with the machine's own clock. Its floor reads the
// same blocks with positioned reads of 64 blocks each, the checker's own calls, and looks at
// nothing in them. Target: within 1.3 times the floor.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "checker_run.h"
#include "message_files.h"
#include "paired_timing.h"
#include "settings.h"
#include "system_clock.h"
#include "test_doubles.h"

namespace {

using namespace tarnwick;
using namespace tarnwick::bench;

// One file of each size, written once for the whole run.
const std::string& InactiveFile(int n) {
    static ScratchFolder folder;
    static std::map<int, std::string> files;
    auto [it, fresh] = files.try_emplace(n, folder.File("inactive-" + std::to_string(n) + ".rec"));
    if (fresh) WriteMessageFile(it->second, n, Mix::AllInactive, TodayOnThisMachine());
    return it->second;
}

// A whole check with the desktop replaced by doubles that do nothing: the stored login is
// used, no box comes up, and the end sound goes nowhere.
void Check(const std::string& path) {
    SystemClock clock;
    testing::ScriptedDialogs dialogs;
    testing::MemorySettings settings;
    settings.values[{keys::AutoEnter.section, keys::AutoEnter.key}] = "True";
    settings.values[{keys::Login.section, keys::Login.key}] = "BOB";
    testing::FakeFileSystem files;
    testing::FakeInstanceGuard guard;
    testing::RecordingSoundDevice sound;
    MMPlayerCls player(sound, dialogs);
    MessageDatabase db(path);
    checker::CheckerRun run({clock, dialogs, settings, files, guard, player}, db);
    if (run.Run({}) != checker::RunEnd::Finished || !dialogs.boxes.empty()) {
        throw std::runtime_error("the check did not run through without a box");
    }
}

void ReadEveryBlock(const std::string& path, int n) {
    constexpr int kBlocksPerRead = 64;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Not cleared first: the reads fill it.
    const auto run = std::make_unique_for_overwrite<char[]>(
        static_cast<std::size_t>(kBlocksPerRead) * BlockLength);
    for (int k = 1; k <= n; k += kBlocksPerRead) {
        const auto want =
            static_cast<std::size_t>(std::min(kBlocksPerRead, n + 1 - k)) * BlockLength;
        if (::pread(fd, run.get(), want, static_cast<off_t>(k) * BlockLength) !=
            static_cast<ssize_t>(want)) {
            throw std::runtime_error("short file");
        }
        benchmark::DoNotOptimize(run.get());
    }
    ::close(fd);
}

void BM_CheckerScan(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& path = InactiveFile(n);
    PairedTiming timing(1.3);
    for (auto _ : state) {
        timing.Iterate(
            state, [&] { return Seconds([&] { Check(path); }); },
            [&] { return Seconds([&] { ReadEveryBlock(path, n); }); });
    }
    timing.Report(state);
    state.SetComplexityN(n);
}
BENCHMARK(BM_CheckerScan)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->MinTime(3)  // the best of many turns, on a machine shared with other work
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
