// Wardell.EXE: the message checker. It has no window of its own; it wires the desktop into
// one checker run and ends when the run does.

#include <QApplication>
#include <string>
#include <vector>

#include "checker_run.h"
#include "lock_file_instance_guard.h"
#include "mm_player.h"
#include "program_directory.h"
#include "qt_dialogs.h"
#include "qt_settings_store.h"
#include "record_file.h"
#include "sdl_sound_device.h"
#include "suite_application.h"
#include "suite_file_system.h"
#include "system_clock.h"

int main(int argc, char** argv) {
    using namespace tarnwick;

    // The preview line travels in the arguments, in any text the user wrote, so Qt is not
    // given the chance to take a word of it for one of its own options.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    SuiteApplication app(argv);
    // The program's own title reaches the desktop as the class of its windows. It is not the
    // display name, which Qt would add to every box's title bar, and every box is titled
    // "Tarnwick" alone.
    QApplication::setApplicationName(checker::kApplicationTitle);
    // Boxes come and go one after another; closing one must not end the program between them.
    app.setQuitOnLastWindowClosed(false);
    EnterProgramDirectory();

    // One check per login at a time. Another login's check must run even while a box of this
    // one waits for somebody who has walked away: each person's reminders are theirs, and the
    // one write a check makes, the end of a suspension, is safe beside another check's.
    LockFileInstanceGuard instances(GuardScope::Session);
    SystemClock clock;
    SuiteFileSystem files;
    SdlSoundDevice sound;
    QtDialogs dialogs(&sound);
    QtSettingsStore settings(&dialogs);
    MMPlayerCls player(sound, dialogs);
    MessageDatabase database;

    checker::CheckerRun run({clock, dialogs, settings, files, instances, player}, database);
    checker::RunEnd end = run.Run(arguments);
    return end == checker::RunEnd::DatabaseUnavailable ? 1 : 0;
}
