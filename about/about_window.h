#pragma once
// The plain About window, and the one About command the editor and the tray program share.
//
//   tarnwick::About box(parent);
//   box.exec();                    // modal; a click anywhere on the window closes it
//
//   tarnwick::OpenAboutBox(settings, files, launcher, dialogs, parent);
//
// OpenAboutBox is what the About menu commands run: with Settings/AboutMode True (the
// default) it starts the animated about box "Structure/Skelder.016" of the current directory
// maximised, shows catalogue message 25 when that program is missing and says it could not be
// started when it is there but will not run; with AboutMode False
// it shows the plain About window, modal over parent.

#include <QDialog>

#include <array>

#include "dialogs.h"
#include "files.h"
#include "geometry.h"
#include "launcher.h"
#include "settings_store.h"

class QFrame;
class QLabel;

namespace tarnwick {

class About : public QDialog {
    Q_OBJECT

  public:
    explicit About(QWidget* parent = nullptr);

    // Label1(0) the title, (2) the tagline; on the panel (4) developers, (3) creation date,
    // (5) release status, (1) contact, (6) rights notice.
    std::array<QLabel*, 7> Label1{};
    QFrame* Picture = nullptr;

    // The outer size, frame and caption included.
    static QSize OuterSize();
    // The inner size under a window manager's frame of the given total width and height.
    static QSize InnerSize(QSize frame);

  protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void FitOuterSize(QSize frame);
    void PlaceOnScreen();

    FitOnceFramed frameFit_{[this](QSize frame) { FitOuterSize(frame); }};
};

// The file the animated about box is started from, relative to the home directory.

enum class AboutBoxShown {
    Animated,    // the animated about box was started
    Missing,     // it was to be started but is not there: message 25
    NotStarted,  // it is there but would not start: "<file> could not be started."
    Plain,       // the plain About window was shown and closed
};

AboutBoxShown OpenAboutBox(SettingsStore& settings, FileSystem& files, Launcher& launcher,
                           Dialogs& dialogs, QWidget* parent);

}  // namespace tarnwick
