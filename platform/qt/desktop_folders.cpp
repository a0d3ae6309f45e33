/*
 * Finds an installed program that opens the date and time settings, and names fixed folders for
 * the system's programs and libraries. The search splits its two colon-separated inputs, ranks a
 * fixed table of tools by whether they belong to the running desktop, and returns the first one
 * found as an executable. It starts nothing itself: the caller gets a path and arguments.
 */
#include "desktop_folders.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace tarnwick {
namespace {

struct Candidate {
    const char* program;
    std::vector<std::string> arguments;
    const char* desktops;  // as XDG_CURRENT_DESKTOP names them, colon-separated
};

const std::vector<Candidate>& Candidates() {
    static const std::vector<Candidate> candidates = {
        {"gnome-control-center", {"datetime"}, "GNOME:Unity"},
        {"kcmshell6", {"kcm_clock"}, "KDE"},
        {"kcmshell5", {"clock"}, "KDE"},
        {"systemsettings", {"kcm_clock"}, "KDE"},
        {"cinnamon-settings", {"calendar"}, "X-Cinnamon"},
        {"time-admin", {}, "XFCE:MATE"},
        {"lxqt-admin-time", {}, "LXQt"},
    };
    return candidates;
}

bool RunsOn(const Candidate& candidate, const QStringList& current) {
    const QStringList desktops = QString::fromLatin1(candidate.desktops).split(QLatin1Char(':'));
    // Whole names are compared, ignoring case: a session reporting "ubuntu:GNOME" matches the row
    // "GNOME:Unity" through its second name.
    return std::any_of(desktops.begin(), desktops.end(),
                       [&](const QString& d) { return current.contains(d, Qt::CaseInsensitive); });
}

// Only absolute folders count: an empty PATH entry would mean the current directory, which
// is the suite's home and holds no system tool.
std::optional<std::string> FindOnPath(const QString& program, const QStringList& folders) {
    for (const QString& folder : folders) {
        if (!folder.startsWith(QLatin1Char('/'))) continue;
        const QFileInfo file(folder + QLatin1Char('/') + program);
        // The isFile() test matters because folders usually carry the execute bit too.
        if (file.isFile() && file.isExecutable()) return file.absoluteFilePath().toStdString();
    }
    return std::nullopt;
}

}  // namespace

std::string DesktopSystemFolders::WindowsFolder() const {
    return "/usr/bin";
}
std::string DesktopSystemFolders::SystemFolder() const {
    return "/usr/lib";
}

std::optional<DateTimeTool> FindDateTimeSettingsTool() {
    return FindDateTimeSettingsTool(qEnvironmentVariable("PATH").toStdString(),
                                    qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString());
}

std::optional<DateTimeTool> FindDateTimeSettingsTool(const std::string& searchPath,
                                                     const std::string& currentDesktops) {
    const QStringList folders = QString::fromStdString(searchPath).split(QLatin1Char(':'));
    // With the variable unset this list is empty, so no tool is preferred and plain table order
    // decides.
    const QStringList current =
        QString::fromStdString(currentDesktops).split(QLatin1Char(':'), Qt::SkipEmptyParts);

    // The running desktop's own tools first, then the others, each group in table order.
    std::vector<const Candidate*> order;
    // The pointers stay valid because the table is static. For "KDE" the order becomes kcmshell6,
    // kcmshell5, systemsettings, then gnome-control-center and the rest.
    for (const Candidate& c : Candidates())
        if (RunsOn(c, current)) order.push_back(&c);
    for (const Candidate& c : Candidates())
        if (!RunsOn(c, current)) order.push_back(&c);

    // Tools form the outer loop, so a preferred tool in the last folder still beats another
    // desktop's tool in the first.
    for (const Candidate* c : order) {
        if (auto path = FindOnPath(QString::fromLatin1(c->program), folders))
            return DateTimeTool{*path, c->arguments};
    }
    return std::nullopt;
}

}  // namespace tarnwick
