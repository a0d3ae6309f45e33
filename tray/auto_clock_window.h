#pragma once
// The auto-clock's settings window: how many hours between checks and whether the clock
// runs. The countdown itself lives in the tray form; this window only shows its latest text
// and hands the choice over when the user leaves through Exit.

#include <QDialog>

#include <string>

#include "one_based.h"
#include "settings_store.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tarnwick::tray {

class Perchet;

// Size of the window's inner area in twips, 15 to the pixel.
inline constexpr int kAutoClockWidthTwips = 3795;
inline constexpr int kAutoClockHeightTwips = 1170;

class AutoClock : public QDialog {
    Q_OBJECT

  public:
    AutoClock(Perchet& tray, SettingsStore& settings);

    // Loads the window and waits until the user leaves it through Exit.
    void Open();

    void Form_Load();
    void HourInterval_Change();
    void HourInterval_LostFocus();
    void ActivityBtn_Click();
    void ExitBtn_Click();

    // Shown at once while the window is open, and found there when it opens.
    void ShowTimeLeft(const std::string& text);

    OneBased<QLabel*, 2> label;
    QComboBox* HourInterval = nullptr;
    QPushButton* ActivityBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QLabel* TimeLeft = nullptr;

    // The countdown starts anew when the window is left enabled. Never set back: once the
    // interval was touched, or the clock was found off, every later Exit enabled restarts it.
    bool IntervalChanged = false;

  public slots:
    // Escape does not leave the window: only Exit does.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Perchet& tray_;
    SettingsStore& settings_;
    bool leaving_ = false;
};

}  // namespace tarnwick::tray
