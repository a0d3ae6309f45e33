#include "qt_printer_device.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace tarnwick {

QFont PrintFace(const DeviceFont& font) {
    const QString name = QString::fromStdString(font.name);
    QStringList families{name};
    if (name.compare("Times New Roman", Qt::CaseInsensitive) == 0) families << "Liberation Serif";
    if (name.compare("Arial", Qt::CaseInsensitive) == 0) families << "Liberation Sans";
    if (name.compare("Courier New", Qt::CaseInsensitive) == 0) families << "Liberation Mono";
    QFont face;
    face.setFamilies(families);
    face.setPointSizeF(font.size > 0 ? font.size : 1);
    face.setBold(font.bold);
    face.setItalic(font.italic);
    return face;
}

QtPrinterDevice::QtPrinterDevice(const QPageLayout& layout, DocumentSink& sink)
    : PrinterDevice({"Arial", 10, false, false}),
      sink_(sink),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      families_(QFontDatabase::families()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setPageLayout(layout);
    printer_->setDocName("Tarnwick messages");
    printer_->setCreator("Tarnwick");
    qfont_ = PrintFace(Font());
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
    return pixels * kTwipsPerInch / printer_->resolution();
}

double QtPrinterDevice::ToPixels(double twips) const {
    return twips * printer_->resolution() / kTwipsPerInch;
}

Extent QtPrinterDevice::PrintableArea() const {
    const QRect area = printer_->pageLayout().paintRectPixels(printer_->resolution());
    return {ToTwips(area.width()), ToTwips(area.height())};
}

Extent QtPrinterDevice::Measure(const std::string& text) const {
    const QFontMetricsF metrics(qfont_, printer_.get());
    return {ToTwips(metrics.horizontalAdvance(QString::fromStdString(text))),
            ToTwips(metrics.height())};
}

double QtPrinterDevice::LineHeight() const {
    return ToTwips(QFontMetricsF(qfont_, printer_.get()).height());
}

void QtPrinterDevice::FontChanged() {
    qfont_ = PrintFace(Font());
    if (painter_.isActive()) painter_.setFont(qfont_);
}

void QtPrinterDevice::Begin() {
    if (painter_.isActive()) return;
    file_ = sink_.NextFile();
    printer_->setOutputFileName(QString::fromStdString(file_));
    if (!painter_.begin(printer_.get()))
        throw PrinterFailure("The file \"" + file_ + "\" cannot be written.");
    painter_.setFont(qfont_);
    painter_.setPen(Qt::black);
}

void QtPrinterDevice::Finish() {
    Begin();  // an empty document is still a document
    painter_.end();
    sink_.Finished(file_);
}

void QtPrinterDevice::DrawText(double x, double y, const std::string& text) {
    Begin();
    const QFontMetricsF metrics(qfont_, printer_.get());
    painter_.drawText(QPointF(ToPixels(x), ToPixels(y) + metrics.ascent()),
                      QString::fromStdString(text));
}

void QtPrinterDevice::EjectPage() {
    Begin();
    printer_->newPage();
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
