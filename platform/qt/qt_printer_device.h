#pragma once
// The printer device on Qt: each document is painted with QPainter into a PDF file through
// QPrinter, which a sink then keeps or hands to a print queue.

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "print_face.h"
#include "printer_device.h"

namespace tarnwick {

// Where the finished documents go.
class DocumentSink {
  public:
    virtual ~DocumentSink() = default;
    // The file the next document is painted into.
    virtual std::string NextFile() = 0;
    // The document in file is complete. Throws PrinterFailure when it cannot be printed.
    virtual void Finished(const std::string& file) = 0;
    // True when a page only reaches paper as a job of its own (a print queue); false when a
    // page is out as soon as it is ended (a file).
    virtual bool PageIsJob() const = 0;
};

class QtPrinterDevice : public PrinterDevice {
  public:
    QtPrinterDevice(const QPageLayout& layout, DocumentSink& sink);
    ~QtPrinterDevice() override;

    int FontCount() const override;
    std::string Fonts(int i) const override;

  protected:
    Extent PrintableArea() const override;
    Extent Measure(const std::string& text) const override;
    double LineHeight() const override;
    void FontChanged() override;
    void DrawText(double x, double y, const std::string& text) override;
    void EjectPage() override;
    void SendPage() override;
    void SendDocument() override;

  private:
    static std::array<double, 128> Unmeasured() {
        std::array<double, 128> widths;
        widths.fill(-1);
        return widths;
    }
    void Begin();
    void Finish();
    // Pieces printed one after another on a line go to the page as one run of text: a PDF
    // then holds a line as a line, and painting is as quick as painting whole lines.
    void Flush();
    double Width(const std::string& text) const;
    // The current font as Qt knows it, made when first needed after a change: a page start
    // sets face, size and style one after another.
    void Realize() const;
    double ToTwips(double pixels) const;
    double ToPixels(double twips) const;

    DocumentSink& sink_;
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    struct Face {
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        // Widths in device pixels of the texts measured in this font; a printout measures
        // the same words over and over.
        std::unordered_map<std::string, double> widths;
        std::array<double, 128> asciiWidths = Unmeasured();
    };
    mutable std::unordered_map<std::string, Face> faces_;
    mutable Face* face_ = nullptr;  // null after a change, until Realize()
    std::string pending_;           // UTF-8, made a QString once per run of text
    Face* pendingFace_ = nullptr;
    Face* paintedFace_ = nullptr;  // the painter's font
    double pendingX_ = 0;          // twips
    double pendingY_ = 0;
    double pendingEnd_ = 0;
    bool pageEjected_ = false;  // the page is ended, the next not yet begun
    std::string file_;
    Extent area_;
    double resolution_ = 1200;
    QStringList families_;
};

}  // namespace tarnwick
