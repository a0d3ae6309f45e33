#pragma once
// The animated about box's two windows: the teal BackDrop over the whole screen, and the
// About window above it, which draws the cartoon's state and feeds its acts their ticks.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>

#include "cartoon.h"

namespace tarnwick::skelder {

class BackDrop : public QWidget {
    Q_OBJECT

  public:
    BackDrop();

  signals:
    // A click or double click on the backdrop, or the backdrop closed: the box is to end.
    void endRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class About : public QWidget {
    Q_OBJECT

  public:
    // A move that runs in one tick is drawn at this pace, so the viewer can follow it.
    static constexpr double kMovePixelsPerSecond = 150;

    // The box belongs to its backdrop, and closes when the backdrop is clicked or closed.
    About(Cartoon& cartoon, BackDrop* backdrop);

    // Starts the cartoon: its start sounds, then the window shows centred and Timer1 runs.
    void Begin();

    // The backing image as it was last drawn, in the window's logical pixels.
    const QImage& BackingImage() const { return backing_; }

  signals:
    // The window has closed and the tune has stopped: the program is to end.
    void ended();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void Tick(int act);
    void DrawMoveFrame();
    void SyncTimers();
    // The time between two pictures on the window's screen.
    double FrameMilliseconds() const;
    void Redraw();
    void DrawState();
    void KeepOnTop();

    Cartoon& cartoon_;
    BackDrop* backdrop_;
    std::array<QTimer, 4> timers_;  // 1..3: Timer1..Timer3
    // Acts whose interval is shorter than a frame: their next tick counts from the picture.
    std::array<bool, 4> framePaced_{};
    QTimer frames_;  // paces a move being drawn
    QElapsedTimer moveClock_;
    double stepsOwed_ = 0;
    QImage backing_;
    bool dirty_ = true;
    bool ending_ = false;
};

}  // namespace tarnwick::skelder
