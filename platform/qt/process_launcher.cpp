/*
 * Starts another program detached from this one, passing the window style through the child's
 * environment and refusing a name that is not a file.
 */
#include "process_launcher.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "suite_file_system.h"
#include "window_style.h"

namespace tarnwick {

bool ProcessLauncher::Start(const std::string& program, const std::vector<std::string>& arguments,
                            WindowStyle style) {
    const SuiteFileSystem files;
    if (!files.IsFile(program)) return false;

    QStringList argumentList;
    for (const std::string& argument : arguments) argumentList << QString::fromStdString(argument);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set in a copy of the environment, this replaces any style this process was itself started
    // with and leaves its own variables alone.
    environment.insert(QString::fromLatin1(kWindowStyleVariable),
                       QString::fromStdString(WindowStyleText(style)));

    // An absolute path, so that no PATH search can pick another program of the same name.
    QProcess process;
    process.setProgram(QString::fromStdString(*files.Resolve(program)));
    process.setArguments(argumentList);
    // The child must stand in the same directory: a guard of MessageFile scope looks there for its
    // lock and message file.
    process.setWorkingDirectory(QDir::currentPath());
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

}  // namespace tarnwick
