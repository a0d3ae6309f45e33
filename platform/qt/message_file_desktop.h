#pragma once
// The desktop of a window program that works on the message file, as its main() makes it.

#include "lock_file_instance_guard.h"
#include "process_launcher.h"
#include "program_services.h"
#include "qt_settings_store.h"
#include "suite_file_system.h"
#include "system_clock.h"

namespace tarnwick {

// The boxes stay the program's own, since only some programs' boxes sound; the guard, which
// lets one copy of the program run per message file whichever session starts it, shows its
// doubts about a lock file through them; the settings store tells through them of a choice
// the disk refused.
struct MessageFileDesktop {
    explicit MessageFileDesktop(Dialogs& boxes)
        : dialogs(boxes), settings(&boxes), instanceGuard(GuardScope::MessageFile, &boxes) {}

    ProgramServices Services() {
        return {dialogs, settings, clock, files, launcher, instanceGuard};
    }

    Dialogs& dialogs;
    QtSettingsStore settings;
    SystemClock clock;
    SuiteFileSystem files;
    ProcessLauncher launcher;
    LockFileInstanceGuard instanceGuard;
};

}  // namespace tarnwick
