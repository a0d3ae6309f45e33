// Pressel.exe: the printing program. Only wires the desktop into the print form.

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include "image_plugins_ahead.h"
#include "message_file_desktop.h"
#include "print_form.h"
#include "printer_module.h"
#include "program_directory.h"
#include "qt_dialogs.h"
#include "record_file.h"
#include "suite_application.h"
#include "title_date.h"

namespace {

// Without a printer the copies are kept in the suite's home directory. A home installed for
// every account of the machine is theirs to read only: each person's copies go to their own
// documents folder then, or their home folder where they have none.
std::string PdfFolder(const std::string& suiteHome) {
    if (QFileInfo(QString::fromStdString(suiteHome)).isWritable()) return suiteHome;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir() && QFileInfo(documents).isWritable())
        return documents.toStdString();
    return QDir::homePath().toStdString();
}

}  // namespace

int main(int, char** argv) {
    using namespace tarnwick;
    // The program reads no command line; Qt is given none of it either.
    SuiteApplication app(argv);
    EnterProgramDirectory();
    // The menu bar makes its arrow for the commands that do not fit from a picture.
    const std::jthread imagePlugins = LoadImagePluginsAhead();

    QtDialogs dialogs;
    MessageFileDesktop desktop(dialogs);
    MessageDatabase database;
    // Copies kept without a printer are named by the minute the run started.
    const DateTime now = desktop.clock.Now();
    const QString stamp =
        QDateTime(QDate(now.date.year, now.date.month, now.date.day), QTime(now.hour, now.minute))
            .toString("yyyy-MM-dd HH-mm");
    print::DeferredPrintTarget target(
        (QCoreApplication::applicationDirPath() + QLatin1Char('/') + print::kPrinterModuleFile)
            .toStdString(),
        PdfFolder(desktop.files.CurrentDirectory()), stamp.toStdString());

    const auto shortDate = [](const Date& date) {
        return print::TitleDate(QLocale::system(), QDate(date.year, date.month, date.day));
    };
    const auto endProgram = [](int code) { QCoreApplication::exit(code); };

    print::Main form({desktop.Services(), database, target, shortDate, endProgram});
    if (form.Load() != print::LoadResult::Shown) return 0;
    return app.exec();
}
