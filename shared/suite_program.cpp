#include "suite_program.h"

#include "catalogue.h"

namespace tarnwick {

bool StartSuiteProgram(FileSystem& files, Launcher& launcher, Dialogs& dialogs,
                       const std::string& file, const std::vector<std::string>& arguments,
                       WindowStyle style, int missingMessage) {
    if (!FileFound(files, file)) {
        ShowCatalogMessage(dialogs, missingMessage);
        return false;
    }
    return StartFoundProgram(launcher, dialogs, file, arguments, style);
}

bool StartFoundProgram(Launcher& launcher, Dialogs& dialogs, const std::string& program,
                       const std::vector<std::string>& arguments, WindowStyle style) {
    if (launcher.Start(program, arguments, style)) return true;
    // The file is there but would not run (no longer executable, not a program at all): a
    // command that silently did nothing would leave the user waiting for a window, or for the
    // auto-clock's checks, in vain.
    dialogs.MessageBox(program + " could not be started.", box::Exclamation | box::Ok, kSuiteTitle);
    return false;
}

}  // namespace tarnwick
