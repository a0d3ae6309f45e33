// The tray program's desktop services on Linux: the start-up entry as a real file, the
// kernel's version, and the notification area turning Qt's activations into callbacks.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kernel_version_query.h"
#include "scoped_variable.h"
#include "tray_icon_shell.h"
#include "xdg_autostart_links.h"

namespace tarnwick {
namespace {

std::string ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// desktop-file-validate's verdict on a file; empty when it is content, or when the tool is
// not installed (the test tier installs it).
std::string Validate(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty()) return {};
    QProcess process;
    process.start(tool, {path});
    process.waitForFinished(10000);
    const std::string out = process.readAllStandardOutput().toStdString() +
                            process.readAllStandardError().toStdString();
    return process.exitCode() == 0 ? std::string()
                                   : "exit " + std::to_string(process.exitCode()) + ": " + out;
}

class AutostartTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(config.isValid()); }
    QString Entry() const { return config.path() + "/autostart/Tarnwick 3.5.desktop"; }

    QTemporaryDir config;
    testing::ScopedVariable configVariable{"XDG_CONFIG_HOME", config.path().toStdString()};
    QTemporaryDir home;
    XdgAutostartLinks links;
};

TEST_F(AutostartTest, CreatesAValidEntryThatStartsTheProgramInItsHomeAndRemovesIt) {
    // A home directory whose path would trip a shell or the entry's own quoting.
    const QString folder = home.path() + "/my \"tarn\" $HOME `x` 100% \\ dir";
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string target = (folder + "/Perchet.exe").toStdString();
    const LinkResult made = links.CreateShellLink("Startup", "Tarnwick 3.5", target, "");
    ASSERT_TRUE(made.ok) << made.reason;
    EXPECT_EQ(made.file, Entry().toStdString());
    const std::string text = ReadAll(Entry());
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Name=Tarnwick 3.5\n"), std::string::npos) << text;
    const std::string escapedFolder =
        home.path().toStdString() + R"(/my "tarn" $HOME `x` 100% \\ dir)";
    EXPECT_NE(text.find("Path=" + escapedFolder + "\n"), std::string::npos) << text;
    const std::string exec = "Exec=\"" + home.path().toStdString() +
                             R"(/my \\"tarn\\" \\$HOME \\`x\\` 100%% \\\\ dir/Perchet.exe")" + "\n";
    EXPECT_NE(text.find(exec), std::string::npos) << text;
    EXPECT_EQ(Validate(Entry()), "");

    // Made anew at each call: a hand-edited entry is replaced.
    QFile edited(Entry());
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
    edited.write("junk");
    edited.close();
    ASSERT_TRUE(links.CreateShellLink("Startup", "Tarnwick 3.5", target, "").ok);
    EXPECT_EQ(ReadAll(Entry()), text);

    EXPECT_TRUE(links.RemoveShellLink("Startup", "Tarnwick 3.5").ok);
    EXPECT_FALSE(QFile::exists(Entry()));
    // Removing what is not there is no failure.
    EXPECT_TRUE(links.RemoveShellLink("Startup", "Tarnwick 3.5").ok);
}

TEST_F(AutostartTest, AFolderThatCannotBeMadeIsReportedWithTheFile) {
    // The autostart folder's place is taken by a file.
    QFile blocker(config.path() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const LinkResult made =
        links.CreateShellLink("Startup", "Tarnwick 3.5", "/opt/t/Perchet.exe", "");
    EXPECT_FALSE(made.ok);
    EXPECT_EQ(made.file, Entry().toStdString());
    EXPECT_FALSE(made.reason.empty());
}

TEST(DesktopEntryText, EscapesValuesAndQuotesEveryArgument) {
    struct Case {
        std::string value, asString, asArgument;
    };
    const Case cases[] = {
        {"/plain/path", "/plain/path", "\"/plain/path\""},
        {" lead", "\\slead", "\" lead\""},
        {"a\nb\tc", "a\\nb\\tc", "\"a\\nb\\tc\""},
        {"back\\slash", "back\\\\slash", "\"back\\\\\\\\slash\""},
        {"50% \"q\" $v `c`", "50% \"q\" $v `c`", "\"50%% \\\\\"q\\\\\" \\\\$v \\\\`c\\\\`\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopEntryString(c.value), c.asString) << c.value;
        EXPECT_EQ(DesktopEntryExecArgument(c.value), c.asArgument) << c.value;
    }
}

TEST(KernelVersion, ReportsTheNtFamilyWithTheKernelsMajorAndMinor) {
    struct Case {
        std::string release;
        std::uint32_t major, minor, build;
    };
    for (const Case& c :
         {Case{"6.1.0-18-amd64", 6, 1, 0}, Case{"5.15.153.1-microsoft", 5, 15, 153},
          Case{"4.19", 4, 19, 0}, Case{"3", 3, 0, 0}, Case{"", 0, 0, 0}, Case{"x.y", 0, 0, 0}}) {
        const OsVersionInfo info = VersionFromKernelRelease(c.release, "#1 SMP");
        EXPECT_EQ(info.dwPlatformId, platform_id::NtFamily) << c.release;
        EXPECT_EQ(info.dwMajorVersion, c.major) << c.release;
        EXPECT_EQ(info.dwMinorVersion, c.minor) << c.release;
        EXPECT_EQ(info.dwBuildNumber, c.build) << c.release;
        EXPECT_EQ(info.dwOSVersionInfoSize, 148u);
    }
    const OsVersionInfo running = KernelVersionQuery().GetVersionEx();
    EXPECT_GE(running.dwMajorVersion * 100 + running.dwMinorVersion, 351u);
}

TEST(TrayIconShell, AddsChangesAndDeletesIconsAndPostsTheMouseMessages) {
    TrayIconShell shell;
    std::vector<WindowMessage> posted;
    shell.SetMessageReceiver([&](const WindowMessage& m) { posted.push_back(m); });
    const std::uint32_t icon = shell.RegisterIcon(QIcon());

    NotifyIconData data;
    data.hWnd = 55;
    data.uID = 1;
    data.uFlags = shell::NifMessage | shell::NifIcon | shell::NifTip;
    data.uCallbackMessage = 1793;
    data.hIcon = icon;
    data.szTip.fill(' ');
    shell.ShellNotifyIcon(shell::NimModify, data);  // nothing to modify yet
    EXPECT_EQ(shell.Icon(55, 1), nullptr);
    QMenu menu;
    shell.SetMenu(&menu);
    shell.ShellNotifyIcon(shell::NimAdd, data);
    QSystemTrayIcon* tray = shell.Icon(55, 1);
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(tray->isVisible());
    // Without a status-notifier host the program opens its menu itself on 516; a menu handed
    // to Qt as well would open a second one.
    EXPECT_EQ(tray->contextMenu(), nullptr);
    EXPECT_EQ(tray->toolTip().size(), 63);  // the blank field, less the shell's terminator

    const std::string tip = "Tarnwick 3.5";
    std::copy(tip.begin(), tip.end(), data.szTip.begin());
    data.szTip[tip.size()] = '\0';
    data.uFlags = shell::NifTip;
    shell.ShellNotifyIcon(shell::NimModify, data);
    EXPECT_EQ(tray->toolTip(), "Tarnwick 3.5");

    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        std::uint32_t mouse;
    };
    for (const Case& c :
         {Case{QSystemTrayIcon::DoubleClick, 515}, Case{QSystemTrayIcon::Context, 516},
          Case{QSystemTrayIcon::Trigger, 513}, Case{QSystemTrayIcon::MiddleClick, 519}}) {
        posted.clear();
        emit tray->activated(c.reason);
        EXPECT_TRUE(posted.empty());  // posted, not sent: it arrives from the event loop
        QCoreApplication::processEvents();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].hWnd, 55u);
        EXPECT_EQ(posted[0].message, 1793u);
        EXPECT_EQ(posted[0].wParam, 1u);
        EXPECT_EQ(posted[0].lParam, c.mouse);
    }

    shell.ShellNotifyIcon(shell::NimDelete, data);
    EXPECT_EQ(shell.Icon(55, 1), nullptr);
    shell.ShellNotifyIcon(shell::NimDelete, data);  // never added: refused quietly
    AppBarData bar;
    // The offscreen platform has no tray.
    EXPECT_EQ(shell.AppBarMessage(shell::AbmGetTaskBarPos, bar), 0u);
}

// The icon added for window 55, identifier 1, with the callback message 1793.
NotifyIconData AddedIcon(TrayIconShell& shell) {
    NotifyIconData data;
    data.hWnd = 55;
    data.uID = 1;
    data.uFlags = shell::NifMessage | shell::NifIcon | shell::NifTip;
    data.uCallbackMessage = 1793;
    data.hIcon = shell.RegisterIcon(QIcon());
    data.szTip.fill(' ');
    shell.ShellNotifyIcon(shell::NimAdd, data);
    return data;
}

TEST(TrayIconShell, AStatusNotifierDoubleClickIsOneActivation) {
    TrayIconShell shell([] { return true; });
    std::vector<std::uint32_t> posted;
    shell.SetMessageReceiver([&](const WindowMessage& m) { posted.push_back(m.lParam); });
    AddedIcon(shell);
    QSystemTrayIcon* tray = shell.Icon(55, 1);
    ASSERT_NE(tray, nullptr);
    QStyleHints* hints = QGuiApplication::styleHints();
    const int saved = hints->mouseDoubleClickInterval();

    // The panel reports both clicks of a double click, and the menu between them is its own.
    hints->setMouseDoubleClickInterval(60000);
    for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context,
                        QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger})
        emit tray->activated(reason);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, (std::vector<std::uint32_t>{515, 516}));

    // Activations further apart than the interval are each the user's.
    posted.clear();
    hints->setMouseDoubleClickInterval(0);
    emit tray->activated(QSystemTrayIcon::Trigger);
    emit tray->activated(QSystemTrayIcon::Trigger);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, (std::vector<std::uint32_t>{515, 515}));
    hints->setMouseDoubleClickInterval(saved);
}

}  // namespace
}  // namespace tarnwick
