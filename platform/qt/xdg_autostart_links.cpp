#include "xdg_autostart_links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "shell_links.h"

namespace tarnwick {

namespace {

// The suite's picture for the desktop, beside its sounds in the home directory.
constexpr const char* kIconInHome = "Structure/Tarnwick.png";

LinkResult Failure(const std::string& file, const QString& reason) {
    return {false, file, reason.toStdString()};
}

}  // namespace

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

std::string DesktopEntryText(const std::string& name, const std::string& target,
                             const std::string& arguments, const std::string& iconFile) {
    const std::string folder =
        QFileInfo(QString::fromStdString(target)).absolutePath().toStdString();
    std::string exec = DesktopEntryExecArgument(target);
    if (!arguments.empty()) exec += " " + DesktopEntryExecArgument(arguments);
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.0\n";
    text += "Name=" + DesktopEntryString(name) + "\n";
    text += "Comment=Starts the Tarnwick reminders in the notification area\n";
    text += "Exec=" + exec + "\n";
    text += "Path=" + DesktopEntryString(folder) + "\n";
    if (!iconFile.empty()) text += "Icon=" + DesktopEntryString(iconFile) + "\n";
    text += "Terminal=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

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
    if (file.empty()) return Failure(file, QStringLiteral("The desktop has no folder for it."));
    const QString path = QString::fromStdString(file);
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        return Failure(file, QStringLiteral("The folder %1 cannot be made.").arg(dir));

    const QString icon = QFileInfo(QString::fromStdString(target))
                             .absoluteDir()
                             .filePath(QString::fromLatin1(kIconInHome));
    const std::string text = DesktopEntryText(linkName, target, arguments,
                                              QFileInfo(icon).isFile() ? icon.toStdString() : "");

    // Written whole or not at all, so that a full disk cannot leave half an entry behind.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return Failure(file, out.errorString());
    out.write(text.data(), static_cast<qint64>(text.size()));
    if (!out.commit()) return Failure(file, out.errorString());
    return {true, file, {}};
}

LinkResult XdgAutostartLinks::RemoveShellLink(const std::string& folder,
                                              const std::string& linkName) {
    const std::string file = LinkFile(folder, linkName);
    if (file.empty()) return {true, file, {}};
    QFile entry(QString::fromStdString(file));
    if (!QFileInfo(entry).exists() && !QFileInfo(entry).isSymLink()) return {true, file, {}};
    if (!entry.remove()) return Failure(file, entry.errorString());
    return {true, file, {}};
}

}  // namespace tarnwick
