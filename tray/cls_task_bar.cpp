/*
 * Fills one shared icon record and sends it to the shell to add, change or delete tray icons. The
 * window handle must be set through hWnd before AddIconToTray, as the record carries it along.
 */
#include "cls_task_bar.h"

#include <algorithm>

#include "record_file.h"

namespace tarnwick::tray {

clsTaskBar::clsTaskBar(NotifyShell& shell) : shell_(shell) {
    nid_.cbSize = sizeof(NotifyIconData);
    nid_.uFlags = shell::NifMessage | shell::NifIcon | shell::NifTip;
    nid_.uCallbackMessage = kTrayCallbackMessage;
    nid_.szTip.fill(' ');
}

void clsTaskBar::hWnd(std::uint32_t windowHandle) {
    nid_.hWnd = windowHandle;
}

std::int16_t clsTaskBar::CallbackMessage() const {
    return static_cast<std::int16_t>(nid_.uCallbackMessage);
}

void clsTaskBar::AddIconToTray(std::uint32_t hIcon, std::uint32_t ID) {
    nid_.uID = ID;
    nid_.hIcon = hIcon;
    // Set again here because ChangeTip leaves only the tip flag in the shared record.
    nid_.uFlags = shell::NifMessage | shell::NifIcon | shell::NifTip;
    shell_.ShellNotifyIcon(shell::NimAdd, nid_);
}

std::uint32_t clsTaskBar::TaskbarExists() {
    abd_.cbSize = sizeof(AppBarData);
    return shell_.AppBarMessage(shell::AbmGetTaskBarPos, abd_);
}

void clsTaskBar::ChangeTip(const std::string& sNewTip, std::uint32_t ID) {
    nid_.szTip = TipField(sNewTip);
    nid_.uID = ID;
    nid_.uFlags = shell::NifTip;
    shell_.ShellNotifyIcon(shell::NimModify, nid_);
}

void clsTaskBar::DeleteIcon(std::uint32_t ID) {
    nid_.uID = ID;
    shell_.ShellNotifyIcon(shell::NimDelete, nid_);
}

void clsTaskBar::DeleteAllIcons(std::int16_t nIcons) {
    // Takes the icons to be numbered from 1 without gaps; a zero or negative count deletes
    // nothing.
    for (int id = 1; id <= nIcons; ++id) DeleteIcon(static_cast<std::uint32_t>(id));
}

std::array<char, 64> TipField(const std::string& utf8Text) {
    std::string bytes = Utf8ToCp1252(utf8Text);
    bytes.push_back('\0');
    std::array<char, 64> field;
    field.fill(' ');
    // "Hi" becomes H, i, NUL and 61 spaces; bytes past the 64th are dropped.
    std::copy_n(bytes.begin(), std::min(bytes.size(), field.size()), field.begin());
    return field;
}

}  // namespace tarnwick::tray
