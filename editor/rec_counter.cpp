#include "rec_counter.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "window_fonts.h"

namespace tarnwick::editor {

namespace {
// Outer size in twips, 15 to the pixel.
constexpr int kWidthTwips = 4500;
constexpr int kHeightTwips = 1260;
// What a small-caption tool window's frame takes of that.
constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 20;
}  // namespace

RecCounter::RecCounter(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("RecCounter");
    setWindowTitle("Tarnwick");
    const int width = kWidthTwips / 15 - kFrameWidth;
    const int height = kHeightTwips / 15 - kFrameHeight;
    setFixedSize(width, height);

    Label1 = new QLabel("Processing Records", this);
    Label1->setObjectName("Label1");
    Label1->setFont(SansSerifFont(12, true));
    Label1->setGeometry(8, 4, width - 16, 26);

    bar = new QProgressBar(this);
    bar->setObjectName("bar");
    bar->setTextVisible(false);
    bar->setGeometry(8, 34, width - 16, 20);
}

void RecCounter::Load(int messageCount) {
    unloading_ = false;
    if (messageCount > 0) bar->setMaximum(messageCount);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const int outerWidth = kWidthTwips / 15;
        const int outerHeight = kHeightTwips / 15;
        move(area.x() + (area.width() - outerWidth) / 2,
             area.y() + (area.height() - 2 * outerHeight) / 2);
    }
    show();
    repaint();
}

void RecCounter::Unload() {
    unloading_ = true;
    close();
}

void RecCounter::counter(int recnum) {
    Label1->setText(QString("Processing %1 Records").arg(recnum));
    bar->setValue(recnum);
    repaint();
}

void RecCounter::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace tarnwick::editor
