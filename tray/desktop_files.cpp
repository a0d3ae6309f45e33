// The suite's files for the desktop, written from the same code the programs use:
//   tarnwick_desktop_files icon <file.png>
//       the suite's icon as a picture, at build time
//   tarnwick_desktop_files icons <hicolor folder>
//       the icon under the name "tarnwick" in the sizes desktops ask for, and as a vector
//       picture, laid out as an icon theme wants it (<size>x<size>/apps/tarnwick.png)
//   tarnwick_desktop_files menu <home> [<applications folder>]
//       the menu entries of the editor, the checker and the tray program installed in
//       <home>, into the user's applications folder unless another is named; written anew
//       each time, and nothing else is touched
//   tarnwick_desktop_files package-menu <home> <applications folder>
//       the same entries for a home that the programs reach only once a package is
//       installed, so nothing is looked for there
// Each file written is named on its own line on standard output, so that an install can
// keep a list of what it wrote.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgGenerator>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "program_files.h"
#include "suite_icon.h"
#include "xdg_autostart_links.h"

namespace {

// The name the entries give the icon by; the icon theme finds the picture for each size.
constexpr const char* kIconName = "tarnwick";
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct MenuItem {
    const char* file;  // the entry's file name in the applications folder
    const char* name;
    const char* comment;
    const char* program;
    // The class Qt gives the program's windows: the application's name where the program
    // sets one, else its file name with the first letter in capitals.
    const char* windowClass;
};

constexpr MenuItem kMenu[] = {
    {"tarnwick-editor.desktop", "Tarnwick Editor", "Write and change your reminder messages",
     tarnwick::kEditorFile, tarnwick::kEditorFile},
    {"tarnwick-check-messages.desktop", "Tarnwick Check Messages",
     "Show the reminder messages that are due now", tarnwick::kCheckerFile,
     "Tarnwick - Active Messages"},
    {"tarnwick-tray.desktop", "Tarnwick Tray",
     "Keep Tarnwick in the notification area and check messages every few hours",
     tarnwick::kTrayFile, tarnwick::kTrayFile},
};

void Written(const QString& file) {
    std::printf("%s\n", qPrintable(file));
}

int WriteMenu(const QString& home, QString applications, bool programsInstalled) {
    if (applications.isEmpty())
        applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (applications.isEmpty()) {
        std::fprintf(stderr, "There is no applications folder for the menu entries.\n");
        return 1;
    }
    const QDir homeDir(programsInstalled ? QFileInfo(home).absoluteFilePath() : home);
    int failures = 0;
    for (const MenuItem& item : kMenu) {
        const QString program = homeDir.filePath(QString::fromLatin1(item.program));
        if (programsInstalled && !QFileInfo(program).isFile()) {
            std::fprintf(stderr, "%s is not installed; no menu entry for it.\n",
                         qPrintable(program));
            ++failures;
            continue;
        }
        tarnwick::DesktopEntry entry;
        entry.name = item.name;
        entry.comment = item.comment;
        entry.target = program.toStdString();
        entry.icon = kIconName;
        entry.categories = "Office;Calendar;";
        entry.startupWMClass = item.windowClass;
        const QString file = QDir(applications).filePath(QString::fromLatin1(item.file));
        const std::string reason =
            tarnwick::WriteDesktopFile(file.toStdString(), tarnwick::DesktopEntryText(entry));
        if (!reason.empty()) {
            std::fprintf(stderr, "%s could not be written: %s\n", qPrintable(file), reason.c_str());
            ++failures;
            continue;
        }
        Written(file);
    }
    return failures == 0 ? 0 : 1;
}

bool WriteIcon(const QString& file) {
    if (!tarnwick::tray::DrawSuiteIcon(256).save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

int WriteIconTheme(const QString& hicolor) {
    const QString name = QString::fromLatin1(kIconName);
    for (const int size : kIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(hicolor).arg(size);
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        // Drawn at each size rather than scaled down, so the small ones stay sharp.
        if (!QDir().mkpath(folder) || !tarnwick::tray::DrawSuiteIcon(size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        Written(file);
    }
    const QString folder = hicolor + QStringLiteral("/scalable/apps");
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".svg");
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRect(0, 0, 64, 64));
    svg.setTitle(QStringLiteral("Tarnwick"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    tarnwick::tray::PaintSuiteIcon(painter, 64);
    painter.end();
    Written(file);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    const bool known = ((what == "icon" || what == "icons") && argc == 3) ||
                       (what == "menu" && (argc == 3 || argc == 4)) ||
                       (what == "package-menu" && argc == 4);
    if (!known) {
        std::fprintf(stderr,
                     "usage: %s icon <file.png> | icons <hicolor folder>\n"
                     "       | menu <home> [<applications folder>]\n"
                     "       | package-menu <home> <applications folder>\n",
                     argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const QString target = QString::fromLocal8Bit(argv[2]);
    if (what == "menu" || what == "package-menu")
        return WriteMenu(target, argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString(),
                         what == "menu");
    if (what == "icons") return WriteIconTheme(target);
    return WriteIcon(target) ? 0 : 1;
}
