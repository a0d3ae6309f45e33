// Printing 1,000 messages to a PDF file, beside a bare QPainter loop that draws the very same
// lines at the same places into the same kind of file. The printout may take at most 1.5
// times as long as the bare loop; the "ratio" counter of the print run says how it stands.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "print_run.h"
#include "qt_print_target.h"
#include "qt_printer_device.h"

namespace {

using namespace tarnwick;

constexpr int kMessages = 1000;
const PrintFont kFont{"Times New Roman", 16, false, false};

struct DrawnLine {
    int page;
    double x, y;  // twips
    std::string text;
    DeviceFont font;
};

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

MessageDatabase& Database() {
    static MessageDatabase db("/nonexistent/Tarnwick.Rec");
    if (db.MessageCount == 0) {
        db.ResizeMessages(kMessages);
        for (int i = 1; i <= kMessages; ++i) {
            MessageRecord& m = db.Messages(i);
            m.Body = "Reminder number " + std::to_string(i) +
                     ": take the quarterly report to the office on the second floor before noon";
            m.ToWhom = i % 3 == 0 ? "Bob, Ann" : "";
            m.StartDate = m.EndDate = "**/**/**";
            m.StartTime = "09:30 AM";
            m.Checkmarks[2] = m.Checkmarks[3] = m.Checkmarks[5] = 1;
            m.DayOfWeek[8] = 1;
        }
        db.MessageCount = kMessages;
    }
    return db;
}

print::Selection AllMessages() {
    print::Selection s;
    s.AllChecked = 1;
    s.BothChecked = 1;
    return s;
}

class SilentDialogs : public Dialogs {
  public:
    int MessageBox(const std::string&, int, const std::string&) override { return 1; }
    std::string InputBox(const std::string&, const std::string&) override { return {}; }
};

// One print run; with noted, on the noting device, whose notes are not what is measured.
double PrintOnce(std::vector<DrawnLine>* noted) {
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
    const auto start = std::chrono::steady_clock::now();
    print::PrintRun run(Database(), AllMessages(), kFont, {2026, 12, 21}, "12/21/26", device,
                        dialogs);
    run.PrintHandler(1);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (noted) *noted = noting->lines;
    return seconds;
}

double BareLoopOnce(const std::vector<DrawnLine>& lines) {
    QTemporaryDir folder;
    const auto start = std::chrono::steady_clock::now();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(FallbackPageLayout());
    printer.setOutputFileName(folder.filePath("bare.pdf"));
    QPainter painter(&printer);
    const double scale = printer.resolution() / 1440.0;
    int page = 1;
    std::string face;
    double size = 0;
    double ascent = 0;
    for (const DrawnLine& line : lines) {
        if (line.page != page) {
            printer.newPage();
            page = line.page;
        }
        if (line.font.name != face || line.font.size != size) {
            face = line.font.name;
            size = line.font.size;
            const QFont font = PrintFace(line.font);
            painter.setFont(font);
            ascent = QFontMetricsF(font, &printer).ascent();
        }
        painter.drawText(QPointF(line.x * scale, line.y * scale + ascent),
                         QString::fromStdString(line.text));
    }
    painter.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const std::vector<DrawnLine>& Lines() {
    static std::vector<DrawnLine> lines;
    if (lines.empty()) PrintOnce(&lines);
    return lines;
}

void BM_BareQPainterLoop(benchmark::State& state) {
    const std::vector<DrawnLine>& lines = Lines();
    for (auto _ : state) state.SetIterationTime(BareLoopOnce(lines));
    state.counters["lines"] = static_cast<double>(lines.size());
}

// Each iteration also times one bare loop, so the ratio compares runs made side by side.
void BM_PrintThousandMessagesToPdf(benchmark::State& state) {
    const std::vector<DrawnLine>& lines = Lines();
    double printed = 0;
    double bare = 0;
    for (auto _ : state) {
        const double seconds = PrintOnce(nullptr);
        state.SetIterationTime(seconds);
        printed += seconds;
        state.PauseTiming();
        bare += BareLoopOnce(lines);
        state.ResumeTiming();
    }
    state.counters["ratio"] = printed / bare;
    state.counters["target"] = 1.5;
}

BENCHMARK(BM_BareQPainterLoop)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintThousandMessagesToPdf)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
