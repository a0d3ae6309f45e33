// The printing program's printer side, loaded from its module at the first print.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "printer_module.h"

namespace tarnwick::print {
namespace {

TEST(DeferredPrintTarget, LoadsTheModuleAtTheFirstPrepareAndHandsOverToItsTarget) {
    // No print server: the module's target chooses PDF files in the folder.
    setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
    const std::string folder = std::filesystem::temp_directory_path().string();
    DeferredPrintTarget target(PRINTER_MODULE, folder, "2026-12-21 10-00");
    EXPECT_TRUE(target.WrittenFiles().empty());
    EXPECT_THROW(target.Device(), std::logic_error);
    const PrinterChoice choice = target.Prepare();
    EXPECT_EQ(choice.readiness, PrinterReadiness::PdfFallback) << choice.reason;
    EXPECT_GT(target.Device().FontCount(), 0);
    EXPECT_TRUE(target.WrittenFiles().empty());
}

TEST(DeferredPrintTarget, AMissingModuleRefusesThePrintAndNamesTheFile) {
    const std::string module = "/nonexistent/Pressel-printer.so";
    DeferredPrintTarget target(module, "/tmp", "2026-12-21 10-00");
    const PrinterChoice choice = target.Prepare();
    EXPECT_EQ(choice.readiness, PrinterReadiness::Unavailable);
    EXPECT_EQ(choice.printer, module);
    EXPECT_FALSE(choice.reason.empty());
    EXPECT_THROW(target.Device(), std::logic_error);
}

// A printing program left running while the suite is upgraded finds a module of another
// version: it refuses the print, naming both versions, and makes nothing of the module's.
TEST(DeferredPrintTarget, AModuleOfAnotherVersionRefusesThePrint) {
    DeferredPrintTarget target(PRINTER_MODULE, "/tmp", "2026-12-21 10-00", "0.9");
    const PrinterChoice choice = target.Prepare();
    EXPECT_EQ(choice.readiness, PrinterReadiness::Unavailable);
    EXPECT_EQ(choice.printer, PRINTER_MODULE);
    EXPECT_NE(choice.reason.find("Tarnwick " TARNWICK_VERSION), std::string::npos) << choice.reason;
    EXPECT_NE(choice.reason.find("Tarnwick 0.9"), std::string::npos) << choice.reason;
    EXPECT_THROW(target.Device(), std::logic_error);
}

}  // namespace
}  // namespace tarnwick::print
