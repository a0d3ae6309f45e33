#pragma once
// The printer as the page layout sees it: a page with a current position, a unit, a current
// font, text measurement and text output. Positions count from the top left of the printable
// area. The arithmetic of positions and units lives here once, in twips, so that the real
// printer and the recording one in the tests place every line by the same rules; a device
// only measures, draws and sends pages.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

namespace scale {
inline constexpr int Twips = 1;   // the device's initial unit, 1/1440 inch
inline constexpr int Inches = 5;  // the unit the page layout works in
}  // namespace scale

inline constexpr double kTwipsPerInch = 1440.0;

// A printer that cannot take the job or fails while printing. what() names the printer and
// the reason, in words for the user.
class PrinterFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct DeviceFont {
    std::string name;
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
};

// Width and height in twips.
struct Extent {
    double width = 0;
    double height = 0;
};

class PrinterDevice {
  public:
    explicit PrinterDevice(DeviceFont initialFont) : font_(std::move(initialFont)) {}
    virtual ~PrinterDevice() = default;
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    // In the current unit.
    double CurrentX() const { return FromTwips(x_); }
    double CurrentY() const { return FromTwips(y_); }
    void SetCurrentX(double x) { x_ = ToTwips(x); }
    void SetCurrentY(double y) { y_ = ToTwips(y); }
    double ScaleWidth() const { return FromTwips(PrintableArea().width); }
    double ScaleHeight() const { return FromTwips(PrintableArea().height); }

    // scale::Twips or scale::Inches; any other value leaves the unit as it is. The position
    // stays where it is on the page and is only expressed in the new unit.
    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode);

    double TextWidth(const std::string& text) const { return FromTwips(Measure(text).width); }
    double TextHeight(const std::string& text) const { return FromTwips(Measure(text).height); }

    virtual int FontCount() const = 0;
    virtual std::string Fonts(int i) const = 0;  // 0-based

    const std::string& FontName() const { return font_.name; }
    double FontSize() const { return font_.size; }
    bool FontBold() const { return font_.bold; }
    bool FontItalic() const { return font_.italic; }
    void SetFontName(const std::string& name);
    void SetFontSize(double points);
    void SetFontBold(bool bold);
    void SetFontItalic(bool italic);

    // Draws text (UTF-8) at the current position and moves CurrentX behind it.
    void Print(const std::string& text);
    // CurrentX to 0, CurrentY down by one line of the current font.
    void EndLine();
    // Ends the current page and starts the next; the position goes to the top left.
    void NewPage();
    // Ends the current page and has it printed before this returns, as a job of its own when
    // the printer only prints whole jobs; the next output starts a new page. Unit and font
    // stay.
    void SubmitPage();
    // Ends the document, the print job. Unit and font stay for the next document.
    void EndDoc();

    // Between these two, text is laid out and measured as ever but nothing reaches the
    // printer: how many pages a printout takes, before any of it is printed. EndCounting
    // gives the pages of the document laid out since BeginCounting and puts position, unit
    // and font back as they were.
    void BeginCounting();
    int EndCounting();

  protected:
    const DeviceFont& Font() const { return font_; }

    // All in twips.
    virtual Extent PrintableArea() const = 0;
    virtual Extent Measure(const std::string& text) const = 0;
    virtual double LineHeight() const = 0;
    // The current font changed; the next Measure and DrawText use it.
    virtual void FontChanged() {}
    virtual void DrawText(double x, double y, const std::string& text) = 0;
    virtual void EjectPage() = 0;
    virtual void SendPage() = 0;
    virtual void SendDocument() = 0;

  private:
    // The page ends: counted while counting, else output (EjectPage or SendPage) hands it to
    // the device. What follows starts at the top left.
    void EndPage(void (PrinterDevice::*output)());
    double ToTwips(double value) const;
    double FromTwips(double twips) const;

    double x_ = 0;  // twips
    double y_ = 0;
    int scaleMode_ = scale::Twips;
    DeviceFont font_;

    struct Counting {
        double x, y;
        int scaleMode;
        DeviceFont font;
        int pages;
    };
    std::optional<Counting> counting_;
};

}  // namespace tarnwick

namespace tarnwick {

// Where a print run goes: the desktop's default printer, or PDF files when the machine has
// no printer at all.
enum class PrinterReadiness {
    Printer,      // the default queue takes jobs
    PdfFallback,  // no printer: each copy becomes a PDF file
    Unavailable,  // a printer is set up but refuses jobs; printer and reason say which and why
};

struct PrinterChoice {
    PrinterReadiness readiness = PrinterReadiness::PdfFallback;
    std::string printer;
    std::string reason;
};

class PrintTarget {
  public:
    virtual ~PrintTarget() = default;
    // Looks at the printer before the first page and makes the device ready for it.
    virtual PrinterChoice Prepare() = 0;
    // The device of the run; valid once Prepare said Printer or PdfFallback.
    virtual PrinterDevice& Device() = 0;
    // The PDF files written so far, in order: the copies when there is no printer, the
    // pages of a job the printer did not take.
    virtual std::vector<std::string> WrittenFiles() const = 0;
};

}  // namespace tarnwick
