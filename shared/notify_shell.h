#pragma once
// The desktop shell's notification area, in the shape the tray program was written for: one
// icon record handed whole to every request, and the user's actions on an icon posted back
// to the window the record names as a callback message.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "record_file.h"

namespace tarnwick {

// The icon record, 88 bytes as the shell reads it. The tip is in the Windows-1252 code page,
// NUL-terminated when it fits.
struct NotifyIconData {
    std::uint32_t cbSize = 0;
    std::uint32_t hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    std::uint32_t hIcon = 0;
    std::array<char, 64> szTip{};
};
static_assert(sizeof(NotifyIconData) == 88);

// The task bar record, 36 bytes; only its size is ever set.
struct AppBarData {
    std::uint32_t cbSize = 0;
    std::uint32_t hWnd = 0;
    std::uint32_t uCallbackMessage = 0;
    std::uint32_t uEdge = 0;
    std::array<std::int32_t, 4> rc{};
    std::int32_t lParam = 0;
};
static_assert(sizeof(AppBarData) == 36);

namespace shell {
// Icon requests.
inline constexpr std::uint32_t NimAdd = 0;
inline constexpr std::uint32_t NimModify = 1;
inline constexpr std::uint32_t NimDelete = 2;
// Fields a request carries.
inline constexpr std::uint32_t NifMessage = 1;
inline constexpr std::uint32_t NifIcon = 2;
inline constexpr std::uint32_t NifTip = 4;
// Task bar request: where the task bar is (answered with 1 when there is one).
inline constexpr std::uint32_t AbmGetTaskBarPos = 5;
// Mouse messages an icon's callback carries in its second parameter.
inline constexpr std::uint32_t LeftButtonDown = 513;
inline constexpr std::uint32_t LeftButtonDoubleClick = 515;
inline constexpr std::uint32_t RightButtonDown = 516;
inline constexpr std::uint32_t MiddleButtonDown = 519;
}  // namespace shell

// A message the shell posts to a window.
struct WindowMessage {
    std::uint32_t hWnd = 0;
    std::uint32_t message = 0;
    std::uint32_t wParam = 0;  // the icon's identifier
    std::uint32_t lParam = 0;  // the mouse message
};

// What the shell shows of a tip field: everything before the first NUL, or the first 63
// characters when the NUL was cut off (the shell keeps one place for its own), in UTF-8.
inline std::string TipText(const std::array<char, 64>& field) {
    std::size_t length = 0;
    while (length < field.size() - 1 && field[length] != '\0') ++length;
    return Cp1252ToUtf8(std::string(field.data(), length));
}

class NotifyShell {
  public:
    virtual ~NotifyShell() = default;
    // Adds, modifies or deletes the icon the record names; a refused request passes silently.
    virtual void ShellNotifyIcon(std::uint32_t message, const NotifyIconData& data) = 0;
    virtual std::uint32_t AppBarMessage(std::uint32_t message, AppBarData& data) = 0;
    // Where the callback messages of the icons go; one receiver for the whole program.
    virtual void SetMessageReceiver(std::function<void(const WindowMessage&)> receiver) = 0;
};

}  // namespace tarnwick
