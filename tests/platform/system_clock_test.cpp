// The clock as a whole program sees it when the test moves the machine's time.

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "helper_process.h"

namespace tarnwick::testing {
namespace {

// Runs the helper program under faketime and compares the two lines it prints, the date with the
// time and then the long date, with the moment it was given. The test is skipped where faketime is
// not found.
TEST(SystemClockTest, ProgramUnderMovedTimeReadsThatTimeAndItsLongDate) {
    const QString faketime = QStandardPaths::findExecutable(QStringLiteral("faketime"));
    if (faketime.isEmpty()) GTEST_SKIP() << "faketime is not installed";

    struct Case {
        const char* moved;
        const char* dateAndMinute;
        const char* longDate;
    };
    const Case cases[] = {
        {"1997-03-07 10:00:00", "03/07/97 10:00:", "Friday, March 7, 1997"},
        {"2000-02-29 23:59:00", "02/29/00 23:59:", "Tuesday, February 29, 2000"},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The long date holds day and month names, so the language is fixed rather than taken from the
    // machine.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(faketime, {QLatin1String(c.moved), HelperPath(), QStringLiteral("clock")});
        ASSERT_TRUE(process.waitForFinished(10000));
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(QLatin1String(c.dateAndMinute))) << lines[0].toStdString();
        EXPECT_EQ(lines[1], QLatin1String(c.longDate));
    }
}

}  // namespace
}  // namespace tarnwick::testing
