#pragma once
// Window sizes and places. The windows were laid out in twips, 15 to a pixel at 96 dpi; Qt
// scales logical pixels for denser screens, so a twip stays a fixed fraction of a pixel.

#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

#include <functional>
#include <utility>

class QWidget;

namespace tarnwick {

inline constexpr int kTwipsPerPixel = 15;

// A main window of a fixed size: its title bar has the system menu, minimize and close but no
// maximize, since nothing in the window would grow.
inline constexpr Qt::WindowFlags kFixedSizeWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// What a window manager's frame usually adds to a window's size, until the real frame is
// known: around a main window with its caption, and around a tool window's smaller caption.
inline constexpr QSize kNominalFrame{6, 25};
inline constexpr QSize kNominalToolFrame{6, 20};

// Twips to pixels, the fraction dropped.
constexpr int Px(int twips) {
    return twips / kTwipsPerPixel;
}

constexpr int Twips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A rectangle given in twips, each edge as Px() gives it.
QRect PxRect(int left, int top, int width, int height);

// How high on the screen a window stands: each window keeps the place it was designed with.
enum class Vertical {
    Centred,
    QuarterAboveCentre,  // a quarter of its height above the centre
    LowerEdgeAtMiddle,   // its lower edge at the middle of the screen
};

// The top-left corner that puts a window of outer size outer centred across area and at the
// height the placement gives.
QPoint CentredPlace(const QRect& area, QSize outer, Vertical vertical = Vertical::Centred);

// Moves window to CentredPlace on its screen, reckoned with outer as its outer size.
void CentreOnScreen(QWidget& window, QSize outer, Vertical vertical = Vertical::Centred);

// What the window manager's frame adds to the window's size: nothing until it is framed.
QSize FrameSize(const QWidget& window);

// A window designed by its outer size (frame included) can only be given its size once the
// window manager has framed it. Once framed, fixes the inner size that makes the outer one
// outer and returns true; before, does nothing and returns false.
bool FitToFrame(QWidget& window, QSize outer);

// Fits a window to the window manager's frame, once. The window hands Seen() every event it
// has handled; at the first show, move or resize that finds the window visible and framed,
// fit runs with what the frame adds to the window's size.
class FitOnceFramed {
  public:
    explicit FitOnceFramed(std::function<void(QSize frame)> fit) : fit_(std::move(fit)) {}
    void Seen(const QWidget& window, const QEvent& event);

  private:
    std::function<void(QSize)> fit_;
    bool fitted_ = false;
};

// Whether a window that saw event may just have been framed: the frame shows up with the
// first show, move, resize or activation after the window manager takes the window on.
bool MayBeFramed(const QEvent& event);

}  // namespace tarnwick
