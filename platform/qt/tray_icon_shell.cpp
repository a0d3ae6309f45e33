#include "tray_icon_shell.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>
#include <QSystemTrayIcon>

#include "task_bar.h"

namespace tarnwick {

namespace {

std::uint32_t MouseMessage(QSystemTrayIcon::ActivationReason reason, bool statusNotifier) {
    switch (reason) {
        case QSystemTrayIcon::DoubleClick:
            return shell::LeftButtonDoubleClick;
        case QSystemTrayIcon::Context:
            return shell::RightButtonDown;
        case QSystemTrayIcon::MiddleClick:
            return shell::MiddleButtonDown;
        case QSystemTrayIcon::Trigger:
            // A status-notifier host reports no clicks, only that the user activated the item
            // (a left click in KDE Plasma, a double click in GNOME's extension): the icon's
            // default action, which an X11 tray gives on a double click.
            if (statusNotifier) return shell::LeftButtonDoubleClick;
            break;
        case QSystemTrayIcon::Unknown:
            break;
    }
    return shell::LeftButtonDown;
}

// Whether the session bus has a status-notifier watcher with a tray host registered with
// it: what Qt asks before it puts an icon there instead of into an X11 tray.
bool StatusNotifierHostPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

}  // namespace

TrayIconShell::TrayIconShell() : TrayIconShell(StatusNotifierHostPresent) {}
TrayIconShell::TrayIconShell(std::function<bool()> hostPresent)
    : hostPresent_(std::move(hostPresent)) {}
TrayIconShell::~TrayIconShell() = default;

void TrayIconShell::SetMenu(QMenu* menu) {
    menu_ = menu;
}

std::uint32_t TrayIconShell::RegisterIcon(const QIcon& icon) {
    const auto handle = static_cast<std::uint32_t>(handles_.size() + 1);
    handles_[handle] = icon;
    return handle;
}

void TrayIconShell::ShellNotifyIcon(std::uint32_t message, const NotifyIconData& data) {
    const Key key{data.hWnd, data.uID};
    auto found = icons_.find(key);
    switch (message) {
        case shell::NimAdd: {
            if (found != icons_.end()) return;  // the identifier is taken
            if (!trayChosen_) ChooseTray(hostPresent_());
            Entry& entry = icons_[key];
            entry.icon = std::make_unique<QSystemTrayIcon>();
            // Queued, as the shell posts it: the program acts once the tray's own mouse
            // handling is done, so a box or menu it opens does not run inside it.
            connect(
                entry.icon.get(), &QSystemTrayIcon::activated, this,
                [this, key](QSystemTrayIcon::ActivationReason reason) { Activated(key, reason); },
                Qt::QueuedConnection);
            if (statusNotifier_ && menu_) entry.icon->setContextMenu(menu_);
            Apply(entry, data);
            entry.icon->show();
            return;
        }
        case shell::NimModify:
            if (found != icons_.end()) Apply(found->second, data);
            return;
        case shell::NimDelete:
            if (found != icons_.end()) {
                found->second.icon->hide();
                icons_.erase(found);
            }
            return;
        default:
            return;
    }
}

void TrayIconShell::Activated(const Key& key, QSystemTrayIcon::ActivationReason reason) {
    auto it = icons_.find(key);
    if (it == icons_.end() || !receiver_) return;
    Entry& entry = it->second;
    if (statusNotifier_ && reason == QSystemTrayIcon::Trigger) {
        // A panel that reports each click of a double click as an activation would start
        // the icon's default action twice; what comes within the desktop's double-click
        // interval of the one passed on is the same gesture.
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (entry.lastActivation.isValid() && entry.lastActivation.elapsed() < interval) return;
        entry.lastActivation.start();
    }
    receiver_(
        {key.first, entry.callbackMessage, key.second, MouseMessage(reason, statusNotifier_)});
}

void TrayIconShell::Apply(Entry& entry, const NotifyIconData& data) {
    if (data.uFlags & shell::NifMessage) entry.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & shell::NifIcon) {
        auto icon = handles_.find(data.hIcon);
        entry.icon->setIcon(icon == handles_.end() ? QIcon() : icon->second);
    }
    if (data.uFlags & shell::NifTip)
        entry.icon->setToolTip(QString::fromStdString(TipText(data.szTip)));
}

std::uint32_t TrayIconShell::AppBarMessage(std::uint32_t message, AppBarData&) {
    if (message != shell::AbmGetTaskBarPos) return 0;
    if (!trayChosen_) {
        // Qt settles on a status-notifier host or the X11 tray the first time it is asked,
        // and keeps that answer for good: asked at logon before the desktop's panel has come
        // up, it would never see the host that registers a moment later. So it is asked only
        // once one of the two is there.
        const bool statusNotifier = hostPresent_();
        if (!statusNotifier && !X11TrayPresent()) return 0;
        ChooseTray(statusNotifier);
    }
    return QSystemTrayIcon::isSystemTrayAvailable() ? 1 : 0;
}

void TrayIconShell::ChooseTray(bool statusNotifier) {
    trayChosen_ = true;
    statusNotifier_ = statusNotifier;
}

void TrayIconShell::SetMessageReceiver(std::function<void(const WindowMessage&)> receiver) {
    receiver_ = std::move(receiver);
}

QSystemTrayIcon* TrayIconShell::Icon(std::uint32_t hWnd, std::uint32_t id) const {
    auto found = icons_.find({hWnd, id});
    return found == icons_.end() ? nullptr : found->second.icon.get();
}

}  // namespace tarnwick
