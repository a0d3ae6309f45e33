// Starting a real program: it must get exactly the arguments it was given, with nothing a
// shell would have read into them, in the home directory and with the window style.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "helper_process.h"
#include "process_launcher.h"

namespace tarnwick::testing {
namespace {

// A copy of the helper program is started through ProcessLauncher, and what that process saw is
// compared with what was asked for. The fixture builds a temporary home with copies of the helper
// under several names and makes it the current directory, since the started program is expected to
// run there. StartProbe passes the helper's report command and a file name, waits for that file
// and parses it into a Report. The tests then compare arguments, directory and window style, or
// check that Start refuses.
struct Report {
    QString workingDirectory;
    QString windowStyle;
    std::vector<std::string> arguments;
};

class ProcessLauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // The child reports its directory with symbolic links resolved, so the expected path must
        // be canonical too or the comparisons fail where the temporary folder lies behind a link.
        home_path_ = QDir(home_.path()).canonicalPath();
        ASSERT_TRUE(QDir(home_path_).mkdir(QStringLiteral("Structure")));
        Install(QStringLiteral("Probe.EXE"), true);
        Install(QStringLiteral("Structure/Probe.016"), true);
        // This is the same binary as the probes; only the absent execute permission makes it
        // something that must not start.
        Install(QStringLiteral("Notes.txt"), false);
        saved_cwd_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(home_path_));
    }
    // Runs before home_ is destroyed, so the process does not stay in a deleted directory.
    void TearDown() override { QDir::setCurrent(saved_cwd_); }

    void Install(const QString& name, bool executable) {
        const QString path = home_path_ + QLatin1Char('/') + name;
        ASSERT_TRUE(QFile::copy(HelperPath(), path));
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable) permissions |= QFile::ExeOwner;
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
    }

    // Starts program as the probe with the arguments and waits for what it saw.
    std::optional<Report> StartProbe(const std::string& program,
                                     const std::vector<std::string>& arguments, WindowStyle style) {
        // Each start gets its own name (report-1, report-2), because an older report would end the
        // wait at once and be read as the new one.
        const std::string reportFile =
            (home_path_ + QStringLiteral("/report-%1").arg(++reports_)).toStdString();
        std::vector<std::string> all = {"report", reportFile};
        all.insert(all.end(), arguments.begin(), arguments.end());
        if (!ProcessLauncher().Start(program, all, style)) return std::nullopt;

        QFile file(QString::fromStdString(reportFile));
        // The helper renames its finished file into place, so existence alone means the report is
        // complete.
        for (QDeadlineTimer deadline(10000); !file.exists() && !deadline.hasExpired();)
            QThread::msleep(10);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        QList<QByteArray> fields = file.readAll().split('\0');
        fields.removeLast();  // after the last NUL
        if (fields.size() < 2) return std::nullopt;
        Report report{QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]), {}};
        for (qsizetype i = 2; i < fields.size(); ++i)
            report.arguments.push_back(fields[i].toStdString());
        return report;
    }

    QTemporaryDir home_;
    QString home_path_;
    QString saved_cwd_;
    int reports_ = 0;
};

TEST_F(ProcessLauncherTest, ArgumentsArriveVerbatimWithNoShellBetween) {
    const std::vector<std::string> arguments = {
        "two words", "say \"hi\"", "it's", "a;b",         "$(touch pwned)", "`touch pwned`",
        "*",         "ÿ",          "",     "back\\slash", "> out",          "| cat &"};
    const std::optional<Report> report = StartProbe("Probe.EXE", arguments, WindowStyle::Normal);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->arguments, arguments);
    EXPECT_EQ(report->workingDirectory, home_path_);
    // Had a shell run the touch or the redirection, these files would have appeared here, in the
    // child's working directory.
    EXPECT_FALSE(QFile::exists(home_path_ + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFile::exists(home_path_ + QStringLiteral("/out")));
}

TEST_F(ProcessLauncherTest, SuitePathsFindTheProgramAndStyleReachesIt) {
    struct Case {
        std::string program;
        WindowStyle style;
        const char* seen;
    };
    // Wrong letter case and backslashes must still find Probe.EXE and Structure/Probe.016, from a
    // relative or a full path.
    const Case cases[] = {
        {"PROBE.EXE", WindowStyle::Normal, "normal"},
        {"structure\\probe.016", WindowStyle::Maximized, "maximized"},
        {home_path_.toStdString() + "\\STRUCTURE\\Probe.016", WindowStyle::Maximized, "maximized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const std::optional<Report> report = StartProbe(c.program, {"x"}, c.style);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->windowStyle, QLatin1String(c.seen));
        EXPECT_EQ(report->workingDirectory, home_path_);
        EXPECT_EQ(report->arguments, std::vector<std::string>{"x"});
    }
}

TEST_F(ProcessLauncherTest, NothingStartsWithoutAProgramFile) {
    // A folder, a missing name and a file that is not a program.
    for (const std::string program : {"Structure", "Missing.exe", "notes.TXT", ""}) {
        SCOPED_TRACE(program);
        EXPECT_FALSE(ProcessLauncher().Start(program, {}, WindowStyle::Normal));
    }
}

}  // namespace
}  // namespace tarnwick::testing
