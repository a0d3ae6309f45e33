#pragma once
// The tray program's handle on the notification area: one icon record, kept whole and handed
// to the shell with every request, and a task bar record used only to ask whether there is a
// task bar at all.

#include <array>
#include <cstdint>
#include <string>

#include "notify_shell.h"

namespace tarnwick::tray {

inline constexpr std::uint16_t kTrayCallbackMessage = 1793;

class clsTaskBar {
  public:
    explicit clsTaskBar(NotifyShell& shell);

    // The window that receives the callback message; only its handle is kept.
    void hWnd(std::uint32_t windowHandle);
    std::int16_t CallbackMessage() const;

    void AddIconToTray(std::uint32_t hIcon, std::uint32_t ID);
    std::uint32_t TaskbarExists();
    void ChangeTip(const std::string& sNewTip, std::uint32_t ID);
    void DeleteIcon(std::uint32_t ID);
    void DeleteAllIcons(std::int16_t nIcons);

    // The records as the last request left them.
    const NotifyIconData& IconRecord() const { return nid_; }
    const AppBarData& TaskBarRecord() const { return abd_; }

  private:
    NotifyShell& shell_;
    NotifyIconData nid_;
    AppBarData abd_;
};

// The tip field for a text: the text (in Windows-1252) with a NUL behind it, cut to the
// field's 64 characters, the rest filled with spaces.
std::array<char, 64> TipField(const std::string& utf8Text);

}  // namespace tarnwick::tray
