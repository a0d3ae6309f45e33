// Structure/Skelder.016: the animated about box. A cartoon over a teal backdrop, with its
// sounds and tune from the files beside it; a click on the backdrop ends it.

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <optional>
#include <string>

#include "cartoon.h"
#include "cartoon_window.h"
#include "immediate_shortcuts.h"
#include "lock_file_instance_guard.h"
#include "mm_player.h"
#include "program_directory.h"
#include "qt_dialogs.h"
#include "qt_settings_store.h"
#include "sdl_sound_device.h"
#include "settings.h"
#include "suite_file_system.h"

namespace {

// The sounds are found by bare name in the home directory's "Structure" folder. Without a
// home directory on record, or when its folder cannot be entered, the program's own folder
// serves: it is that very folder.
void EnterSoundFolder(const tarnwick::SettingsStore& settings) {
    tarnwick::EnterProgramDirectory();
    const std::string home = tarnwick::ReadText(settings, tarnwick::keys::AppDirectory);
    if (home.empty()) return;
    const std::optional<std::string> folder =
        tarnwick::SuiteFileSystem().Resolve(home + "/Structure");
    if (folder) QDir::setCurrent(QString::fromStdString(*folder));
}

}  // namespace

int main(int, char** argv) {
    using namespace tarnwick;
    using namespace tarnwick::skelder;

    // The box takes no arguments; none is handed to Qt either.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    PressButtonsAtOnce(app);
    QApplication::setApplicationName(QStringLiteral("Skelder"));
    app.setQuitOnLastWindowClosed(false);

    // A second copy leaves without a word and without a window.
    LockFileInstanceGuard instances;
    if (!instances.TryAcquire("Skelder")) return 0;

    QtSettingsStore settings;
    EnterSoundFolder(settings);

    SdlSoundDevice sound;
    QtDialogs dialogs;
    MMPlayerCls player(sound, dialogs);
    Cartoon cartoon(player);

    BackDrop backdrop;
    About about(cartoon, &backdrop);
    QObject::connect(&about, &About::ended, &app, [&] {
        sound.StopWave();
        backdrop.hide();
        QCoreApplication::quit();
    });
    // The box must not be left behind on a screen nobody sees any more.
    QObject::connect(&app, &QGuiApplication::screenRemoved, &about, [&](QScreen* gone) {
        if (!backdrop.screen() || backdrop.screen() == gone) about.close();
    });

    backdrop.showFullScreen();
    about.Begin();
    return app.exec();
}
