#include "rec_counter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

#include "geometry.h"
#include "task_bar.h"
#include "window_fonts.h"

namespace tarnwick::editor {

namespace {
// Outer size in twips, 15 to the pixel.
constexpr int kWidthTwips = 4500;
constexpr int kHeightTwips = 1260;
// What a small-caption tool window's frame takes of that.
constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 20;
constexpr int kExposeWaitMs = 1000;

// A bar works out its percentage text, in the locale's digits, at every step to judge whether
// it must repaint, though this one never shows a text: that was most of each step's cost.
class TextlessBar : public QProgressBar {
  public:
    using QProgressBar::QProgressBar;
    QString text() const override { return isTextVisible() ? QProgressBar::text() : QString(); }
};
}  // namespace

RecCounter::RecCounter(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("RecCounter");
    setWindowTitle("Tarnwick");
    const int width = Px(kWidthTwips) - kFrameWidth;
    const int height = Px(kHeightTwips) - kFrameHeight;
    setFixedSize(width, height);

    Label1 = new QLabel("Processing Records", this);
    Label1->setObjectName("Label1");
    Label1->setFont(SansSerifFont(12, true));
    // A fixed size: a new caption then asks for no new layout of the window.
    Label1->move(8, 4);
    Label1->setFixedSize(width - 16, 26);

    bar = new TextlessBar(this);
    bar->setObjectName("bar");
    bar->setTextVisible(false);
    bar->setGeometry(8, 34, width - 16, 20);
}

void RecCounter::Show(int messageCount) {
    unloading_ = false;
    if (messageCount > 0) bar->setMaximum(messageCount);
    Place();
    KeepOffTaskBar(this);
    show();
}

void RecCounter::Shown() {
    // The window is loaded before the program's event loop runs, and nothing can be seen of
    // it until the window system has put it on the screen.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
    // Only now does the window manager's frame have a size. The window was painted as it was
    // exposed; it need not be painted again, only let the window system hear of the move.
    Place();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The lower edge of the window at the middle of the screen, across centred.
void RecCounter::Place() {
    const bool framed = !FrameSize(*this).isNull();
    const QSize outer = framed ? frameGeometry().size() : QSize(Px(kWidthTwips), Px(kHeightTwips));
    CentreOnScreen(*this, outer, Vertical::LowerEdgeAtMiddle);
}

void RecCounter::Refresh() {
    repaint();
    // Lets the window system take the picture and answer the window manager while the
    // editor is busy; the user's clicks and keys wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RecCounter::Unload() {
    unloading_ = true;
    close();
}

void RecCounter::counter(int recnum) {
    // The caption and the bar are only seen when the window is painted, and each new value
    // costs them a layout or a style query and the accessibility layer an event: they are set
    // for the frames shown, right before the window is painted.
    if (!pacer_.Due()) return;
    Label1->setText(QStringLiteral("Processing ") + QString::number(recnum) +
                    QStringLiteral(" Records"));
    // A bar repaints itself at once when its value moves it on by a pixel; here it is painted
    // with the rest of the window.
    bar->setUpdatesEnabled(false);
    bar->setValue(recnum);
    bar->setUpdatesEnabled(true);
    Refresh();
}

bool FramePacer::Due() {
    if (shown_.isValid() && shown_.elapsed() < kFrameMs) return false;
    shown_.start();
    return true;
}

void RecCounter::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace tarnwick::editor
