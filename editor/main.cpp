// Scribbet: the suite's message editor. Only wires the desktop into the main window.

#include <cstdlib>

#include "desktop_folders.h"
#include "editor_services.h"
#include "image_plugins_ahead.h"
#include "main_window.h"
#include "message_file_desktop.h"
#include "program_directory.h"
#include "qt_dialogs.h"
#include "record_file.h"
#include "sdl_sound_device.h"
#include "suite_application.h"
#include "termination_signals.h"

namespace {

// Writes the count if the program ends by exit() with the database still open.
tarnwick::MessageDatabase* g_openDatabase = nullptr;

void WriteCountOnExit() {
    if (g_openDatabase && g_openDatabase->IsOpen()) g_openDatabase->Commit();
}

class DatabaseAtExit {
  public:
    explicit DatabaseAtExit(tarnwick::MessageDatabase& database) {
        g_openDatabase = &database;
        static const bool registered = std::atexit(WriteCountOnExit) == 0;
        (void)registered;
    }
    ~DatabaseAtExit() { g_openDatabase = nullptr; }
    DatabaseAtExit(const DatabaseAtExit&) = delete;
    DatabaseAtExit& operator=(const DatabaseAtExit&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace tarnwick;
    // The editor takes no arguments, and Qt is given none of them to take for its options.
    (void)argc;
    SuiteApplication app(argv);
    EnterProgramDirectory();
    // The window's group boxes are drawn from pictures.
    const std::jthread imagePlugins = LoadImagePluginsAhead();

    // The boxes sound their alerts, as a desktop's boxes do.
    SdlSoundDevice sound;
    QtDialogs dialogs(&sound);
    MessageFileDesktop desktop(dialogs);
    MessageDatabase database;
    const editor::DateTimeToolFinder findDateTimeTool = []() -> std::optional<editor::ToolCommand> {
        std::optional<DateTimeTool> tool = FindDateTimeSettingsTool();
        if (!tool) return std::nullopt;
        return editor::ToolCommand{tool->program, tool->arguments};
    };

    editor::Main window({desktop.Services(), findDateTimeTool, database});
    switch (window.Load()) {
        case editor::LoadResult::AlreadyRunning:
        case editor::LoadResult::NotRecovered:
            return 0;
        case editor::LoadResult::DatabaseFailed:
            return 1;
        case editor::LoadResult::Shown:
            break;
    }

    // Told to end (logout, shutdown, kill, Ctrl+C) or the desktop session closing: the same
    // shut-down as closing the window, sweep and count included, without a question.
    editor::TerminationSignals endRequests;
    QObject::connect(&endRequests, &editor::TerminationSignals::received, &window, [&window] {
        window.ShutDown();
        QCoreApplication::exit(0);
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window, &editor::Main::ShutDown);
    // A lost display ends the program from inside Qt, through exit(); the count is written
    // as messages change, and once more on the way out for whatever is left.
    const DatabaseAtExit countAtExit(database);
    return app.exec();
}
