#pragma once
// The printer side of the printing program lives in a module of its own next to the program
// file, loaded when the first print starts. Qt's print support and the print-queue client
// bring twenty libraries that would otherwise all load before the window could open.

#include <memory>
#include <string>

#include "printer_device.h"
#include "tarnwick/version.h"

namespace tarnwick::print {

// The module's file in the program's directory, and the two names it makes available: the
// version of the suite it was built with, and the maker of its print target. A printing
// program left running while the suite is upgraded meets a module built from other classes
// than its own: it refuses that module instead of calling into it.
inline constexpr const char* kPrinterModuleFile = "Pressel-printer.so";
inline constexpr const char* kModuleVersion = "TarnwickPrinterModuleVersion";
inline constexpr const char* kMakePrintTarget = "TarnwickMakePrintTarget";
using ModuleVersionFunction = const char* (*)();
using MakePrintTargetFunction = PrintTarget* (*)(const char* pdfFolder, const char* stamp);

// A print target that loads the module and makes the real one at the first Prepare.
class DeferredPrintTarget : public PrintTarget {
  public:
    // module is the path of the module's file; version the suite's, which the module must
    // have been built with.
    DeferredPrintTarget(std::string module, std::string pdfFolder, std::string stamp,
                        std::string version = TARNWICK_VERSION);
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
    std::string version_;
    void* handle_ = nullptr;
    std::unique_ptr<PrintTarget> target_;
};

}  // namespace tarnwick::print
