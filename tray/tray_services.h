#pragma once
// Everything the tray program asks of the desktop, handed in by main() so that the same
// forms run against the test doubles.

#include <cstdint>
#include <functional>

#include "boot_clock.h"
#include "dialogs.h"
#include "files.h"
#include "launcher.h"
#include "notify_shell.h"
#include "settings_store.h"
#include "shell_links.h"
#include "version_query.h"

namespace tarnwick::tray {

struct TrayServices {
    Dialogs& dialogs;
    SettingsStore& settings;
    FileSystem& files;
    Launcher& launcher;
    InstanceGuard& instanceGuard;
    NotifyShell& shell;
    VersionQuery& version;
    ShellLinks& links;
    BootClock& bootClock;
    // The shell's handle of the suite's icon.
    std::uint32_t formIcon = 0;
    // How long start-up waits for the desktop's tray to come up, asking once a second;
    // pause(ms) lets the program go on handling events meanwhile.
    int trayWaitSeconds = 30;
    std::function<void(int milliseconds)> pause;
    // The auto-clock's tick.
    int tickMilliseconds = 60000;
};

}  // namespace tarnwick::tray
