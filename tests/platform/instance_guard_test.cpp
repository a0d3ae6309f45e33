// The second-copy guard between real processes: a copy that runs keeps others out, one that
// was killed does not.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "helper_process.h"
#include "lock_file_instance_guard.h"
#include "scoped_variable.h"
#include "test_doubles.h"

namespace tarnwick::testing {
namespace {

class InstanceGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtimeDir_.isValid());
        runtimeVariable_.emplace("XDG_RUNTIME_DIR", runtimeDir_.path().toStdString());
    }
    void TearDown() override {
        for (QProcess* holder : holders_) {
            holder->kill();
            holder->waitForFinished();
            delete holder;
        }
        runtimeVariable_.reset();
    }

    // Starts another program run that holds the lock until it is killed; nullptr when it
    // could not take the lock. A given environment stands for another desktop session.
    QProcess* Hold(const QString& programName, GuardScope scope = GuardScope::Session,
                   const QProcessEnvironment& session = QProcessEnvironment::systemEnvironment(),
                   const std::function<void()>& asUser = {}) {
        auto* holder = new QProcess;
        holders_.push_back(holder);
        holder->setProcessEnvironment(session);
        if (asUser) holder->setChildProcessModifier(asUser);
        QStringList arguments = {QStringLiteral("hold-lock"), programName};
        if (scope == GuardScope::MessageFile) arguments << QStringLiteral("beside");
        holder->start(HelperPath(), arguments);
        holder->waitForReadyRead(10000);
        return holder->readLine() == "held\n" ? holder : nullptr;
    }

    QTemporaryDir runtimeDir_;
    std::optional<ScopedVariable> runtimeVariable_;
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

TEST_F(InstanceGuardTest, HomeDirectoryThatTakesNoLockFileStillHasOneEditor) {
    // A shared install: the home directory can only be read, the message file written.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile program(home.filePath(QStringLiteral("Scribbet.EXE")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    QFile::setPermissions(home.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // Root may write anywhere: the holders run as an ordinary user instead.
    const std::function<void()> ordinaryUser = ::geteuid() != 0 ? std::function<void()>{} : [] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
    };
    const QString saved = QDir::currentPath();
    QDir::setCurrent(home.path());
    const auto hold = [&] {
        return Hold(QStringLiteral("Scribbet"), GuardScope::MessageFile,
                    QProcessEnvironment::systemEnvironment(), ordinaryUser);
    };
    QProcess* first = hold();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral(".tarnwick-Scribbet.lock"))));
    EXPECT_EQ(hold(), nullptr);
    // Nothing is left behind to keep the next run out.
    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_NE(hold(), nullptr);
    QDir::setCurrent(saved);
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(InstanceGuardTest, AnotherUsersLeftOverLockFileDoesNotKeepTheEditorOut) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the holders as two users";
    // A home directory two users share, writable by both.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile program(home.filePath(QStringLiteral("Scribbet.EXE")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    QFile::setPermissions(home.path(), QFile::Permissions(0x7777));
    QFile::setPermissions(program.fileName(), QFile::Permissions(0x4444));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(home.path());
    const auto holdAs = [&](uid_t user) {
        return Hold(QStringLiteral("Scribbet"), GuardScope::MessageFile,
                    QProcessEnvironment::systemEnvironment(), [user] {
                        if (::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(10);
                    });
    };
    QProcess* first = holdAs(12345);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(holdAs(23456), nullptr);
    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(10000));
    // The first user's lock file is still there, and the second may not remove it.
    ASSERT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".tarnwick-Scribbet.lock"))));
    EXPECT_NE(holdAs(23456), nullptr);
    // The first user, back, takes over the lock file, but the second user's copy runs.
    EXPECT_EQ(holdAs(12345), nullptr);
    QDir::setCurrent(saved);
}

// Stands in the folder for the test's length and goes back to where it was.
class InFolder {
  public:
    explicit InFolder(const QString& folder) : saved_(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~InFolder() { QDir::setCurrent(saved_); }

  private:
    QString saved_;
};

TEST_F(InstanceGuardTest, OneEditorPerMessageFileHoweverItIsReached) {
    const std::vector<std::pair<const char*, std::function<bool(const QString&, const QString&)>>>
        ways = {
            {"symbolic link",
             [](const QString& file, const QString& link) { return QFile::link(file, link); }},
            {"hard link",
             [](const QString& file, const QString& link) {
                 return ::link(QFile::encodeName(file), QFile::encodeName(link)) == 0;
             }},
        };
    for (const auto& [name, makeLink] : ways) {
        SCOPED_TRACE(name);
        QTemporaryDir homeA, homeB;
        ASSERT_TRUE(homeA.isValid() && homeB.isValid());
        QProcess* editorA = nullptr;
        {
            const InFolder inA(homeA.path());
            editorA = Hold(QStringLiteral("Scribbet"), GuardScope::MessageFile);
            ASSERT_NE(editorA, nullptr);
        }
        // The first editor has made the message file; the second home reaches it by a link.
        const QString file = homeA.filePath(QStringLiteral("Tarnwick.Rec"));
        ASSERT_TRUE(QFileInfo::exists(file));
        ASSERT_TRUE(makeLink(file, homeB.filePath(QStringLiteral("Tarnwick.Rec"))));
        const InFolder inB(homeB.path());
        LockFileInstanceGuard editorB(GuardScope::MessageFile);
        EXPECT_FALSE(editorB.TryAcquire("Scribbet"));
        // The printing program is another program of the same file.
        LockFileInstanceGuard printB(GuardScope::MessageFile);
        EXPECT_TRUE(printB.TryAcquire("Pressel"));
        EXPECT_EQ(Hold(QStringLiteral("Pressel"), GuardScope::MessageFile), nullptr);
        // Once the first editor has gone, an editor through the link runs.
        ::kill(static_cast<pid_t>(editorA->processId()), SIGKILL);
        ASSERT_TRUE(editorA->waitForFinished(10000));
        EXPECT_TRUE(editorB.TryAcquire("Scribbet"));
    }
}

TEST_F(InstanceGuardTest, TwoAccountsOfOneGroupShareOneEditorThroughALink) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the holders as two accounts";
    constexpr gid_t kGroup = 34567;
    // The group's shared folder, and the second account's home with a link into it.
    QTemporaryDir shared, homeB;
    ASSERT_TRUE(shared.isValid() && homeB.isValid());
    ASSERT_EQ(::chown(QFile::encodeName(shared.path()), 0, kGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()), 02770), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(homeB.path()), 0777), 0);
    ASSERT_TRUE(QFile::link(shared.filePath(QStringLiteral("Tarnwick.Rec")),
                            homeB.filePath(QStringLiteral("Tarnwick.Rec"))));
    const auto holdAs = [&](const QString& home, uid_t user) {
        const InFolder inHome(home);
        return Hold(QStringLiteral("Scribbet"), GuardScope::MessageFile,
                    QProcessEnvironment::systemEnvironment(), [user] {
                        ::umask(077);
                        if (::setgid(kGroup) != 0 || ::setuid(user) != 0) ::_exit(10);
                    });
    };
    QProcess* first = holdAs(shared.path(), 12345);
    ASSERT_NE(first, nullptr);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(shared.filePath(QStringLiteral("Tarnwick.Rec"))), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(holdAs(homeB.path(), 23456), nullptr);
    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_NE(holdAs(homeB.path(), 23456), nullptr);
    // The first account, back in the shared folder, finds the second one's copy running.
    EXPECT_EQ(holdAs(shared.path(), 12345), nullptr);
}

TEST_F(InstanceGuardTest, WithoutLocksAKilledCopysLockIsTakenOverAndARunningOneKeepsOut) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const InFolder inHome(home.path());
    QProcessEnvironment noLocks = QProcessEnvironment::systemEnvironment();
    noLocks.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(NO_LOCKS_LIBRARY));
    for (const QString& program : {QStringLiteral("Scribbet"), QStringLiteral("Pressel")}) {
        SCOPED_TRACE(program.toStdString());
        QProcess* first = Hold(program, GuardScope::MessageFile, noLocks);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Hold(program, GuardScope::MessageFile, noLocks), nullptr);
        ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
        ASSERT_TRUE(first->waitForFinished(10000));
        ASSERT_TRUE(
            QFileInfo::exists(home.filePath(QStringLiteral(".tarnwick-%1.lock").arg(program))));
        EXPECT_NE(Hold(program, GuardScope::MessageFile, noLocks), nullptr);
    }
}

TEST_F(InstanceGuardTest, ALockFileThatCannotBeJudgedIsNamedInABox) {
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"written on another computer", "4242\nScribbet.EXE\nanother-computer.example\n"},
        {"unreadable", "not a lock file"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const InFolder inHome(home.path());
        const QString lockPath = home.filePath(QStringLiteral(".tarnwick-Scribbet.lock"));
        QFile lockFile(lockPath);
        ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(content);
        lockFile.close();

        ScriptedDialogs dialogs;
        LockFileInstanceGuard guard(GuardScope::MessageFile, &dialogs);
        EXPECT_FALSE(guard.TryAcquire("Scribbet"));
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_NE(dialogs.boxes[0].text.find(lockPath.toStdString()), std::string::npos)
            << dialogs.boxes[0].text;
        EXPECT_TRUE(QFileInfo::exists(lockPath));  // not the program's to remove
    }
}

TEST_F(InstanceGuardTest, FilesMadeBesideTheMessageFileAreSharedWithTheFoldersGroup) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()), 02770), 0);
    const InFolder inHome(home.path());
    const mode_t saved = ::umask(077);
    LockFileInstanceGuard guard(GuardScope::MessageFile);
    ASSERT_TRUE(guard.TryAcquire("Scribbet"));
    ::umask(saved);
    for (const char* name : {".tarnwick-Scribbet.lock", "Tarnwick.Rec"}) {
        SCOPED_TRACE(name);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(home.filePath(QString::fromLatin1(name))), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0660u);
    }
}

}  // namespace
}  // namespace tarnwick::testing
