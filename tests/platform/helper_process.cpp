/*
 * Starts the helper program, waits for it and returns its exit code and standard output.
 */
#include "helper_process.h"

#include <QProcess>

namespace tarnwick::testing {

QString HelperPath() {
    return QStringLiteral(PLATFORM_HELPER);
}

HelperRun RunHelper(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(HelperPath(), arguments);
    HelperRun run;
    if (!process.waitForFinished(10000)) {
        process.kill();
        // Lets the killed process end before QProcess is destroyed; the run returned keeps exit
        // code -1 and no output.
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

}  // namespace tarnwick::testing
