#pragma once
// The printer side of the printing program lives in a module of its own next to the program
// file, loaded when the first print starts. Qt's print support and the print-queue client
// bring twenty libraries that would otherwise all load before the window could open.

#include <memory>
#include <string>

#include "printer_device.h"

namespace tarnwick::print {

// The module's file in the program's directory, and the one name it makes available.
inline constexpr const char* kPrinterModuleFile = "Pressel-printer.so";
inline constexpr const char* kMakePrintTarget = "TarnwickMakePrintTarget";
using MakePrintTargetFunction = PrintTarget* (*)(const char* pdfFolder, const char* stamp);

// A print target that loads the module and makes the real one at the first Prepare.
class DeferredPrintTarget : public PrintTarget {
  public:
    // module is the path of the module's file.
    DeferredPrintTarget(std::string module, std::string pdfFolder, std::string stamp);
    ~DeferredPrintTarget() override;
    DeferredPrintTarget(const DeferredPrintTarget&) = delete;
    DeferredPrintTarget& operator=(const DeferredPrintTarget&) = delete;

    PrinterChoice Prepare() override;
    PrinterDevice& Device() override;
    std::vector<std::string> WrittenFiles() const override;

  private:
    std::string module_;
    std::string pdfFolder_;
    std::string stamp_;
    void* handle_ = nullptr;
    std::unique_ptr<PrintTarget> target_;
};

}  // namespace tarnwick::print
