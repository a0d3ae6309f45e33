#pragma once
// A printer on paper that is never printed: fixed, simple metrics and a record of every
// piece of text with its place, page and document, so that tests read the layout exactly.
// Standard C++ only.

#include <string>
#include <vector>

#include "printer_device.h"

namespace tarnwick::testing {

struct PrintedText {
    int document;  // 1-based: each EndDoc or SubmitPage starts the next
    int page;      // 1-based within the document
    double x;      // inches from the top left of the printable area
    double y;
    std::string text;
    DeviceFont font;
};

// Printable area 8 by 10 inches. A character (code point) is size x 9 twips wide, so at
// 16 points it is 0.1 in; a line is size x 20 twips high (0.2222 in at 16 points).
class RecordingPrinterDevice : public PrinterDevice {
  public:
    RecordingPrinterDevice() : PrinterDevice({"Courier New", 12, false, false}) {}

    int FontCount() const override { return static_cast<int>(fonts.size()); }
    std::string Fonts(int i) const override { return fonts.at(static_cast<std::size_t>(i)); }

    static double CharactersOf(const std::string& text) {
        double n = 0;
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80) ++n;
        return n;
    }

    // The visible text only: spaces alone are kept out of the record.
    std::vector<PrintedText> Visible() const {
        std::vector<PrintedText> out;
        for (const PrintedText& t : printed)
            if (t.text.find_first_not_of(' ') != std::string::npos) out.push_back(t);
        return out;
    }

    std::vector<std::string> fonts = {"Arial", "Courier New", "Times New Roman"};
    std::vector<PrintedText> printed;
    std::vector<std::string> events;  // "page", "submit", "enddoc" in order
    std::vector<std::string> fontNamesSet;
    int document = 1;
    int page = 1;
    bool failOnEndDoc = false;
    int endDocsBeforeFailure = 0;  // with failOnEndDoc, the documents that still go out

  protected:
    Extent PrintableArea() const override { return {8 * 1440.0, 10 * 1440.0}; }
    Extent Measure(const std::string& text) const override {
        return {CharactersOf(text) * Font().size * 9, Font().size * 20};
    }
    double LineHeight() const override { return Font().size * 20; }
    void FontChanged() override { fontNamesSet.push_back(Font().name); }
    void DrawText(double x, double y, const std::string& text) override {
        printed.push_back({document, page, x / 1440, y / 1440, text, Font()});
    }
    void EjectPage() override {
        events.push_back("page");
        ++page;
    }
    void SendPage() override {
        events.push_back("submit");
        ++document;
        page = 1;
    }
    void SendDocument() override {
        events.push_back("enddoc");
        if (failOnEndDoc && endDocs_++ >= endDocsBeforeFailure)
            throw PrinterFailure("The printer \"Office\" failed: out of paper");
        ++document;
        page = 1;
    }

  private:
    int endDocs_ = 0;
};

// A print target with a scripted answer to Prepare and the recording device behind it.
class RecordingPrintTarget : public PrintTarget {
  public:
    PrinterChoice Prepare() override {
        ++prepared;
        return choice;
    }
    PrinterDevice& Device() override { return device; }
    std::vector<std::string> WrittenFiles() const override { return files; }

    RecordingPrinterDevice device;
    PrinterChoice choice{PrinterReadiness::Printer, "Office", ""};
    std::vector<std::string> files;
    int prepared = 0;
};

}  // namespace tarnwick::testing
