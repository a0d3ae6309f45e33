// Perchet.exe: the suite's resident tray program. Only wires the desktop into the tray form.

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include "boot_time_clock.h"
#include "catalogue.h"
#include "kernel_version_query.h"
#include "lock_file_instance_guard.h"
#include "perchet_form.h"
#include "process_launcher.h"
#include "program_directory.h"
#include "qt_dialogs.h"
#include "qt_settings_store.h"
#include "sdl_sound_device.h"
#include "suite_application.h"
#include "suite_file_system.h"
#include "suite_icon.h"
#include "tray_icon_shell.h"
#include "xdg_autostart_links.h"

namespace {

// Tests shorten the waits a user never notices: how long to wait for a tray at logon, and
// the auto-clock's tick.
int EnvironmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

}  // namespace

int main(int, char** argv) {
    using namespace tarnwick;
    SuiteApplication app(argv);
    // The program lives in the notification area; closing a box or the auto-clock window
    // must not end it.
    app.setQuitOnLastWindowClosed(false);
    EnterProgramDirectory();

    SdlSoundDevice sound;
    QtDialogs dialogs(&sound);
    QtSettingsStore settings(&dialogs);
    SuiteFileSystem files;
    ProcessLauncher launcher;
    LockFileInstanceGuard instanceGuard;
    TrayIconShell shell;
    KernelVersionQuery version;
    XdgAutostartLinks links;
    BootTimeClock bootClock;
    const QIcon icon = tray::SuiteIcon();
    QApplication::setWindowIcon(icon);

    const auto pause = [](int milliseconds) {
        QEventLoop wait;
        QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
        wait.exec();
    };
    tray::TrayServices services{dialogs,
                                settings,
                                files,
                                launcher,
                                instanceGuard,
                                shell,
                                version,
                                links,
                                bootClock,
                                shell.RegisterIcon(icon),
                                EnvironmentNumber("TARNWICK_TRAY_WAIT_SECONDS", 30),
                                pause,
                                EnvironmentNumber("TARNWICK_CLOCK_TICK_MS", 60000)};

    tray::Perchet form(services);
    form.setWindowIcon(icon);
    // Window rules and the tests know the program's windows by their X11 class, which Qt
    // takes from the program file's name with the first window it makes and keeps. Trays that
    // list their items by title show the application's name: the suite's, from here on.
    form.winId();
    QApplication::setApplicationName(QString::fromUtf8(kSuiteTitle));
    shell.SetMenu(form.main);
    QObject::connect(&form, &tray::Perchet::Unloaded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    if (form.Load() != tray::LoadResult::Running) return 0;
    return app.exec();
}
