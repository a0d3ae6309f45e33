// The editor on the offscreen platform, with the desktop's services replaced by doubles that
// do nothing and the machine's own clock.
//
// Start: from creating the window to the window shown with every message in its list, the
// progress window included. Floor: a bare QListWidget filled with the same texts, read from
// the same file with one positioned read per block, and shown; once as it comes, once told
// that its lines are of one height, as the editor's list is. Target: within 1.5 times.
//
// Exit sweep: closing the window over a file in which every other message has expired, up to
// the count written and the file closed. Floor: the bare copy-and-write of the same slots:
// for each expired message the last block copied over it and written, then the count, the
// writes and barriers the sweep makes so that a kill or a power cut at any moment loses nothing.
// Target: linear in N, within 2 times.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "immediate_shortcuts.h"
#include "main_window.h"
#include "message_files.h"
#include "paired_timing.h"
#include "system_clock.h"
#include "test_doubles.h"

namespace {

using namespace tarnwick;
using namespace tarnwick::bench;
namespace fs = std::filesystem;

ScratchFolder& Folder() {
    static ScratchFolder folder;
    return folder;
}

const std::string& SampleFile(int n, Mix mix) {
    static std::map<std::pair<int, Mix>, std::string> files;
    const std::string name =
        (mix == Mix::AllInactive ? "inactive-" : "expired-") + std::to_string(n) + ".rec";
    auto [it, fresh] = files.try_emplace({n, mix}, Folder().File(name));
    if (fresh) WriteMessageFile(it->second, n, mix, TodayOnThisMachine());
    return it->second;
}

// Until the window is on the screen and everything it had to paint is painted.
void WaitUntilShown(QWidget* widget) {
    while (!widget->windowHandle() || !widget->windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
}

// The editor's desktop, all doubles but the clock.
struct Desktop {
    testing::ScriptedDialogs dialogs;
    testing::MemorySettings settings;
    SystemClock clock;
    testing::FakeFileSystem files;
    testing::RecordingLauncher launcher;
    testing::FakeInstanceGuard guard;
};

struct Editor {
    explicit Editor(const std::string& path)
        : database(path),
          window(editor::EditorServices{{desktop.dialogs, desktop.settings, desktop.clock,
                                         desktop.files, desktop.launcher, desktop.guard},
                                        {},
                                        database}) {}
    Desktop desktop;
    MessageDatabase database;
    editor::Main window;
};

void Start(Editor& editor) {
    if (editor.window.Load() != editor::LoadResult::Shown) throw std::runtime_error("no editor");
    WaitUntilShown(&editor.window);
}

void BareListFill(const std::string& path, std::unique_ptr<QListWidget>& list, bool uniform) {
    list = std::make_unique<QListWidget>();
    list->setUniformItemSizes(uniform);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::uint8_t count[2] = {};
    if (::pread(fd, count, 2, 0) != 2) throw std::runtime_error("no count");
    const int n = count[0] | (count[1] << 8);
    std::vector<std::uint8_t> block(BlockLength);
    for (int k = 1; k <= n; ++k) {
        if (::pread(fd, block.data(), block.size(), static_cast<off_t>(k) * BlockLength) <= 0) {
            throw std::runtime_error("short file");
        }
        const int length = block[0] | (block[1] << 8);
        const std::string text(reinterpret_cast<const char*>(block.data() + 2), length);
        list->addItem(QString::fromStdString(Cp1252ToUtf8(text)));
    }
    ::close(fd);
    list->show();
    WaitUntilShown(list.get());
}

// The second argument 1 gives the floor's list the editor's own knowledge that all its lines
// are of one height, which spares laying out each line.
void BM_EditorStart(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool uniform = state.range(1) == 1;
    const std::string& path = SampleFile(n, Mix::AllInactive);
    PairedTiming timing(1.5);
    for (auto _ : state) {
        timing.Iterate(
            state,
            [&] {
                // Created inside the timing, as the floor's list is; left without closing:
                // nothing of the file changes.
                std::unique_ptr<Editor> editor;
                return Seconds([&] {
                    editor = std::make_unique<Editor>(path);
                    Start(*editor);
                });
            },
            [&] {
                std::unique_ptr<QListWidget> list;
                return Seconds([&] { BareListFill(path, list, uniform); });
            });
    }
    timing.Report(state);
}
BENCHMARK(BM_EditorStart)
    ->ArgsProduct({{1000, 10000, 32767}, {0, 1}})
    ->ArgNames({"messages", "uniform_floor"})
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The messages' blocks as the file holds them, and which of them have expired.
struct Blocks {
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<bool> expired;
};

Blocks ReadBlocks(const std::string& path) {
    MessageDatabase db(path);
    if (db.Open() != OpenStatus::Ok || db.ReadAll() != RecordStatus::Ok) {
        throw std::runtime_error(db.LastError());
    }
    Blocks blocks;
    const Date today = TodayOnThisMachine();
    for (int k = 1; k <= db.MessageCount; ++k) {
        blocks.bytes.push_back(EncodeBlock(db.Messages(k)));
        blocks.expired.push_back(HasExpired(db.Messages(k), today));
    }
    db.Close();
    return blocks;
}

void BareSweep(const std::string& path, Blocks& blocks) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    int count = static_cast<int>(blocks.bytes.size());
    // The moves reach the disk before the count that drops them, a batch at a time, so that
    // a power cut at any moment loses nothing: a barrier, the count, a barrier.
    int moves = 0;
    const auto countToDisk = [&] {
        const std::uint8_t stored[2] = {static_cast<std::uint8_t>(count & 0xFF),
                                        static_cast<std::uint8_t>(count >> 8)};
        ::fdatasync(fd);
        if (::pwrite(fd, stored, 2, 0) != 2) throw std::runtime_error("write failed");
        ::fdatasync(fd);
        moves = 0;
    };
    for (int k = 1; k <= count;) {
        if (!blocks.expired[k - 1]) {
            ++k;
            continue;
        }
        blocks.bytes[k - 1] = blocks.bytes[count - 1];
        blocks.expired[k - 1] = blocks.expired[count - 1];
        if (::pwrite(fd, blocks.bytes[k - 1].data(), BlockLength,
                     static_cast<off_t>(k) * BlockLength) != BlockLength) {
            throw std::runtime_error("write failed");
        }
        --count;
        if (++moves == MessageDatabase::kMovesPerBarrier) countToDisk();
    }
    if (moves > 0) countToDisk();
    ::close(fd);
}

// A fresh copy of the file whose pages are all on disk, so that no write of the timed part
// waits for the copy's own pages to be written out first.
void CopyToDisk(const std::string& from, const std::string& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
    ::fdatasync(fd);
    ::close(fd);
}

void BM_EditorExitSweep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& pristine = SampleFile(n, Mix::HalfExpired);
    const std::string work = Folder().File("sweep.rec");
    const Blocks blocks = ReadBlocks(pristine);
    PairedTiming timing(2.0);
    for (auto _ : state) {
        timing.Iterate(
            state,
            [&] {
                CopyToDisk(pristine, work);
                auto editor = std::make_unique<Editor>(work);
                Start(*editor);
                const double seconds = Seconds([&] { editor->window.close(); });
                if (editor->database.IsOpen()) throw std::runtime_error("not closed");
                return seconds;
            },
            [&] {
                CopyToDisk(pristine, work);
                Blocks inMemory = blocks;
                return Seconds([&] { BareSweep(work, inMemory); });
            });
    }
    timing.Report(state);
    state.counters["per_message_us"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    state.SetComplexityN(n);
}
BENCHMARK(BM_EditorExitSweep)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Quit from the keyboard: from Alt+Q pressed in the shown editor to its window gone, over a
// file of 1,000 messages none of which has expired. Floor: a mouse click on Quit, the same
// command by the other way in. Target: within 1.3 times.
void BM_QuitKey(benchmark::State& state) {
    const std::string& path = SampleFile(1000, Mix::AllInactive);
    const auto quit = [&](const std::function<void(editor::Main&)>& press) {
        Editor editor(path);
        Start(editor);
        return Seconds([&] {
            press(editor.window);
            while (editor.window.isVisible()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            }
        });
    };
    PairedTiming timing(1.3);
    for (auto _ : state) {
        timing.Iterate(
            state,
            [&] {
                return quit(
                    [](editor::Main& w) { QTest::keyClick(&w, Qt::Key_Q, Qt::AltModifier); });
            },
            [&] {
                return quit([](editor::Main& w) {
                    QTest::mouseClick(w.Button(editor::Command::Quit), Qt::LeftButton);
                });
            });
    }
    timing.Report(state);
}
BENCHMARK(BM_QuitKey)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Windows need a screen; without one, Qt's offscreen platform stands in.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // As the editor's own start installs it: the keyboard presses buttons at once.
    PressButtonsAtOnce(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
