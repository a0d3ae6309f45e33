// The printer device on Qt, painting into PDF files: what a finished file holds.

#include "qt_printer_device.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qt_print_target.h"
#include "writes_fail_from.h"

namespace tarnwick {
namespace {

// Keeps each document in a folder of its own, numbered.
class FolderSink : public DocumentSink {
  public:
    std::string NextFile() override {
        return folder.filePath(QString("doc-%1.pdf").arg(++made)).toStdString();
    }
    void Finished(const std::string& file) override { finished.push_back(file); }
    bool PageIsJob() const override { return false; }

    QTemporaryDir folder;
    int made = 0;
    std::vector<std::string> finished;
};

// The pages of a PDF file as its page tree counts them.
int PagesOf(const std::string& file) {
    QFile pdf(QString::fromStdString(file));
    if (!pdf.open(QIODevice::ReadOnly)) return -1;
    const QString text = QString::fromLatin1(pdf.readAll());
    const auto match = QRegularExpression("/Type\\s*/Pages\\b[^>]*/Count\\s+(\\d+)").match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST(QtPrinterDevice, DocumentEndingAtAPageEjectHasNoEmptyLastPage) {
    // Each way the last page can end: ejected as a page of the document, or sent on its own
    // before a turn-over prompt that was then cancelled.
    for (bool submitted : {false, true}) {
        FolderSink sink;
        QtPrinterDevice device(FallbackPageLayout(), sink);
        device.Print("first page");
        if (submitted) {
            device.SubmitPage();
        } else {
            device.NewPage();
        }
        device.Print("second page");
        if (submitted) {
            device.SubmitPage();
        } else {
            device.NewPage();
        }
        device.EndDoc();
        ASSERT_EQ(sink.finished.size(), 1u);
        EXPECT_EQ(PagesOf(sink.finished[0]), 2) << (submitted ? "submitted" : "ejected");
    }
}

TEST(QtPrinterDevice, PageEjectedBetweenTwoTextsStartsTheSecondPage) {
    FolderSink sink;
    QtPrinterDevice device(FallbackPageLayout(), sink);
    device.Print("one");
    device.NewPage();
    device.NewPage();  // a page left empty on purpose stays
    device.Print("three");
    device.EndDoc();
    ASSERT_EQ(sink.finished.size(), 1u);
    EXPECT_EQ(PagesOf(sink.finished[0]), 3);
}

// Qt's PDF writer tells of no failed write: a disk that runs full leaves a file cut short,
// which no reader can open. It is not handed on as a printout, nor left behind.
TEST(QtPrinterDevice, AFileTheDiskCutShortIsToldAndRemoved) {
    FolderSink sink;
    QtPrinterDevice device(FallbackPageLayout(), sink);
    device.Print("a page of messages");
    std::string error;
    {
        const WritesFailFrom full(1024);
        try {
            device.EndDoc();
        } catch (const PrinterFailure& failure) {
            error = failure.what();
        }
    }
    const QString file = sink.folder.filePath("doc-1.pdf");
    EXPECT_EQ(error, "The file \"" + file.toStdString() +
                         "\" could not be written whole (the disk may be full), so it was "
                         "deleted.");
    EXPECT_TRUE(sink.finished.empty());
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
}  // namespace tarnwick
