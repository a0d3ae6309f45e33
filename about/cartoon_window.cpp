#include "cartoon_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "about_style.h"
#include "cartoon_art.h"
#include "credits.h"
#include "geometry.h"
#include "tarnwick/version.h"
#include "task_bar.h"

namespace tarnwick::skelder {

namespace {

const QColor kTeal(0, 128, 128);
const QColor kCaptionRed(0xD0, 0x10, 0x10);

// Pictures are shown at whole pixels; positions in between are the cartoon's own business.
QPoint WholePixels(const Piece& piece) {
    return {static_cast<int>(std::lround(piece.left)), static_cast<int>(std::lround(piece.top))};
}

QRect WholeRect(const Piece& piece) {
    return {WholePixels(piece), QSize(static_cast<int>(std::lround(piece.width)),
                                      static_cast<int>(std::lround(piece.height)))};
}

}  // namespace

BackDrop::BackDrop() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral(TARNWICK_DISPLAY_NAME));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kTeal);
    setPalette(palette);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    KeepOffTaskBar(this);
    QImage teal(8, 8, QImage::Format_RGB32);
    teal.fill(kTeal);
    ShowPictureWhenMapped(this, teal);
}

void BackDrop::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit endRequested();
}

void BackDrop::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    emit endRequested();
}

void BackDrop::closeEvent(QCloseEvent* event) {
    event->accept();
    emit endRequested();
}

About::About(Cartoon& cartoon, BackDrop* backdrop)
    // A tool window of the backdrop: the window manager keeps it above its owner, and with
    // the stay-on-top hint above everything else as well.
    : QWidget(backdrop, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      cartoon_(cartoon),
      backdrop_(backdrop) {
    setWindowTitle(QStringLiteral("About Tarnwick"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWindowWidth, kWindowHeight);
    KeepOffTaskBar(this);
    for (int act = 1; act <= 3; ++act) {
        timers_[act].setTimerType(Qt::PreciseTimer);
        connect(&timers_[act], &QTimer::timeout, this, [this, act] { Tick(act); });
    }
    frames_.setInterval(16);
    frames_.setTimerType(Qt::PreciseTimer);
    connect(&frames_, &QTimer::timeout, this, [this] { DrawMoveFrame(); });
    connect(backdrop, &BackDrop::endRequested, this, &QWidget::close);
}

void About::Begin() {
    cartoon_.Start();
    CentreOnScreen(*this, size());
    // The first picture is drawn before the window shows, and the display server shows it
    // from the moment the window is there, before any paint of the program's has reached it.
    DrawState();
    dirty_ = false;
    ShowPictureWhenMapped(this, backing_);
    show();
    KeepOnTop();
    repaint();
    SyncTimers();
}

void About::Tick(int act) {
    if (ending_ || cartoon_.MoveInProgress()) return;
    cartoon_.BeginTick(act);
    if (cartoon_.MoveInProgress()) {
        // The act's timer waits while the move is drawn; the rest of the tick runs when the
        // move has reached its end.
        for (QTimer& timer : timers_) timer.stop();
        stepsOwed_ = 0;
        moveClock_.start();
        frames_.start();
    } else {
        SyncTimers();
    }
    Redraw();
}

void About::DrawMoveFrame() {
    const double seconds = static_cast<double>(moveClock_.restart()) / 1000.0;
    const double stepLength = std::max(cartoon_.MoveStepLength(), 0.01);
    stepsOwed_ += seconds * kMovePixelsPerSecond / stepLength;
    const long steps = std::max(1L, static_cast<long>(stepsOwed_));
    stepsOwed_ = std::max(0.0, stepsOwed_ - static_cast<double>(steps));
    cartoon_.StepMove(steps);
    Redraw();
    if (!cartoon_.MoveInProgress()) {
        frames_.stop();
        SyncTimers();
    }
}

// A timer whose interval was changed starts counting again, as does one switched on; one
// that goes on ticking at its interval is left alone.
void About::SyncTimers() {
    if (ending_) return;
    const double frame = FrameMilliseconds();
    for (int act = 1; act <= 3; ++act) {
        const ActTimer& wanted = cartoon_.Timer(act);
        QTimer& timer = timers_[act];
        const int delay = static_cast<int>(std::ceil(TickDelay(wanted.interval, frame)));
        framePaced_[act] = wanted.enabled && delay > wanted.interval;
        if (!wanted.enabled)
            timer.stop();
        else if (!timer.isActive() || timer.interval() != delay)
            timer.start(delay);
    }
}

double About::FrameMilliseconds() const {
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    const qreal rate = display ? display->refreshRate() : 0;
    return 1000.0 / (rate >= 1 ? rate : 60);
}

void About::Redraw() {
    dirty_ = true;
    update();
}

void About::paintEvent(QPaintEvent*) {
    if (dirty_ || backing_.isNull() || backing_.devicePixelRatio() != devicePixelRatioF()) {
        DrawState();
        dirty_ = false;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, backing_);
    // An act paced by the screen waits a whole frame from the picture just drawn.
    for (int act = 1; act <= 3; ++act)
        if (framePaced_[act] && timers_[act].isActive()) timers_[act].start();
}

void About::DrawState() {
    const qreal ratio = devicePixelRatioF();
    if (backing_.isNull() || backing_.devicePixelRatio() != ratio) {
        backing_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        backing_.setDevicePixelRatio(ratio);
    }
    backing_.fill(Qt::white);
    QPainter p(&backing_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);

    const auto picture = [&](const Piece& piece) {
        if (!piece.visible) return;
        const QImage image = ArtImage(piece.picture, ratio);
        if (!image.isNull()) p.drawImage(WholePixels(piece), image);
    };

    picture(cartoon_.Tarnwick);
    picture(cartoon_.version);
    if (cartoon_.Dynamic.visible) {
        // The tagline is uncovered as its label grows; what is beyond its width is hidden.
        const QRect rect = WholeRect(cartoon_.Dynamic);
        p.save();
        p.setClipRect(rect);
        p.setFont(SerifFont(12, true));
        p.setPen(Qt::black);
        p.drawText(QRect(rect.topLeft(), QSize(400, rect.height())),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(credits::kTagline));
        p.restore();
    }
    if (cartoon_.Beam.visible) {
        const QImage image = ArtImage(cartoon_.Beam.picture, ratio);
        if (!image.isNull()) p.drawImage(WholeRect(cartoon_.Beam), image);
    }
    picture(cartoon_.BoxA);
    picture(cartoon_.BoxB);
    if (cartoon_.Sign.visible) {
        const QRect rect = WholeRect(cartoon_.Sign);
        p.setPen(QPen(QColor(0x40, 0x60, 0x90), 1));
        p.setBrush(LightBlue());
        p.drawRect(rect.adjusted(0, 0, -1, -1));
        if (cartoon_.SignLabelsShown) {
            p.setPen(kCaptionRed);
            const char* lines[] = {credits::kDevelopers, credits::kRelease,      credits::kCreated,
                                   credits::kAnimation,  credits::kShortContact, credits::kRights};
            int top = rect.top() + 14;
            for (int i = 0; i < 6; ++i) {
                p.setFont(i == 5 ? SerifFont(8.25, false, true) : SerifFont(9));
                p.drawText(QRect(rect.left() + 4, top, rect.width() - 8, 18), Qt::AlignCenter,
                           QString::fromUtf8(lines[i]));
                top += 20;
            }
        }
    }
    picture(cartoon_.Chain);
    picture(cartoon_.Hook);
    if (cartoon_.ID4.visible) {
        const Qt::Alignment across = cartoon_.ID4Alignment == Alignment::Centre  ? Qt::AlignHCenter
                                     : cartoon_.ID4Alignment == Alignment::Right ? Qt::AlignRight
                                                                                 : Qt::AlignLeft;
        p.setFont(SansSerifFont(8.25, true));
        p.setPen(kCaptionRed);
        p.drawText(WholeRect(cartoon_.ID4).adjusted(0, -3, 0, 3), across | Qt::AlignVCenter,
                   QString::fromStdString(cartoon_.ID4Caption));
    }
    picture(cartoon_.Hand[1]);
    picture(cartoon_.Hand[2]);
}

void About::KeepOnTop() {
    raise();
}

void About::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isVisible()) return;
    if (!isActiveWindow()) {
        KeepOnTop();
    } else if (backdrop_->isVisible()) {
        // Activated all the same (a pager, a window list): the focus goes back to the
        // backdrop, which then covers the task bar again.
        backdrop_->activateWindow();
    }
}

void About::closeEvent(QCloseEvent* event) {
    event->accept();
    if (ending_) return;
    ending_ = true;
    frames_.stop();
    for (QTimer& timer : timers_) timer.stop();
    cartoon_.Stop();
    emit ended();
}

// Clicks on the cartoon itself do nothing; only the backdrop ends it.
void About::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void About::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void About::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace tarnwick::skelder
