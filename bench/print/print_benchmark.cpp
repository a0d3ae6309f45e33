// Printing to PDF beside a bare QPrinter loop that draws the very same lines at the same places
// into the same kind of file.
//
// BM_PrintProgramToPdf/N is the printing program itself: Pressel.exe started from a home of its
// own over a message file of N messages, with no printer, on an X server of the benchmark's own
// (Xvfb). Every message is chosen, Print is clicked, the box naming the file is answered, and
// the program's CPU time from its start to its end is measured. Any box it shows on the way (a
// page prompt, say) is answered at once and stays in the figure. The floor is print_floor, a
// Qt application on the same display that draws the lines the printing program's own layout
// gives for that file with a bare QPrinter loop, from its start to its end. Target: 1.5.
//
// BM_PrintRunToPdf/N measures the print run alone, in this process, beside the bare loop in
// this process, whose font caches the run before it has warmed: the figure to look at when
// the program's figure moves.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bare_loop.h"
#include "message_files.h"
#include "paired_timing.h"
#include "print_run.h"
#include "qt_print_target.h"
#include "qt_printer_device.h"

namespace {

using namespace tarnwick;
using namespace tarnwick::bench;
namespace fs = std::filesystem;

const PrintFont kFont{"Times New Roman", 16, false, false};

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Keeps every file it is given in a temporary folder.
class FileSink : public DocumentSink {
  public:
    std::string NextFile() override { return folder.filePath("run.pdf").toStdString(); }
    void Finished(const std::string&) override {}
    bool PageIsJob() const override { return false; }
    QTemporaryDir folder;
};

// The real device, noting down what it draws so that the bare loop can draw the same.
class NotingDevice : public QtPrinterDevice {
  public:
    using QtPrinterDevice::QtPrinterDevice;
    std::vector<DrawnLine> lines;
    int page = 1;

  protected:
    void DrawText(double x, double y, const std::string& text) override {
        if (!lines.empty() && lines.back().page == page && lines.back().y == y &&
            lines.back().font.size == Font().size && lines.back().font.name == Font().name) {
            lines.back().text += text;
        } else {
            lines.push_back({page, x, y, text, Font()});
        }
        QtPrinterDevice::DrawText(x, y, text);
    }
    void EjectPage() override {
        ++page;
        QtPrinterDevice::EjectPage();
    }
};

class SilentDialogs : public Dialogs {
  public:
    int MessageBox(const std::string&, int, const std::string&) override { return 1; }
    std::string InputBox(const std::string&, const std::string&) override { return {}; }
};

print::Selection AllMessages() {
    print::Selection s;
    s.AllChecked = 1;
    s.BothChecked = 1;
    return s;
}

// A message file of n messages in a home of its own, with the printing program beside it.
class PrintHome {
  public:
    explicit PrintHome(int n) {
        home_ = folder_.File("home");
        fs::create_directories(home_);
        fs::create_directories(folder_.File("config"));
        fs::create_directories(folder_.File("run"));
        fs::permissions(folder_.File("run"), fs::perms::owner_all);
        fs::copy_file(std::string(TARNWICK_HOME_DIR) + "/Pressel.exe", home_ + "/Pressel.exe");
        WriteMessageFile(home_ + "/Tarnwick.Rec", n, Mix::AllInactive, TodayOnThisMachine());
        db_ = std::make_unique<MessageDatabase>(home_ + "/Tarnwick.Rec");
        if (db_->Open() != OpenStatus::Ok || db_->ReadAll() != RecordStatus::Ok)
            throw std::runtime_error("cannot read the sample file back");
    }

    const std::string& Home() const { return home_; }
    std::string File(const std::string& name) const { return folder_.File(name); }
    const MessageDatabase& Database() const { return *db_; }

    // Removes what the last run of the program left: its files and its box log.
    void Tidy() const {
        for (const auto& entry : fs::directory_iterator(home_))
            if (entry.path().extension() == ".pdf") fs::remove(entry.path());
        std::ofstream(File("dialogs.log"), std::ios::trunc);
    }

  private:
    ScratchFolder folder_;
    std::string home_;
    std::unique_ptr<MessageDatabase> db_;
};

// One print run in this process; with noted, on the noting device, whose notes are not what
// is measured. CPU seconds.
double PrintOnce(const MessageDatabase& db, std::vector<DrawnLine>* noted) {
    FileSink sink;
    std::unique_ptr<QtPrinterDevice> plain;
    std::unique_ptr<NotingDevice> noting;
    if (noted) {
        noting = std::make_unique<NotingDevice>(FallbackPageLayout(), sink);
    } else {
        plain = std::make_unique<QtPrinterDevice>(FallbackPageLayout(), sink);
    }
    PrinterDevice& device = noted ? static_cast<PrinterDevice&>(*noting) : *plain;
    SilentDialogs dialogs;
    const double start = CpuSeconds();
    print::PrintRun run(db, AllMessages(), kFont, {2026, 12, 21}, "12/21/26", device, dialogs);
    run.SetPagePrompts(false);
    run.PrintHandler(1);
    const double seconds = CpuSeconds() - start;
    if (noted) *noted = noting->lines;
    return seconds;
}

// The floor in this process. CPU seconds.
double BareLoopOnce(const std::vector<DrawnLine>& lines) {
    QTemporaryDir folder;
    const double start = CpuSeconds();
    DrawBare(lines, folder.filePath("bare.pdf"));
    return CpuSeconds() - start;
}

// The lines the printing program's layout gives for the home's file.
std::vector<DrawnLine> LinesOf(const PrintHome& home) {
    std::vector<DrawnLine> lines;
    PrintOnce(home.Database(), &lines);
    return lines;
}

// An X server for the program's window, on a display of this benchmark's own.
class XServer {
  public:
    XServer() {
        for (int n = 150 + getpid() % 50; n < 400; n += 50) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
            display_ = ":" + std::to_string(n);
            pid_ = fork();
            if (pid_ == 0) {
                const int null = open("/dev/null", O_WRONLY);
                dup2(null, 1);
                dup2(null, 2);
                execlp("Xvfb", "Xvfb", display_.c_str(), "-nolisten", "tcp", "-screen", "0",
                       "1280x1024x24", static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100; ++i) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        throw std::runtime_error("cannot start Xvfb");
    }
    ~XServer() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& Display() const { return display_; }

  private:
    std::string display_;
    pid_t pid_ = -1;
};

// Runs xdotool on the display; its output.
std::string XDoTool(const XServer& x, const std::string& arguments) {
    const std::string command = "DISPLAY=" + x.Display() + " xdotool " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run xdotool");
    std::string out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

int CountLines(const std::string& file, const std::string& prefix) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

// Whether the process has ended, leaving it to be waited for.
bool Ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Waits until the program's box log holds n lines of the kind or the program has ended.
// False when it ended first.
bool WaitForLog(pid_t pid, const std::string& log, const std::string& kind, int n) {
    while (CountLines(log, kind) < n) {
        if (Ended(pid)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

double CpuSecondsOf(const rusage& usage) {
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Writes the lines for the floor program.
void WriteLines(const std::vector<DrawnLine>& lines, const std::string& file) {
    std::ofstream out(file);
    out.precision(17);
    for (const DrawnLine& l : lines)
        out << l.page << '\t' << l.x << '\t' << l.y << '\t' << l.font.size << '\t'
            << (l.font.bold ? 1 : 0) << '\t' << (l.font.italic ? 1 : 0) << '\t' << l.font.name
            << '\t' << l.text << '\n';
}

// The floor as a program of its own on the same display: a Qt application that draws the
// lines with the bare loop and ends. Its CPU seconds.
double FloorProgramOnce(const PrintHome& home, const XServer& x) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", x.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        const std::string lines = home.File("lines.txt");
        const std::string out = home.File("floor.pdf");
        execl(PRINT_FLOOR, PRINT_FLOOR, lines.c_str(), out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("print_floor did not end well");
    return CpuSecondsOf(usage);
}

// One whole run of the printing program, as a user makes it. Its CPU seconds.
double ProgramOnce(const PrintHome& home, const XServer& x) {
    home.Tidy();
    const std::string log = home.File("dialogs.log");
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(home.Home().c_str()) != 0) _exit(127);
        setenv("DISPLAY", x.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_CONFIG_HOME", home.File("config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.File("run").c_str(), 1);
        setenv("TARNWICK_DIALOG_LOG", log.c_str(), 1);
        // No print server: the pages go to a PDF file, as on a machine without a printer.
        setenv("CUPS_SERVER", home.File("no-cups.sock").c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execl("./Pressel.exe", "./Pressel.exe", static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string form =
        XDoTool(x, "search --sync --onlyvisible --name '^Tarnwick - Print$' | head -1");
    // All Messages, Both Types, Print: places within the client area, below the menu bar.
    XDoTool(x, "mousemove --window " + form + " 24 68 click 1 mousemove --window " + form +
                   " 24 164 click 1 mousemove --window " + form + " 112 356 click 1");
    for (int box = 1; WaitForLog(pid, log, "BOX", box); ++box) {
        const std::string shown =
            XDoTool(x, "search --sync --onlyvisible --name '^Tarnwick$' | head -1");
        XDoTool(x, "windowfocus --sync " + shown + " key Return");
        WaitForLog(pid, log, "ANSWER", box);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("Pressel.exe did not end well");
    bool printed = false;
    for (const auto& entry : fs::directory_iterator(home.Home()))
        printed = printed || (entry.path().extension() == ".pdf" && fs::file_size(entry) > 0);
    if (!printed) throw std::runtime_error("Pressel.exe wrote no PDF file");
    return CpuSecondsOf(usage);
}

void BM_PrintProgramToPdf(benchmark::State& state) {
    const PrintHome home(static_cast<int>(state.range(0)));
    const XServer x;
    const std::vector<DrawnLine> lines = LinesOf(home);
    WriteLines(lines, home.File("lines.txt"));
    PairedTiming timing(1.5);
    for (auto _ : state) {
        try {
            timing.Iterate(
                state, [&] { return ProgramOnce(home, x); },
                [&] { return FloorProgramOnce(home, x); });
        } catch (const std::exception& failure) {
            // Ends the benchmark with the X server and the home cleared away.
            state.SkipWithError(failure.what());
            break;
        }
    }
    if (state.error_occurred()) return;
    timing.Report(state);
    state.counters["lines"] = static_cast<double>(lines.size());
}

void BM_PrintRunToPdf(benchmark::State& state) {
    const PrintHome home(static_cast<int>(state.range(0)));
    const std::vector<DrawnLine> lines = LinesOf(home);
    PairedTiming timing(1.5);
    for (auto _ : state)
        timing.Iterate(
            state, [&] { return PrintOnce(home.Database(), nullptr); },
            [&] { return BareLoopOnce(lines); });
    timing.Report(state);
    state.counters["lines"] = static_cast<double>(lines.size());
}

BENCHMARK(BM_PrintRunToPdf)
    ->Arg(1000)
    ->Arg(32767)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintProgramToPdf)
    ->Arg(1000)
    ->Arg(32767)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
