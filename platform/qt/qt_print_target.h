#pragma once
// Where the printing program's pages go on this desktop: the default print queue when there
// is one, each document a job of its own; with no printer at all, one PDF file a copy in the
// given folder, named by the time of the run and the copy, never over an existing file.

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "printer_device.h"
#include "qt_printer_device.h"

namespace tarnwick {

// "Tarnwick messages 2026-12-21 10-00 copy 2.pdf" in folder, or with " (2)", " (3)" ...
// before the extension when that name is taken.
std::string PdfFileName(const std::string& folder, const std::string& stamp, int copy);

// "Tarnwick messages 2026-12-21 10-00 not printed.pdf" in folder, likewise never taken: the
// pages of a job the print queue did not take.
std::string UnprintedFileName(const std::string& folder, const std::string& stamp);

// The page the messages are laid out on when there is no printer to ask: the locale's paper
// (Letter where the locale measures in inches, else A4) with a quarter-inch border.
QPageLayout FallbackPageLayout();

class QtPrintTarget : public PrintTarget, private DocumentSink {
  public:
    // stamp is the date and time of the run as it goes into file names ("2026-12-21 10-00").
    QtPrintTarget(std::string pdfFolder, std::string stamp);
    ~QtPrintTarget() override;

    PrinterChoice Prepare() override;
    PrinterDevice& Device() override;
    std::vector<std::string> WrittenFiles() const override { return written_; }

  private:
    void Keep(const std::string& file);
    std::string NextFile() override;
    void Finished(const std::string& file) override;
    bool PageIsJob() const override { return !printer_.empty(); }

    std::string pdfFolder_;
    std::string stamp_;
    std::string printer_;  // the queue, empty when printing to files
    std::unique_ptr<QTemporaryDir> spool_;
    std::unique_ptr<QtPrinterDevice> device_;
    std::vector<std::string> written_;
    int documents_ = 0;
};

}  // namespace tarnwick
