#include "printer_device.h"

namespace tarnwick {

double PrinterDevice::ToTwips(double value) const {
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
    DrawText(x_, y_, text);
    x_ += Measure(text).width;
}

void PrinterDevice::EndLine() {
    x_ = 0;
    y_ += LineHeight();
}

void PrinterDevice::NewPage() {
    EjectPage();
    x_ = y_ = 0;
}

void PrinterDevice::SubmitPage() {
    SendPage();
    x_ = y_ = 0;
}

void PrinterDevice::EndDoc() {
    SendDocument();
    x_ = y_ = 0;
}

}  // namespace tarnwick
