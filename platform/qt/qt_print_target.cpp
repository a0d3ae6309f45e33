/*
 * Chooses where a printout goes and sees each finished document there. Prepare leaves printer_
 * naming the default queue or empty, and that string then steers the rest: the folder NextFile
 * draws names from, and whether Finished submits a file or simply keeps it. The device calls back
 * through DocumentSink, NextFile before it paints a document and Finished once the file is whole.
 * Files that stay on disk are gathered in written_.
 */
#include "qt_print_target.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPrinterInfo>

#include "cups_queue.h"
#include "file_access.h"

namespace tarnwick {

namespace {

std::string FreePdfName(const std::string& stem) {
    std::string name = stem + ".pdf";
    // With "stem.pdf" and "stem (2).pdf" both present, the loop stops at n = 3 and gives "stem
    // (3).pdf".
    for (int n = 2; QFileInfo::exists(QString::fromStdString(name)); ++n)
        name = stem + " (" + std::to_string(n) + ").pdf";
    return name;
}

}  // namespace

std::string PdfFileName(const std::string& folder, const std::string& stamp, int copy) {
    return FreePdfName(folder + "/Tarnwick messages " + stamp + " copy " + std::to_string(copy));
}

std::string UnprintedFileName(const std::string& folder, const std::string& stamp) {
    return FreePdfName(folder + "/Tarnwick messages " + stamp + " not printed");
}

QPageLayout FallbackPageLayout() {
    const bool inches = QLocale::system().measurementSystem() != QLocale::MetricSystem;
    // At 72 points to the inch, 18 points make the quarter-inch border.
    return QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(18, 18, 18, 18), QPageLayout::Point);
}

QtPrintTarget::QtPrintTarget(std::string pdfFolder, std::string stamp)
    : pdfFolder_(std::move(pdfFolder)), stamp_(std::move(stamp)) {}

QtPrintTarget::~QtPrintTarget() = default;

PrinterChoice QtPrintTarget::Prepare() {
    const QueueCheck queue = CheckDefaultQueue();
    switch (queue.state) {
        case QueueCheck::State::Refusing:
            return {PrinterReadiness::Unavailable, queue.printer, queue.reason};
        case QueueCheck::State::NoPrinter:
            printer_.clear();
            // DocumentSink is a private base, so the conversion has to be made here, inside a
            // member; make_unique could not make it.
            device_ = std::make_unique<QtPrinterDevice>(FallbackPageLayout(),
                                                        static_cast<DocumentSink&>(*this));
            return {PrinterReadiness::PdfFallback, "", ""};
        case QueueCheck::State::Ready:
            break;
    }
    printer_ = queue.printer;
    // Job files live here until submitted; the folder and whatever is left in it go when this
    // object does.
    spool_ = std::make_unique<QTemporaryDir>();
    if (!spool_->isValid())
        return {PrinterReadiness::Unavailable, printer_,
                "no temporary folder can be made for the print job"};
    // The queue's own paper and unprintable border.
    QPageLayout layout = FallbackPageLayout();
    // A queue Qt does not know gives a null info, and the fallback layout stands.
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer_));
    if (!info.isNull()) {
        QPrinter probe(info, QPrinter::HighResolution);
        layout = probe.pageLayout();
    }
    device_ = std::make_unique<QtPrinterDevice>(layout, static_cast<DocumentSink&>(*this));
    return {PrinterReadiness::Printer, printer_, ""};
}

PrinterDevice& QtPrintTarget::Device() {
    // Without a Prepare first, printer_ is still empty and the pages go to PDF files.
    if (!device_)
        device_ = std::make_unique<QtPrinterDevice>(FallbackPageLayout(),
                                                    static_cast<DocumentSink&>(*this));
    return *device_;
}

std::string QtPrintTarget::NextFile() {
    // Raised before use, so the first document is "copy 1" or "job-1.pdf".
    ++documents_;
    if (printer_.empty()) return PdfFileName(pdfFolder_, stamp_, documents_);
    return spool_->filePath(QString("job-%1.pdf").arg(documents_)).toStdString();
}

// Qt writes the file with the account's umask; in a home that a group shares, the others
// of the group are to read and tidy away these copies as they do the messages.
void QtPrintTarget::Keep(const std::string& file) {
    ::chmod(file.c_str(), static_cast<mode_t>(SharedFileMode(pdfFolder_)));
    written_.push_back(file);
}

void QtPrintTarget::Finished(const std::string& file) {
    if (printer_.empty()) {
        Keep(file);
        return;
    }
    std::string error;
    const std::optional<int> job = SubmitToQueue(printer_, file, "Tarnwick messages", error);
    if (job) {
        QFile::remove(QString::fromStdString(file));
        return;
    }
    // The pages are done; losing them with the job would make the user compose them again
    // once the printer is back. They are kept where a run without a printer keeps its files.
    const std::string kept = UnprintedFileName(pdfFolder_, stamp_);
    // QFile::rename copies when the two folders are on different file systems, and never replaces
    // an existing file.
    if (QFile::rename(QString::fromStdString(file), QString::fromStdString(kept))) {
        Keep(kept);
    } else {
        QFile::remove(QString::fromStdString(file));
    }
    // Asked only after a failure, to choose the message. Keep has already run, so WrittenFiles
    // lists the saved pages although this throws.
    if (!PrintServerRunning())
        throw PrinterFailure("The print server is not running, so the printer \"" + printer_ +
                             "\" cannot take the job.");
    throw PrinterFailure("The printer \"" + printer_ + "\" did not take the job: " + error + ".");
}

}  // namespace tarnwick
