// Scribbet: the suite's message editor. Only wires the desktop into the main window.

#include <QApplication>

#include "desktop_folders.h"
#include "editor_services.h"
#include "lock_file_instance_guard.h"
#include "main_window.h"
#include "process_launcher.h"
#include "program_directory.h"
#include "qt_dialogs.h"
#include "qt_settings_store.h"
#include "record_file.h"
#include "sdl_sound_device.h"
#include "suite_file_system.h"
#include "system_clock.h"

int main(int argc, char** argv) {
    using namespace tarnwick;
    QApplication app(argc, argv);
    EnterProgramDirectory();

    // The boxes sound their alerts, as a desktop's boxes do.
    SdlSoundDevice sound;
    QtDialogs dialogs(&sound);
    QtSettingsStore settings;
    SystemClock clock;
    SuiteFileSystem files;
    ProcessLauncher launcher;
    // One editor per message file, whichever session starts it.
    LockFileInstanceGuard instanceGuard(GuardScope::MessageFile);
    DesktopSystemFolders systemFolders;
    MessageDatabase database;
    const editor::DateTimeToolFinder findDateTimeTool = []() -> std::optional<editor::ToolCommand> {
        std::optional<DateTimeTool> tool = FindDateTimeSettingsTool();
        if (!tool) return std::nullopt;
        return editor::ToolCommand{tool->program, tool->arguments};
    };

    editor::Main window({dialogs, settings, clock, files, launcher, instanceGuard, systemFolders,
                         findDateTimeTool, database});
    switch (window.Load()) {
        case editor::LoadResult::AlreadyRunning:
            return 0;
        case editor::LoadResult::DatabaseFailed:
            return 1;
        case editor::LoadResult::Shown:
            break;
    }
    return app.exec();
}
