// The second-copy guard between real processes: a copy that runs keeps others out, one that
// was killed does not.

#include <signal.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "helper_process.h"
#include "lock_file_instance_guard.h"

namespace tarnwick::testing {
namespace {

class InstanceGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtimeDir_.isValid());
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toLocal8Bit());
    }
    void TearDown() override {
        for (QProcess* holder : holders_) {
            holder->kill();
            holder->waitForFinished();
            delete holder;
        }
        qputenv("XDG_RUNTIME_DIR", saved_);
    }

    // Starts another program run that holds the lock until it is killed; nullptr when it
    // could not take the lock. A given environment stands for another desktop session.
    QProcess* Hold(const QString& programName, GuardScope scope = GuardScope::Session,
                   const QProcessEnvironment& session = QProcessEnvironment::systemEnvironment()) {
        auto* holder = new QProcess;
        holders_.push_back(holder);
        holder->setProcessEnvironment(session);
        QStringList arguments = {QStringLiteral("hold-lock"), programName};
        if (scope == GuardScope::MessageFile) arguments << QStringLiteral("beside");
        holder->start(HelperPath(), arguments);
        holder->waitForReadyRead(10000);
        return holder->readLine() == "held\n" ? holder : nullptr;
    }

    QTemporaryDir runtimeDir_;
    QByteArray saved_;
    std::vector<QProcess*> holders_;
};

TEST_F(InstanceGuardTest, RunningCopyKeepsOthersOutOfItsOwnNameOnly) {
    const std::string lockPath = LockFileInstanceGuard::LockFilePath("Wardell");
    EXPECT_EQ(lockPath,
              (runtimeDir_.path() + QStringLiteral("/tarnwick-Wardell.lock")).toStdString());
    {
        LockFileInstanceGuard first;
        ASSERT_TRUE(first.TryAcquire("Wardell"));
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(lockPath)));

        EXPECT_EQ(Hold(QStringLiteral("Wardell")), nullptr);
        LockFileInstanceGuard sameProcess;
        EXPECT_FALSE(sameProcess.TryAcquire("Wardell"));
        EXPECT_NE(Hold(QStringLiteral("Scribbet")), nullptr);
    }
    // The guard's end releases the lock.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(lockPath)));
    EXPECT_NE(Hold(QStringLiteral("Wardell")), nullptr);
}

TEST_F(InstanceGuardTest, LockOfKilledCopyIsTakenOver) {
    QProcess* holder = Hold(QStringLiteral("Pressel"));
    ASSERT_NE(holder, nullptr);
    LockFileInstanceGuard guard;
    EXPECT_FALSE(guard.TryAcquire("Pressel"));

    ::kill(static_cast<pid_t>(holder->processId()), SIGKILL);
    ASSERT_TRUE(holder->waitForFinished(10000));
    // The crash left its lock file behind; it names a process that is gone.
    ASSERT_TRUE(
        QFileInfo::exists(QString::fromStdString(LockFileInstanceGuard::LockFilePath("Pressel"))));
    EXPECT_TRUE(guard.TryAcquire("Pressel"));
    EXPECT_EQ(Hold(QStringLiteral("Pressel")), nullptr);
}

TEST_F(InstanceGuardTest, ProgramsOfTheMessageFileAreGuardedAcrossSessions) {
    QTemporaryDir home;
    QTemporaryDir otherRuntime;
    ASSERT_TRUE(home.isValid() && otherRuntime.isValid());
    const QString saved = QDir::currentPath();
    QDir::setCurrent(home.path());
    QProcessEnvironment otherSession = QProcessEnvironment::systemEnvironment();
    otherSession.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
    otherSession.insert(QStringLiteral("DISPLAY"), QStringLiteral(":77"));

    // An editor of another login or display holds the home directory's message file.
    ASSERT_NE(Hold(QStringLiteral("Scribbet"), GuardScope::MessageFile, otherSession), nullptr);
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".tarnwick-Scribbet.lock"))));
    LockFileInstanceGuard besideFile(GuardScope::MessageFile);
    EXPECT_FALSE(besideFile.TryAcquire("Scribbet"));
    // A session's own guard knows nothing of it: the tray program of each session runs.
    LockFileInstanceGuard session;
    EXPECT_TRUE(session.TryAcquire("Scribbet"));
    // Another home directory is another message file.
    QTemporaryDir otherHome;
    QDir::setCurrent(otherHome.path());
    LockFileInstanceGuard elsewhere(GuardScope::MessageFile);
    EXPECT_TRUE(elsewhere.TryAcquire("Scribbet"));
    QDir::setCurrent(saved);
}

}  // namespace
}  // namespace tarnwick::testing
