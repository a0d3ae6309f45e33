// The real tarnwick program's next and export over full message files, each beside its
// floor in the same run:
//   - next at N messages beside remind -n over an equivalent reminder file the benchmark
//     writes (one REM line per message, its fixed date parts and weekdays), target 1;
//   - the same beside reading the message file, one pread per block, target 5;
//   - next over 10,000 messages that never come again beside remind -n over theirs, target 2;
//   - export --format ics (365 days) beside reading the message file and writing the same
//     bytes the export wrote, target 5.
// The programs run as processes with their output going to a file, as a user's would.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "message_files.h"
#include "paired_timing.h"

extern char** environ;

namespace {

using namespace tarnwick;
using namespace tarnwick::bench;

ScratchFolder& Scratch() {
    static ScratchFolder folder;
    return folder;
}

// Runs a program with its standard output into output (its errors into errors, when given)
// and waits for it; seconds taken.
double Run(const std::vector<std::string>& command, const std::string& output,
           const std::string& errors = "") {
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    return Seconds([&] {
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + command[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        // remind -n and tarnwick next both end 0 when they printed something.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error(command[0] + " failed");
    });
}

std::vector<char> Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void ReadEveryBlock(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> block(BlockLength);
    for (off_t at = 0; ::pread(fd, block.data(), block.size(), at) > 0; at += BlockLength)
        benchmark::DoNotOptimize(block.data());
    ::close(fd);
}

// The nearest plain reminder of the other tool: the message's fixed date parts, its weekdays,
// and for a range of two whole dates a daily repeat until the end.
std::string ReminderLine(const MessageRecord& m) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const auto part = [](const std::string& date, std::size_t at) {
        const bool digits = std::isdigit(static_cast<unsigned char>(date[at])) &&
                            std::isdigit(static_cast<unsigned char>(date[at + 1]));
        return digits ? std::stoi(date.substr(at, 2)) : -1;
    };
    const auto when = [&](const std::string& date, bool& whole) {
        std::ostringstream text;
        const int month = part(date, 0), day = part(date, 3), year = part(date, 6);
        if (day > 0) text << ' ' << day;
        if (month >= 1 && month <= 12) text << ' ' << kMonths[month - 1];
        if (year >= 0) text << ' ' << 2000 + year;
        whole = day > 0 && month >= 1 && month <= 12 && year >= 0;
        return text.str();
    };
    std::ostringstream line;
    bool wholeStart = false, wholeEnd = false;
    line << "REM" << when(m.StartDate, wholeStart);
    const std::string until = when(m.EndDate, wholeEnd);
    if (m.Checkmarks[2] == 0 && wholeStart && wholeEnd) {
        line << " *1 UNTIL" << until;
    } else if (m.DayOfWeek[8] != 1) {
        for (int w = 1; w <= 7; ++w) {
            if (m.DayOfWeek[w] == 1) line << ' ' << kDays[w - 1];
        }
    }
    std::string body;
    for (const char c : m.Body) body += c == '\r' || c == '\n' || c == '[' ? ' ' : c;
    line << " MSG " << body << '\n';
    return line.str();
}

// The reminder file beside a message file: one line per message, in the same order.
std::string ReminderFile(const std::string& name, const std::vector<MessageRecord>& messages) {
    std::string path = Scratch().File(name + ".rem");
    std::ofstream out(path);
    for (const MessageRecord& m : messages) out << ReminderLine(m);
    return path;
}

struct Files {
    std::string home;       // holding Tarnwick.Rec
    std::string reminders;  // the equivalent reminder file
};

Files WriteFiles(const std::string& name, const std::vector<MessageRecord>& messages) {
    const std::string home = Scratch().File(name);
    std::filesystem::create_directories(home);
    std::filesystem::remove(home + "/Tarnwick.Rec");
    MessageDatabase db(home + "/Tarnwick.Rec");
    db.Open();
    db.ResizeMessages(static_cast<int>(messages.size()));
    for (int k = 1; k <= static_cast<int>(messages.size()); ++k) {
        db.Messages(k) = messages[static_cast<std::size_t>(k - 1)];
        db.WriteMessage(k);
    }
    db.MessageCount = static_cast<std::int16_t>(messages.size());
    db.Commit();
    Files files{home, ReminderFile(name, messages)};
    // The other tool must read every line as a reminder, or it does less than it should.
    const std::string errors = Scratch().File(name + ".errors");
    Run({"remind", "-n", files.reminders}, "/dev/null", errors);
    if (std::filesystem::file_size(errors) != 0)
        throw std::runtime_error("remind does not take " + files.reminders + ": see " + errors);
    return files;
}

const Files& SampleFiles(int n) {
    static std::map<int, Files> files;
    auto found = files.find(n);
    if (found == files.end()) {
        std::vector<MessageRecord> messages;
        const Date today = TodayOnThisMachine();
        for (int i = 1; i <= n; ++i) messages.push_back(SampleMessage(i, Mix::AllInactive, today));
        found = files.emplace(n, WriteFiles("sample-" + std::to_string(n), messages)).first;
    }
    return found->second;
}

// Messages whose frames have passed for good: whole dates and ranges of years gone, and
// wildcards whose fixed digits hold them in the 2000s and 2010s.
const Files& NeverAgainFiles(int n) {
    static std::map<int, Files> files;
    auto found = files.find(n);
    if (found == files.end()) {
        static const char* const kFrames[][2] = {
            {"03/07/15", nullptr},    {"01/01/20", "02/10/20"}, {"**/**/0*", nullptr},
            {"1*/**/1*", "12/31/1*"}, {"02/29/12", nullptr},    {"**/01/0*", "**/10/0*"},
            {"07/04/19", "07/05/19"}, {"*2/2*/1*", nullptr},
        };
        std::vector<MessageRecord> messages;
        const Date today = TodayOnThisMachine();
        for (int i = 1; i <= n; ++i) {
            MessageRecord m = SampleMessage(i, Mix::AllInactive, today);
            const auto& frame = kFrames[static_cast<std::size_t>(i) % std::size(kFrames)];
            m.StartDate = frame[0];
            m.EndDate = frame[1] ? frame[1] : frame[0];
            m.Checkmarks[2] = frame[1] ? 0 : 1;
            m.Checkmarks[4] = 0;
            m.SuspendCount = 0;
            messages.push_back(m);
        }
        found = files.emplace(n, WriteFiles("never-" + std::to_string(n), messages)).first;
    }
    return found->second;
}

double Next(const Files& files) {
    return Run({TARNWICK_CLI_PROGRAM, "--home", files.home, "next"}, Scratch().File("next.out"));
}

double Remind(const Files& files) {
    return Run({"remind", "-n", files.reminders}, Scratch().File("remind.out"));
}

// Every figure here: ours and its floor in turns, reported against target.
void Paired(benchmark::State& state, double target, const std::function<double()>& ours,
            const std::function<double()>& floor) {
    PairedTiming timing(target);
    for (auto _ : state) timing.Iterate(state, ours, floor);
    timing.Report(state);
}

// The best of many turns, on a machine shared with other work.
#define TARNWICK_CLI_BENCHMARK(name, n) \
    BENCHMARK(name)->Arg(n)->MinTime(3)->UseManualTime()->Unit(benchmark::kMillisecond)

// next and the other tool over the same messages.
void NextBesideRemind(benchmark::State& state, double target, const Files& files) {
    Paired(
        state, target, [&] { return Next(files); }, [&] { return Remind(files); });
}

void BM_NextBesideRemind(benchmark::State& state) {
    NextBesideRemind(state, 1.0, SampleFiles(static_cast<int>(state.range(0))));
}
TARNWICK_CLI_BENCHMARK(BM_NextBesideRemind, 32767);

void BM_NextBesideReading(benchmark::State& state) {
    const Files& files = SampleFiles(static_cast<int>(state.range(0)));
    const std::string rec = files.home + "/Tarnwick.Rec";
    Paired(
        state, 5.0, [&] { return Next(files); },
        [&] { return Seconds([&] { ReadEveryBlock(rec); }); });
}
TARNWICK_CLI_BENCHMARK(BM_NextBesideReading, 32767);

void BM_NextNeverAgainBesideRemind(benchmark::State& state) {
    NextBesideRemind(state, 2.0, NeverAgainFiles(static_cast<int>(state.range(0))));
}
TARNWICK_CLI_BENCHMARK(BM_NextNeverAgainBesideRemind, 10000);

void BM_ExportIcsBesideCopying(benchmark::State& state) {
    const Files& files = SampleFiles(static_cast<int>(state.range(0)));
    const std::string rec = files.home + "/Tarnwick.Rec";
    const std::string ours = Scratch().File("export.ics");
    const std::string copy = Scratch().File("copy.ics");
    const auto exportIcs = [&] {
        return Run({TARNWICK_CLI_PROGRAM, "--home", files.home, "export", "--format", "ics",
                    "--output", ours},
                   "/dev/null");
    };
    exportIcs();
    const std::vector<char> bytes = Contents(ours);
    Paired(state, 5.0, exportIcs, [&] {
        return Seconds([&] {
            ReadEveryBlock(rec);
            std::ofstream out(copy, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
    });
    state.counters["ics_bytes"] = static_cast<double>(bytes.size());
}
TARNWICK_CLI_BENCHMARK(BM_ExportIcsBesideCopying, 32767);

}  // namespace
