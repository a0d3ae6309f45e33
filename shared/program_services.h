#pragma once
// What every window program of the suite asks of the desktop, handed in by main() so that its
// windows run unchanged against the test doubles. Each program's services add their own.

#include "clock.h"
#include "dialogs.h"
#include "files.h"
#include "launcher.h"
#include "settings_store.h"

namespace tarnwick {

struct ProgramServices {
    Dialogs& dialogs;
    SettingsStore& settings;
    Clock& clock;
    FileSystem& files;
    Launcher& launcher;
    InstanceGuard& instanceGuard;
};

}  // namespace tarnwick
