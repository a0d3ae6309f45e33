/*
 * Carries the window style as text between the launcher and the started program, and applies it to
 * the main window.
 */
#include "window_style.h"

#include <QString>
#include <QWidget>

namespace tarnwick {

std::string WindowStyleText(WindowStyle style) {
    return style == WindowStyle::Maximized ? "maximized" : "normal";
}

WindowStyle RequestedWindowStyle() {
    const QString requested = qEnvironmentVariable(kWindowStyleVariable);
    // The match is exact: an unset variable or "Maximized" gives Normal.
    return requested == QLatin1String("maximized") ? WindowStyle::Maximized : WindowStyle::Normal;
}

void ShowWithRequestedStyle(QWidget& window) {
    if (RequestedWindowStyle() == WindowStyle::Maximized)
        window.showMaximized();
    else
        window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace tarnwick
