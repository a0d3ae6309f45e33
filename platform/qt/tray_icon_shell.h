#pragma once
// The notification area on a Linux desktop: each icon of the shell's records is a
// QSystemTrayIcon, in the desktop's X11 tray or with its status-notifier host (the D-Bus
// tray of KDE Plasma, GNOME with the AppIndicator extension and many panels). The user's
// actions come back as the record's callback message, with the mouse message the program
// reacts to: 515 for the icon's default action (a left double-click in an X11 tray, the
// item's activation with a status-notifier host) and 516 for its menu.
//
// Not to be confused with task_bar.h, which keeps a window off the desktop's task bar.

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "notify_shell.h"

class QMenu;

namespace tarnwick {

class TrayIconShell : public QObject, public NotifyShell {
    Q_OBJECT

  public:
    TrayIconShell();
    // hostPresent answers whether the session has a status-notifier host; tests stand in.
    explicit TrayIconShell(std::function<bool()> hostPresent);
    ~TrayIconShell() override;

    // Makes an icon known to the shell; the handle goes into the records' hIcon.
    std::uint32_t RegisterIcon(const QIcon& icon);
    // The program's menu, for the icons added from now on. A status-notifier host (GNOME's
    // AppIndicator extension, KDE Plasma) draws an item's menu itself from the one the item
    // publishes, and never asks the program to open one. An X11 tray is given none: there the
    // program opens its menu on the right-button message.
    void SetMenu(QMenu* menu);

    void ShellNotifyIcon(std::uint32_t message, const NotifyIconData& data) override;
    // Answers 1 to the task bar's position while the desktop has a tray to show icons in.
    std::uint32_t AppBarMessage(std::uint32_t message, AppBarData& data) override;
    void SetMessageReceiver(std::function<void(const WindowMessage&)> receiver) override;

    // The icon added for a window and identifier, else null.
    QSystemTrayIcon* Icon(std::uint32_t hWnd, std::uint32_t id) const;

  private:
    struct Entry {
        std::unique_ptr<QSystemTrayIcon> icon;
        std::uint32_t callbackMessage = 0;
        // When the activation that was passed on last came (a status-notifier host).
        QElapsedTimer lastActivation;
    };
    using Key = std::pair<std::uint32_t, std::uint32_t>;  // window, identifier

    void Apply(Entry& entry, const NotifyIconData& data);
    void Activated(const Key& key, QSystemTrayIcon::ActivationReason reason);
    // Qt's choice of tray is made now: with a status-notifier host, or an X11 tray.
    void ChooseTray(bool statusNotifier);

    std::map<Key, Entry> icons_;
    std::map<std::uint32_t, QIcon> handles_;
    std::function<bool()> hostPresent_;
    std::function<void(const WindowMessage&)> receiver_;
    QMenu* menu_ = nullptr;
    bool trayChosen_ = false;
    bool statusNotifier_ = false;
};

}  // namespace tarnwick
