#pragma once
// Running text on the printer: page starts with their title, margins and font, word
// wrapping, tab stops and page breaks. Every position after the first page start is in
// inches from the top left of the printable area.

#include <functional>
#include <string>

#include "dialogs.h"
#include "printer_device.h"

namespace tarnwick {

// Margin on all four sides of the running text, in inches.
inline constexpr double kPageMargin = 0.5;

// The catalogue's page prompt between two pages.

struct PrintFont {
    std::string name;
    int size = 16;  // whole points
    bool bold = false;
    bool italic = false;
};

// Thrown when the user cancels at the page prompt with Paper Saver on: the run ends there.
// Pages already sent stay printed; nothing has been drawn on the page that would follow.
struct PrintCancelled {};

class PrinterCls {
  public:
    // pageTitle gives the title line of each new page.
    PrinterCls(PrinterDevice& device, Dialogs& dialogs, std::function<std::string()> pageTitle);

    // ejectPage non-zero ends the current page first and asks the user to ready the next
    // one; with TurnPage that page is sent at once and Cancel ends the run (PrintCancelled).
    void DoNewPage(int ejectPage, const PrintFont& font, bool Initialize, bool TurnPage);
    // NewPage starts the document's first page. EndDocument and Initialize are not used: the
    // caller ends the document, and a first page always starts 0.5 in from the top.
    void PrintText(const std::string& Text, const PrintFont& font, bool NewPage, bool EndDocument,
                   bool Initialize, bool TurnPage);
    // The shortest run of "-" at least as wide as str in the current font.
    std::string UnderLine(const std::string& str);

    // A line end; when the next line would not fit above the bottom margin, the next page.
    void LineBreak(const PrintFont& font, bool TurnPage);
    // Whether a line of the current font may start at y (inches) and stay on the page.
    bool LineFitsAt(double y) const;
    // A line that must stay whole (a page title, a section banner) and is wider than the
    // printable area is set in a smaller size of the current face until it fits.
    void FitOnLine(const std::string& text);

    // The prompt at each page eject is for paper. Pages that go to files need no turning
    // over and no fresh sheet, so there is nobody to ask and nothing to cancel.
    void SetPagePrompts(bool on) { pagePrompts_ = on; }

  private:
    void NextTabStop();
    // A word that would not fit even a line of its own, broken at the right margin.
    void PrintLongWord(const std::string& word, const PrintFont& font, bool TurnPage);
    double RightLimit() const;

    PrinterDevice& device_;
    Dialogs& dialogs_;
    std::function<std::string()> pageTitle_;
    bool pagePrompts_ = true;
};

}  // namespace tarnwick
