// The two names the printer module makes available to the printing program.

#include "printer_module.h"
#include "qt_print_target.h"
#include "tarnwick/version.h"

extern "C" __attribute__((visibility("default"))) const char* TarnwickPrinterModuleVersion() {
    return TARNWICK_VERSION;
}

extern "C" __attribute__((visibility("default"))) tarnwick::PrintTarget* TarnwickMakePrintTarget(
    const char* pdfFolder, const char* stamp) {
    return new tarnwick::QtPrintTarget(pdfFolder, stamp);
}
