#include "about_window.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <string>

#include "about_style.h"
#include "catalogue.h"
#include "credits.h"
#include "geometry.h"
#include "program_files.h"
#include "settings.h"
#include "suite_icon.h"
#include "suite_program.h"
#include "task_bar.h"

namespace tarnwick {

namespace {

constexpr int kFormWidth = 4770;
constexpr int kFormHeight = 3345;
constexpr int kPanelLeft = 240;
constexpr int kPanelTop = 1080;
constexpr int kPanelWidth = 4215;
constexpr int kPanelHeight = 1935;
// The panel keeps the margin of its left side on its right and below it as well.
constexpr int kPanelMargin = kPanelLeft;

QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->adjustSize();
    label->move(Px(left), Px(top));
    return label;
}

void PaintBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

About::About(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Tarnwick"));
    // A tool window's frame with its close box alone: nothing to minimise, nothing to grow.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // The suite's own icon, also where the calling program has set none (the editor).
    setWindowIcon(tray::SuiteIcon());
    PaintBackground(this, Qt::white);

    Label1[0] =
        MakeLabel(this, QString::fromUtf8(credits::kTitle), SerifFont(14.25, true), 240, 240);
    Label1[2] =
        MakeLabel(this, QString::fromUtf8(credits::kTagline), SerifFont(12, true), 1200, 600);

    Picture = new QFrame(this);
    Picture->setGeometry(Px(kPanelLeft), Px(kPanelTop), Px(kPanelWidth), Px(kPanelHeight));
    PaintBackground(Picture, LightBlue());

    const QFont small = SerifFont(9);
    Label1[4] = MakeLabel(Picture, QString::fromUtf8(credits::kDevelopers), small, 240, 120);
    Label1[3] = MakeLabel(Picture, QString::fromUtf8(credits::kCreated), small, 360, 360);
    Label1[5] = MakeLabel(Picture, QString::fromUtf8(credits::kRelease), small, 600, 600);

    Label1[1] = new QLabel(QString::fromUtf8(credits::kContact), Picture);
    Label1[1]->setFont(small);
    Label1[1]->setWordWrap(true);
    Label1[1]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1[1]->setGeometry(Px(240), Px(840), Px(3615), Px(735));

    Label1[6] = new QLabel(QString::fromUtf8(credits::kRights), Picture);
    Label1[6]->setFont(SerifFont(8.25, false, true));
    Label1[6]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1[6]->setGeometry(0, Px(1560), Px(4095), Label1[6]->sizeHint().height());

    // Until the window manager has framed the window the frame adds nothing; FitOuterSize
    // takes the frame off again once it is known.
    setFixedSize(OuterSize());
    PlaceOnScreen();
    KeepOffTaskBar(this);
}

QSize About::OuterSize() {
    return {Px(kFormWidth), Px(kFormHeight)};
}

// The outer size was laid out for a slim caption. Under a taller one the window grows rather
// than cut off the panel's margin, the foot of the panel or the rights notice on it. The
// frame comes in the screen's pixels, so at a higher scale it takes fewer of the window's:
// the margin must not hang on what is left of it.
QSize About::InnerSize(QSize frame) {
    const QSize inner = OuterSize() - frame;
    return {std::max(inner.width(), Px(kPanelLeft + kPanelWidth + kPanelMargin)),
            std::max(inner.height(), Px(kPanelTop + kPanelHeight + kPanelMargin))};
}

bool About::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    frameFit_.Seen(*this, *event);
    return handled;
}

// The labels and the panel take no click of their own, so theirs reach the window too.
void About::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) accept();
}

void About::FitOuterSize(QSize frame) {
    setFixedSize(InnerSize(frame));
    PlaceOnScreen();
}

// Centred across, and a quarter of its height above the centre.
void About::PlaceOnScreen() {
    CentreOnScreen(*this, frameGeometry().size(), Vertical::QuarterAboveCentre);
}

AboutBoxShown OpenAboutBox(SettingsStore& settings, FileSystem& files, Launcher& launcher,
                           Dialogs& dialogs, QWidget* parent) {
    if (!ReadBool(settings, keys::AboutMode)) {
        About box(parent);
        box.exec();
        return AboutBoxShown::Plain;
    }
    const std::string program = files.CurrentDirectory() + "/" + kAnimatedAboutFile;
    if (!FileFound(files, program)) {
        ShowCatalogMessage(dialogs, catalogue::kRequiredFilesMissing);
        return AboutBoxShown::Missing;
    }
    // Present but not runnable is no missing file: the box says what went wrong, as every
    // other launcher of the suite does.
    if (!StartFoundProgram(launcher, dialogs, program, {}, WindowStyle::Maximized))
        return AboutBoxShown::NotStarted;
    return AboutBoxShown::Animated;
}

}  // namespace tarnwick
