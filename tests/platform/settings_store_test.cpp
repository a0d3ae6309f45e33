// The settings store as the programs use it: each program is its own process and they pass
// values to one another through the file, so every case here crosses a process boundary.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "dialogs.h"
#include "helper_process.h"
#include "writes_fail_from.h"

namespace tarnwick::testing {
namespace {

using IniSections = std::map<QString, std::map<QString, QString>>;

// The file as a person reading it would see it: raw section names, keys and values.
IniSections ReadIni(const QString& path) {
    QFile file(path);
    IniSections sections;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return sections;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0) {
            sections[section][line.left(eq)] = line.mid(eq + 1);
        }
    }
    return sections;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(configHome_.isValid());
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome_.path());
    }

    void Set(const QString& section, const QString& key, const QString& text) {
        const HelperRun run =
            RunHelper({QStringLiteral("settings-set"), section, key, text}, environment_);
        ASSERT_EQ(run.exitCode, 0);
    }
    // "=text", or "absent" for a key never written.
    QString Get(const QString& section, const QString& key) {
        return RunHelper({QStringLiteral("settings-get"), section, key}, environment_)
            .output.chopped(1);
    }
    QString IniPath() const {
        return configHome_.path() + QStringLiteral("/Tarnwick/Tarnwick.ini");
    }

    QTemporaryDir configHome_;
    QProcessEnvironment environment_;
};

TEST_F(SettingsStoreTest, TextWrittenByOneProgramReadsTheSameInAnother) {
    const QString texts[] = {
        QStringLiteral("True"),
        QStringLiteral("8.25"),
        QString(),
        QStringLiteral("/home/jane/My Tarnwick"),
        QStringLiteral("SMITH, JOHN; room = 12"),
        QStringLiteral("say \"Cancel\""),
        QStringLiteral("  padded  "),
        QStringLiteral("@Variant(not a variant)"),
        QStringLiteral("C:\\WINDOWS\\MEDIA\\ding.wav"),
        QStringLiteral("Ærø ÿ €"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        Set(QStringLiteral("MsgOptions"), QStringLiteral("CustomSound"), text);
        EXPECT_EQ(Get(QStringLiteral("MsgOptions"), QStringLiteral("CustomSound")),
                  QLatin1Char('=') + text);
    }
}

TEST_F(SettingsStoreTest, KeyNeverWrittenIsAbsentEvenBesideOthers) {
    EXPECT_EQ(Get(QStringLiteral("Settings"), QStringLiteral("AutoSave")),
              QStringLiteral("absent"));
    Set(QStringLiteral("Settings"), QStringLiteral("AboutMode"), QStringLiteral("False"));
    Set(QStringLiteral("Startup"), QStringLiteral("AutoSave"), QStringLiteral("True"));
    EXPECT_EQ(Get(QStringLiteral("Settings"), QStringLiteral("AutoSave")),
              QStringLiteral("absent"));
    // Keys are exact: the file system's letter case rules do not reach the store.
    EXPECT_EQ(Get(QStringLiteral("settings"), QStringLiteral("aboutmode")),
              QStringLiteral("absent"));
}

TEST_F(SettingsStoreTest, FileHoldsSectionsKeysAndTextsAsWritten) {
    Set(QStringLiteral("Settings"), QStringLiteral("AutoSave"), QStringLiteral("True"));
    Set(QStringLiteral("Auto-Clock"), QStringLiteral("ClockEnabled"), QStringLiteral("False"));
    Set(QStringLiteral("Auto-Clock"), QStringLiteral("ClockInterval"), QStringLiteral("12"));
    Set(QStringLiteral("Printer"), QStringLiteral("Font Name"), QStringLiteral("Times New Roman"));
    Set(QStringLiteral("Printer"), QStringLiteral("Font Size"), QStringLiteral("8.25"));

    // The INI form writes a blank inside a key as %20; it reads back as the blank.
    const IniSections expected = {
        {QStringLiteral("Settings"), {{QStringLiteral("AutoSave"), QStringLiteral("True")}}},
        {QStringLiteral("Auto-Clock"),
         {{QStringLiteral("ClockEnabled"), QStringLiteral("False")},
          {QStringLiteral("ClockInterval"), QStringLiteral("12")}}},
        {QStringLiteral("Printer"),
         {{QStringLiteral("Font%20Name"), QStringLiteral("Times New Roman")},
          {QStringLiteral("Font%20Size"), QStringLiteral("8.25")}}},
    };
    EXPECT_EQ(ReadIni(IniPath()), expected);
    EXPECT_EQ(Get(QStringLiteral("Printer"), QStringLiteral("Font Name")),
              QStringLiteral("=Times New Roman"));
}

// The tray program stays running for days while the editor and the checker come and go.
TEST_F(SettingsStoreTest, RunningProgramSeesLaterWritesAndKeepsThemWhenItWrites) {
    QProcess session;
    session.setProcessEnvironment(environment_);
    session.start(HelperPath(), {QStringLiteral("settings-session")});
    ASSERT_TRUE(session.waitForStarted());
    auto ask = [&](const QString& line) {
        session.write((line + QLatin1Char('\n')).toUtf8());
        while (!session.canReadLine() && session.waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(session.readLine()).chopped(1);
    };

    EXPECT_EQ(ask(QStringLiteral("get\tStartup\tLogin")), QStringLiteral("absent"));
    Set(QStringLiteral("Startup"), QStringLiteral("Login"), QStringLiteral("SMITH"));
    EXPECT_EQ(ask(QStringLiteral("get\tStartup\tLogin")), QStringLiteral("=SMITH"));
    Set(QStringLiteral("Startup"), QStringLiteral("Login"), QStringLiteral("JONES"));
    EXPECT_EQ(ask(QStringLiteral("get\tStartup\tLogin")), QStringLiteral("=JONES"));

    // Its own write must not put back what it read before.
    Set(QStringLiteral("Startup"), QStringLiteral("AutoEnter"), QStringLiteral("True"));
    EXPECT_EQ(ask(QStringLiteral("set\tStartup\tCheckOnStartup\tTrue")), QStringLiteral("ok"));
    EXPECT_EQ(Get(QStringLiteral("Startup"), QStringLiteral("AutoEnter")), QStringLiteral("=True"));
    EXPECT_EQ(Get(QStringLiteral("Startup"), QStringLiteral("Login")), QStringLiteral("=JONES"));
    EXPECT_EQ(Get(QStringLiteral("Startup"), QStringLiteral("CheckOnStartup")),
              QStringLiteral("=True"));

    session.closeWriteChannel();
    EXPECT_TRUE(session.waitForFinished(10000));
}

// A choice the disk refuses is told once a run, and holds in the program that made it; a
// write that reached the disk, or that only restated what the file holds, is not told.
TEST(SettingsStoreWrites, AChoiceTheDiskRefusesIsToldOnceARun) {
    enum class Disk { Fine, Full, NoFolder };
    const QStringList clockOn = {QStringLiteral("Auto-Clock"), QStringLiteral("ClockEnabled"),
                                 QStringLiteral("True")};
    const struct {
        const char* name;
        const char* before;  // the file beforehand, or nullptr for none
        Disk disk;
        QStringList writes;  // section, key, text, ...
        int boxes;
    } cases[] = {
        {"a good write", nullptr, Disk::Fine, clockOn, 0},
        {"two choices on a full disk", "[Auto-Clock]\nClockEnabled=False\n", Disk::Full,
         clockOn + QStringList{QStringLiteral("Settings"), QStringLiteral("AutoSave"),
                               QStringLiteral("True")},
         1},
        // The store's reading of the file has met trouble before the write.
        {"a full disk under a file with a broken line",
         "[Auto-Clock]\nClockEnabled=False\n[Broken\n", Disk::Full, clockOn, 1},
        {"a settings folder that cannot be made", nullptr, Disk::NoFolder, clockOn, 1},
        {"the file's own value again on a full disk", "[Auto-Clock]\nClockEnabled=True\n",
         Disk::Full, clockOn, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir configHome;
        ASSERT_TRUE(configHome.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
        const QString folder = configHome.path() + QStringLiteral("/Tarnwick");
        const QString file = folder + QStringLiteral("/Tarnwick.ini");
        if (c.before) {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile ini(file);
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ASSERT_EQ(ini.write(c.before), qint64(qstrlen(c.before)));
        }
        if (c.disk == Disk::NoFolder) {
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }

        HelperRun run;
        {
            // Inherited by the helper: every file it writes stops at the first byte.
            std::unique_ptr<WritesFailFrom> full;
            if (c.disk == Disk::Full) full = std::make_unique<WritesFailFrom>(1);
            run = RunHelper(QStringList{QStringLiteral("settings-told")} + c.writes, environment);
        }
        ASSERT_EQ(run.exitCode, 0);
        QStringList lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList boxes;
        while (!lines.isEmpty() && lines.front().startsWith(QLatin1String("box\t")))
            boxes.push_back(lines.takeFirst());
        ASSERT_EQ(boxes.size(), c.boxes) << run.output.toStdString();
        for (const QString& box : boxes) {
            const QStringList fields = box.split(QLatin1Char('\t'));
            ASSERT_EQ(fields.size(), 4);
            EXPECT_EQ(fields[1].toInt(), box::Exclamation | box::Ok);
            EXPECT_EQ(fields[2], QStringLiteral("Tarnwick"));
            EXPECT_TRUE(fields[3].contains(QLatin1Char('"') + file + QLatin1Char('"')))
                << fields[3].toStdString();
            EXPECT_TRUE(fields[3].contains(QLatin1String("could not be saved")));
            EXPECT_TRUE(fields[3].contains(QLatin1String("until the program ends")));
        }
        // The program that made the choices goes on with them, saved or not.
        QStringList held;
        for (qsizetype i = 2; i < c.writes.size(); i += 3)
            held.push_back(QLatin1Char('=') + c.writes[i]);
        EXPECT_EQ(lines, held);
        if (c.disk == Disk::Full) {
            QFile ini(file);
            ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
            EXPECT_EQ(ini.readAll(), QByteArray(c.before));
        }
    }
}

}  // namespace
}  // namespace tarnwick::testing
