/*
 * Converts, places and sizes windows in pixels, allowing for the frame the window manager adds.
 * The frame is measured as outer size minus inner size, and counts as absent until one of the
 * differences is positive. FitToFrame reports whether it could act, so a caller can try again,
 * while FitOnceFramed watches events and acts a single time.
 */
#include "geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tarnwick {

QRect PxRect(int left, int top, int width, int height) {
    // Width is converted on its own, not from the right edge: left 10 and width 20 give 0 and 1,
    // though Px(30) is 2.
    return {Px(left), Px(top), Px(width), Px(height)};
}

QPoint CentredPlace(const QRect& area, QSize outer, Vertical vertical) {
    int height = outer.height();
    switch (vertical) {
        case Vertical::Centred:
            break;
        case Vertical::QuarterAboveCentre:
            // Centring a taller box raises the window: in an area 1000 high, a height of 200
            // counts as 300 and gives top 350, not 400.
            height = outer.height() * 3 / 2;
            break;
        case Vertical::LowerEdgeAtMiddle:
            height = 2 * outer.height();
            break;
    }
    return {area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - height) / 2};
}

void CentreOnScreen(QWidget& window, QSize outer, Vertical vertical) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    window.move(CentredPlace(screen->geometry(), outer, vertical));
}

QSize FrameSize(const QWidget& window) {
    return window.frameGeometry().size() - window.geometry().size();
}

namespace {
bool Framed(QSize frame) {
    return frame.width() > 0 || frame.height() > 0;
}
}  // namespace

bool FitToFrame(QWidget& window, QSize outer) {
    const QSize frame = FrameSize(window);
    if (!Framed(frame)) return false;
    window.setFixedSize(outer - frame);
    return true;
}

void FitOnceFramed::Seen(const QWidget& window, const QEvent& event) {
    const QEvent::Type type = event.type();
    if (fitted_ || (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)) return;
    // Returning before fitted_ is set leaves a later event free to do the fit.
    if (!window.isVisible()) return;
    const QSize frame = FrameSize(window);
    if (!Framed(frame)) return;
    // Before fit, which resizes the window and so comes back here.
    fitted_ = true;
    fit_(frame);
}

bool MayBeFramed(const QEvent& event) {
    switch (event.type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate:
            return true;
        default:
            return false;
    }
}

}  // namespace tarnwick
