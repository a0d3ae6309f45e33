#include "tray_icon_shell.h"

#include <QSystemTrayIcon>

namespace tarnwick {

namespace {

std::uint32_t MouseMessage(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::DoubleClick:
            return shell::LeftButtonDoubleClick;
        case QSystemTrayIcon::Context:
            return shell::RightButtonDown;
        case QSystemTrayIcon::MiddleClick:
            return shell::MiddleButtonDown;
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::Unknown:
            break;
    }
    return shell::LeftButtonDown;
}

}  // namespace

TrayIconShell::TrayIconShell() = default;
TrayIconShell::~TrayIconShell() = default;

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
            Entry& entry = icons_[key];
            entry.icon = std::make_unique<QSystemTrayIcon>();
            // Queued, as the shell posts it: the program acts once the tray's own mouse
            // handling is done, so a box or menu it opens does not run inside it.
            connect(
                entry.icon.get(), &QSystemTrayIcon::activated, this,
                [this, key](QSystemTrayIcon::ActivationReason reason) {
                    auto it = icons_.find(key);
                    if (it == icons_.end() || !receiver_) return;
                    receiver_(
                        {key.first, it->second.callbackMessage, key.second, MouseMessage(reason)});
                },
                Qt::QueuedConnection);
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
    return QSystemTrayIcon::isSystemTrayAvailable() ? 1 : 0;
}

void TrayIconShell::SetMessageReceiver(std::function<void(const WindowMessage&)> receiver) {
    receiver_ = std::move(receiver);
}

QSystemTrayIcon* TrayIconShell::Icon(std::uint32_t hWnd, std::uint32_t id) const {
    auto found = icons_.find({hWnd, id});
    return found == icons_.end() ? nullptr : found->second.icon.get();
}

}  // namespace tarnwick
