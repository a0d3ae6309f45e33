/*
 * Keeps the position in twips, converts it at the public calls, and leaves measuring, drawing and
 * sending to the device's virtual methods. While counting_ is set, Print, EndPage and EndDoc skip
 * the output but move the position just the same, so a layout sees the positions it would get when
 * printing.
 */
#include "printer_device.h"

namespace tarnwick {

double PrinterDevice::ToTwips(double value) const {
    // In inches, 0.5 becomes 720 twips; in twips the value passes unchanged.
    return scaleMode_ == scale::Inches ? value * kTwipsPerInch : value;
}

double PrinterDevice::FromTwips(double twips) const {
    return scaleMode_ == scale::Inches ? twips / kTwipsPerInch : twips;
}

void PrinterDevice::SetScaleMode(int mode) {
    if (mode == scale::Twips || mode == scale::Inches) scaleMode_ = mode;
}

void PrinterDevice::SetFontName(const std::string& name) {
    font_.name = name;
    FontChanged();
}

void PrinterDevice::SetFontSize(double points) {
    font_.size = points;
    FontChanged();
}

void PrinterDevice::SetFontBold(bool bold) {
    font_.bold = bold;
    FontChanged();
}

void PrinterDevice::SetFontItalic(bool italic) {
    font_.italic = italic;
    FontChanged();
}

void PrinterDevice::Print(const std::string& text) {
    if (text.empty()) return;
    if (!counting_) DrawText(x_, y_, text);
    x_ += Measure(text).width;
}

void PrinterDevice::EndLine() {
    x_ = 0;
    y_ += LineHeight();
}

void PrinterDevice::NewPage() {
    EndPage(&PrinterDevice::EjectPage);
}

void PrinterDevice::SubmitPage() {
    EndPage(&PrinterDevice::SendPage);
}

void PrinterDevice::EndPage(void (PrinterDevice::*output)()) {
    if (counting_) {
        ++counting_->pages;
    } else {
        (this->*output)();
    }
    x_ = y_ = 0;
}

void PrinterDevice::EndDoc() {
    if (!counting_) SendDocument();
    x_ = y_ = 0;
}

void PrinterDevice::BeginCounting() {
    // Pages start at 1 for the page already begun, so two page ends give 3. A second call before
    // EndCounting would overwrite the saved state.
    counting_ = Counting{x_, y_, scaleMode_, font_, 1};
}

int PrinterDevice::EndCounting() {
    if (!counting_) return 0;
    const Counting saved = *counting_;
    counting_.reset();
    x_ = saved.x;
    y_ = saved.y;
    scaleMode_ = saved.scaleMode;
    const bool fontChanged = font_.name != saved.font.name || font_.size != saved.font.size ||
                             font_.bold != saved.font.bold || font_.italic != saved.font.italic;
    // Restored before FontChanged runs, so that the device finds the old font in Font().
    font_ = saved.font;
    if (fontChanged) FontChanged();
    return saved.pages;
}

}  // namespace tarnwick
