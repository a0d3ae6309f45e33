/*
 * Puts off loading the printer module until Prepare is first called, then passes every call on to
 * the target made there. Prepare opens the library, looks up its two functions, compares versions
 * and only then makes the target. Device needs a Prepare that got as far as making one, while
 * WrittenFiles may be called at any time.
 */
#include "printer_module.h"

#include <dlfcn.h>

#include <stdexcept>
#include <utility>

namespace tarnwick::print {

DeferredPrintTarget::DeferredPrintTarget(std::string module, std::string pdfFolder,
                                         std::string stamp, std::string version)
    : module_(std::move(module)),
      pdfFolder_(std::move(pdfFolder)),
      stamp_(std::move(stamp)),
      version_(std::move(version)) {}

DeferredPrintTarget::~DeferredPrintTarget() {
    // The target's code is the module's: it goes before the module does.
    target_.reset();
    // Null when Prepare was never called or the library could not be opened.
    if (handle_) dlclose(handle_);
}

PrinterChoice DeferredPrintTarget::Prepare() {
    if (!target_) {
        // RTLD_NOW resolves the module's functions here, so a missing one makes the load fail now
        // instead of ending the program in mid-print. The handle outlives a refusal, so a later
        // Prepare does not open the library again.
        if (!handle_) handle_ = dlopen(module_.c_str(), RTLD_NOW | RTLD_LOCAL);
        void* version = handle_ ? dlsym(handle_, kModuleVersion) : nullptr;
        void* make = version ? dlsym(handle_, kMakePrintTarget) : nullptr;
        if (!make) {
            // A broken install: the run is refused as by a printer that takes no jobs.
            const char* error = dlerror();
            return {PrinterReadiness::Unavailable, module_, error ? error : "cannot be loaded"};
        }
        const std::string built = reinterpret_cast<ModuleVersionFunction>(version)();
        if (built != version_) {
            return {PrinterReadiness::Unavailable, module_,
                    "it belongs to Tarnwick " + built + ", this printing program to Tarnwick " +
                        version_ + ": start the printing program again"};
        }
        target_.reset(
            reinterpret_cast<MakePrintTargetFunction>(make)(pdfFolder_.c_str(), stamp_.c_str()));
    }
    return target_->Prepare();
}

PrinterDevice& DeferredPrintTarget::Device() {
    if (!target_) throw std::logic_error("the printer's device is asked for before Prepare");
    return target_->Device();
}

std::vector<std::string> DeferredPrintTarget::WrittenFiles() const {
    return target_ ? target_->WrittenFiles() : std::vector<std::string>{};
}

}  // namespace tarnwick::print
