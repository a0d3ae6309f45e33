/*
 * Makes and removes the desktop entry that starts a program at logon. CreateShellLink fills a
 * DesktopEntry, DesktopEntryText turns it into the file's text with each free text escaped, and
 * WriteDesktopFile puts it on disk. LinkFile derives the path for both creating and removing, so a
 * link is found again only under the folder and name it was made with.
 */
#include "xdg_autostart_links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "shell_links.h"

namespace tarnwick {

// Escapes a value so that it stays on one line and reads back unchanged. A line break in a name
// would otherwise end the entry's line and start another key.
std::string DesktopEntryString(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case ' ':
                // Leading blanks would be taken for the space around the equals sign.
                out += i == 0 ? "\\s" : " ";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

// Two layers of escaping, inner one first. A single backslash in the argument becomes two by the
// quoting rule, and DesktopEntryString then makes them four; "50%" becomes "50%%" inside its
// quotes.
std::string DesktopEntryExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';  // a field code otherwise
        quoted += c;
    }
    quoted += '"';
    // The quoting rule comes after the string's own escapes, so those are applied on top.
    return DesktopEntryString(quoted);
}

std::string DesktopEntryText(const DesktopEntry& entry) {
    // The folder of the program becomes its working folder through the Path key.
    const std::string folder =
        QFileInfo(QString::fromStdString(entry.target)).absolutePath().toStdString();
    std::string exec = DesktopEntryExecArgument(entry.target);
    // The whole text is quoted as one argument, so blanks in it do not split it.
    if (!entry.arguments.empty()) exec += " " + DesktopEntryExecArgument(entry.arguments);
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.0\n";
    text += "Name=" + DesktopEntryString(entry.name) + "\n";
    if (!entry.comment.empty()) text += "Comment=" + DesktopEntryString(entry.comment) + "\n";
    text += "Exec=" + exec + "\n";
    text += "Path=" + DesktopEntryString(folder) + "\n";
    if (!entry.icon.empty()) text += "Icon=" + DesktopEntryString(entry.icon) + "\n";
    text += "Terminal=false\n";
    if (!entry.startupWMClass.empty())
        text += "StartupWMClass=" + DesktopEntryString(entry.startupWMClass) + "\n";
    // Goes in unescaped, so the caller supplies the list with its separators already in place.
    if (!entry.categories.empty()) text += "Categories=" + entry.categories + "\n";
    if (entry.autostart) text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

// Returns an empty string on success, else the reason in words; CreateShellLink tells the two
// apart by that alone.
std::string WriteDesktopFile(const std::string& file, const std::string& text) {
    const QString path = QString::fromStdString(file);
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        return QStringLiteral("The folder %1 cannot be made.").arg(dir).toStdString();
    // Written whole or not at all, so that a full disk cannot leave half an entry behind.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return out.errorString().toStdString();
    out.write(text.data(), static_cast<qint64>(text.size()));
    // The result of write needs no check of its own: after a failed write, commit fails too and
    // leaves any earlier file as it was.
    if (!out.commit()) return out.errorString().toStdString();
    return {};
}

// An empty path means there is no place for the link: the folder is not the startup folder, or the
// desktop names no configuration folder. Both callers test for it before they touch the disk.
std::string XdgAutostartLinks::LinkFile(const std::string& folder, const std::string& linkName) {
    if (folder != kStartupFolder) return {};
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return {};
    return (config + QStringLiteral("/autostart/") + QString::fromStdString(linkName) +
            QStringLiteral(".desktop"))
        .toStdString();
}

LinkResult XdgAutostartLinks::CreateShellLink(const std::string& folder,
                                              const std::string& linkName,
                                              const std::string& target,
                                              const std::string& arguments) {
    const std::string file = LinkFile(folder, linkName);
    if (file.empty()) return {false, file, "The desktop has no folder for it."};
    // The icon is looked for relative to the folder of the target, not the current one.
    const QString icon = QFileInfo(QString::fromStdString(target))
                             .absoluteDir()
                             .filePath(QString::fromLatin1(kSuiteIconInHome));
    DesktopEntry entry;
    entry.name = linkName;
    entry.comment = "Starts the Tarnwick reminders in the notification area";
    entry.target = target;
    entry.arguments = arguments;
    // Left empty when the icon file is not there, and DesktopEntryText then writes no Icon key.
    entry.icon = QFileInfo(icon).isFile() ? icon.toStdString() : "";
    entry.autostart = true;
    const std::string reason = WriteDesktopFile(file, DesktopEntryText(entry));
    if (!reason.empty()) return {false, file, reason};
    return {true, file, {}};
}

// Succeeds whenever no link is left afterwards, so removing one that was never made is no error.
LinkResult XdgAutostartLinks::RemoveShellLink(const std::string& folder,
                                              const std::string& linkName) {
    const std::string file = LinkFile(folder, linkName);
    if (file.empty()) return {true, file, {}};
    QFile entry(QString::fromStdString(file));
    // exists() follows a symbolic link and is false when its target is gone; the second test
    // catches such a link so that it is removed as well.
    if (!QFileInfo(entry).exists() && !QFileInfo(entry).isSymLink()) return {true, file, {}};
    if (!entry.remove()) return {false, file, entry.errorString().toStdString()};
    return {true, file, {}};
}

}  // namespace tarnwick
