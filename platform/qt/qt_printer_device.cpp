#include "qt_printer_device.h"

#include <QFile>
#include <QFontDatabase>
#include <cmath>

namespace tarnwick {

namespace {

// Qt's PDF writer tells of no failed write, and a disk that ran full leaves the file cut
// short. A PDF is whole once its last line, the end-of-file mark, is there.
bool WrittenWhole(const std::string& file) {
    QFile pdf(QString::fromStdString(file));
    constexpr qint64 kTail = 16;
    if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < kTail || !pdf.seek(pdf.size() - kTail))
        return false;
    return pdf.read(kTail).trimmed().endsWith("%%EOF");
}

}  // namespace

QtPrinterDevice::QtPrinterDevice(const QPageLayout& layout, DocumentSink& sink)
    : PrinterDevice({"Arial", 10, false, false}),
      sink_(sink),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      families_(QFontDatabase::families()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setPageLayout(layout);
    printer_->setDocName("Tarnwick messages");
    printer_->setCreator("Tarnwick");
    // Asked for at every word; the printer would work it out anew each time.
    resolution_ = printer_->resolution();
    const QRect area = printer_->pageLayout().paintRectPixels(printer_->resolution());
    area_ = {ToTwips(area.width()), ToTwips(area.height())};
}

QtPrinterDevice::~QtPrinterDevice() {
    // A run that ended in the middle of a document (Cancel at a page prompt) leaves no half
    // job behind.
    if (painter_.isActive()) painter_.end();
}

int QtPrinterDevice::FontCount() const {
    return static_cast<int>(families_.size());
}

std::string QtPrinterDevice::Fonts(int i) const {
    return families_.value(i).toStdString();
}

double QtPrinterDevice::ToTwips(double pixels) const {
    return pixels * kTwipsPerInch / resolution_;
}

double QtPrinterDevice::ToPixels(double twips) const {
    return twips * resolution_ / kTwipsPerInch;
}

Extent QtPrinterDevice::PrintableArea() const {
    return area_;
}

void QtPrinterDevice::Realize() const {
    if (face_) return;
    const DeviceFont& font = Font();
    const std::string key = font.name + '\n' + std::to_string(font.size) + (font.bold ? "b" : "") +
                            (font.italic ? "i" : "");
    Face& face = faces_[key];
    if (!face.metrics) {
        face.font = PrintFace(font);
        face.metrics = std::make_unique<QFontMetricsF>(face.font, printer_.get());
    }
    face_ = &face;
}

double QtPrinterDevice::Width(const std::string& text) const {
    Realize();
    // Spaces are printed one at a time, and each one measured.
    const bool oneAscii = text.size() == 1 && static_cast<unsigned char>(text[0]) < 128;
    if (oneAscii) {
        double& width = face_->asciiWidths[static_cast<unsigned char>(text[0])];
        if (width < 0) width = face_->metrics->horizontalAdvance(QString(QLatin1Char(text[0])));
        return width;
    }
    auto found = face_->widths.find(text);
    if (found == face_->widths.end()) {
        const double width = face_->metrics->horizontalAdvance(QString::fromStdString(text));
        found = face_->widths.emplace(text, width).first;
    }
    return found->second;
}

Extent QtPrinterDevice::Measure(const std::string& text) const {
    return {ToTwips(Width(text)), LineHeight()};
}

double QtPrinterDevice::LineHeight() const {
    Realize();
    return ToTwips(face_->metrics->height());
}

void QtPrinterDevice::FontChanged() {
    // What is pending was measured in the font it was printed in, and is painted in it.
    Flush();
    face_ = nullptr;
}

void QtPrinterDevice::Flush() {
    if (pending_.empty()) return;
    if (paintedFace_ != pendingFace_) {
        painter_.setFont(pendingFace_->font);
        paintedFace_ = pendingFace_;
    }
    painter_.drawText(
        QPointF(ToPixels(pendingX_), ToPixels(pendingY_) + pendingFace_->metrics->ascent()),
        QString::fromStdString(pending_));
    pending_.clear();
}

void QtPrinterDevice::Begin() {
    if (painter_.isActive()) {
        if (pageEjected_) {
            pageEjected_ = false;
            printer_->newPage();
        }
        return;
    }
    file_ = sink_.NextFile();
    printer_->setOutputFileName(QString::fromStdString(file_));
    if (!painter_.begin(printer_.get()))
        throw PrinterFailure("The file \"" + file_ + "\" cannot be written.");
    painter_.setPen(Qt::black);
    paintedFace_ = nullptr;
}

void QtPrinterDevice::Finish() {
    // A page ejected last holds nothing yet: the document ends without it.
    pageEjected_ = false;
    Begin();  // an empty document is still a document
    Flush();
    painter_.end();
    if (!WrittenWhole(file_)) {
        // No reader could open it: kept, it would pass for a printout.
        QFile::remove(QString::fromStdString(file_));
        throw PrinterFailure("The file \"" + file_ +
                             "\" could not be written whole (the disk may be full), so it was "
                             "deleted.");
    }
    sink_.Finished(file_);
}

void QtPrinterDevice::DrawText(double x, double y, const std::string& text) {
    Begin();
    const bool follows = !pending_.empty() && y == pendingY_ && std::abs(x - pendingEnd_) < 0.01;
    if (!follows) {
        Flush();
        pendingX_ = x;
        pendingY_ = y;
    }
    Realize();
    pendingFace_ = face_;
    pending_ += text;
    pendingEnd_ = x + ToTwips(Width(text));
}

void QtPrinterDevice::EjectPage() {
    Begin();
    Flush();
    // The next page is begun by what is drawn on it. A run that ends at a page eject (Cancel
    // at the turn-over prompt) would otherwise leave an empty last page.
    pageEjected_ = true;
}

void QtPrinterDevice::SendPage() {
    if (sink_.PageIsJob()) {
        Finish();
    } else {
        EjectPage();
    }
}

void QtPrinterDevice::SendDocument() {
    Finish();
}

}  // namespace tarnwick
