// The suite's files for the desktop, written from the same code the programs use:
//   tarnwick_desktop_files icon <file.png>
//       the suite's icon as a picture, at build time
//   tarnwick_desktop_files menu <home> [<applications folder>]
//       the menu entries of the editor, the checker and the tray program installed in
//       <home>, into the user's applications folder unless another is named; written anew
//       each time, and nothing else is touched

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "program_files.h"
#include "suite_icon.h"
#include "xdg_autostart_links.h"

namespace {

struct MenuItem {
    const char* file;  // the entry's file name in the applications folder
    const char* name;
    const char* comment;
    const char* program;
};

constexpr MenuItem kMenu[] = {
    {"tarnwick-editor.desktop", "Tarnwick Editor", "Write and change your reminder messages",
     tarnwick::kEditorFile},
    {"tarnwick-check-messages.desktop", "Tarnwick Check Messages",
     "Show the reminder messages that are due now", tarnwick::kCheckerFile},
    {"tarnwick-tray.desktop", "Tarnwick Tray",
     "Keep Tarnwick in the notification area and check messages every few hours",
     tarnwick::kTrayFile},
};

int WriteMenu(const QString& home, QString applications) {
    if (applications.isEmpty())
        applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (applications.isEmpty()) {
        std::fprintf(stderr, "There is no applications folder for the menu entries.\n");
        return 1;
    }
    const QDir homeDir(QFileInfo(home).absoluteFilePath());
    const QString icon = homeDir.filePath(QString::fromLatin1(tarnwick::kSuiteIconInHome));
    int failures = 0;
    for (const MenuItem& item : kMenu) {
        const QString program = homeDir.filePath(QString::fromLatin1(item.program));
        if (!QFileInfo(program).isFile()) {
            std::fprintf(stderr, "%s is not installed; no menu entry for it.\n",
                         qPrintable(program));
            ++failures;
            continue;
        }
        tarnwick::DesktopEntry entry;
        entry.name = item.name;
        entry.comment = item.comment;
        entry.target = program.toStdString();
        entry.iconFile = QFileInfo(icon).isFile() ? icon.toStdString() : "";
        entry.categories = "Office;Calendar;";
        const std::string file =
            QDir(applications).filePath(QString::fromLatin1(item.file)).toStdString();
        const std::string reason =
            tarnwick::WriteDesktopFile(file, tarnwick::DesktopEntryText(entry));
        if (!reason.empty()) {
            std::fprintf(stderr, "%s could not be written: %s\n", file.c_str(), reason.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (!((what == "icon" && argc == 3) || (what == "menu" && (argc == 3 || argc == 4)))) {
        std::fprintf(stderr, "usage: %s icon <file.png> | menu <home> [<applications folder>]\n",
                     argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (what == "menu")
        return WriteMenu(QString::fromLocal8Bit(argv[2]),
                         argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    if (!tarnwick::tray::DrawSuiteIcon(256).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
