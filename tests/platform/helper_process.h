#pragma once
// Runs tests/platform's helper program as a second program of the suite.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tarnwick::testing {

QString HelperPath();

struct HelperRun {
    int exitCode = -1;
    QString output;  // stdout
};

// Waits for the helper to end; a helper that does not end within 10 s counts as a failure.
HelperRun RunHelper(const QStringList& arguments, const QProcessEnvironment& environment =
                                                      QProcessEnvironment::systemEnvironment());

}  // namespace tarnwick::testing
