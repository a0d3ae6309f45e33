#pragma once
// The tray program's form: never shown, it owns the icon in the notification area, the
// pop-up menu behind it, the auto-clock's timer and countdown, and the shortcut that starts
// the program at logon.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "clock_countdown.h"
#include "cls_task_bar.h"
#include "one_based.h"
#include "program_files.h"
#include "tarnwick/version.h"
#include "tray_services.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace tarnwick::tray {

class AutoClock;

inline constexpr const char* kTrayTip = kDisplayName;
inline constexpr const char* kStartupLinkName = kDisplayName;
inline constexpr std::uint32_t kTrayIconId = 1;

enum class LoadResult {
    Running,         // the icon is in place and the program waits for the user
    AlreadyRunning,  // another copy runs; it was told so and nothing else happened
    Refused,         // the system or the desktop cannot carry the program; the form unloaded
};

class Perchet : public QWidget {
    Q_OBJECT

  public:
    explicit Perchet(TrayServices services, QWidget* parent = nullptr);
    ~Perchet() override;

    LoadResult Load();

    // --- Public methods the auto-clock window uses ---
    // FileExists and ClockHandler belong to the form's published interface and are kept for
    // its callers; the form itself tests files through its launchers and steps by the tick.
    bool FileExists(const std::string& FileName) const;
    bool FirstClockRun(std::optional<bool> setting = std::nullopt);
    void ClockHandler(bool NewSetting = false);
    // Switches the tray's timer on or off.
    void SetTimerEnabled(bool enabled);
    bool TimerEnabled() const;
    // The countdown text of the latest tick since the clock was last switched on or off.
    const std::string& TimeLeft() const { return timeLeft_; }

    void UpdateStartupLink();

    // --- Events ---
    // The shell's callback message, as the message hook reports it.
    void Msghook1_Message(const WindowMessage& message);
    void Timer_Timer();
    void Exit_Click();
    void AboutBox_Click();
    void Help_Click();
    void LoadTarnwick_Click();
    void CheckOnStartup_Click();
    void AutoEnter_Click();
    void AboutMode_Click(int index);
    void NewLogin_Click();
    void MenuClock_Click();
    void Print_Click();
    void Editor_Click();
    void CheckMsg_Click();

    // Removes the icon, detaches the hook and closes the auto-clock window; then Unloaded().
    void Unload();
    bool IsUnloaded() const { return unloaded_; }

    clsTaskBar& TaskBar();
    // The auto-clock window while it is loaded, else null.
    AutoClock* AutoClockWindow() const { return autoClock_.get(); }

    // --- Controls ---
    QTimer* Timer = nullptr;
    QLabel* Label1 = nullptr;
    QMenu* main = nullptr;
    QAction* Exit = nullptr;
    QAction* AboutBox = nullptr;
    QAction* Help = nullptr;
    QAction* MenuBar3 = nullptr;
    QMenu* StartupOptions = nullptr;
    QAction* LoadTarnwick = nullptr;
    QAction* CheckOnStartup = nullptr;
    QAction* AutoEnter = nullptr;
    QMenu* AboutMenu = nullptr;
    OneBased<QAction*, 2> AboutMode;
    QAction* MenuBar4 = nullptr;
    QAction* NewLogin = nullptr;
    QAction* MenuClock = nullptr;
    QAction* Print = nullptr;
    QAction* MenuBar5 = nullptr;
    QAction* Editor = nullptr;
    QAction* CheckMsg = nullptr;

    // The countdown (ClockTotal, ClockElapsed, FirstRunFlag).
    ClockCountdown Clock;

  signals:
    void Unloaded();

  private:
    void CreateMenu();
    // Starts a program of the home directory, or shows the message for a missing one.
    void Launch(const std::string& file, WindowStyle style, int missingMessage);
    void ClockStep(bool newSetting, std::int64_t step);
    // Waits, within the bounds the services give, for the desktop's tray to come up.
    bool WaitForTaskbar();
    std::uint32_t WindowHandle();

    // The message hook: which window and message number it reports.
    struct MessageHook {
        std::uint32_t hWnd = 0;
        std::uint32_t message = 0;
    };

    TrayServices services_;
    std::unique_ptr<clsTaskBar> taskBar_;
    std::unique_ptr<AutoClock> autoClock_;
    MessageHook hook_;
    std::string timeLeft_;
    std::int64_t lastTick_ = 0;
    bool unloaded_ = false;
};

}  // namespace tarnwick::tray
