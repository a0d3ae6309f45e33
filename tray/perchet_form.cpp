/*
 * Runs the tray program: Load checks the system, puts the icon in the tray and restores the menu
 * from the settings, after which work arrives as icon messages, menu clicks and timer ticks. Menu
 * choices are written to the settings, and the start-up link and the countdown read them back from
 * there. Each tick passes through ClockStep, which counts down and launches the checker at the
 * end. The auto-clock window acts on the same countdown through FirstClockRun and SetTimerEnabled.
 * Unload takes down the icon, timer and window and emits Unloaded.
 */
#include "perchet_form.h"

#include <QActionGroup>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "about_window.h"
#include "auto_clock_window.h"
#include "catalogue.h"
#include "record_file.h"
#include "settings.h"
#include "suite_program.h"

namespace tarnwick::tray {

namespace {

constexpr const char* kLoginPrompt =
    "Enter the name for your personalized messages.\nThis is not case sensitive";

QAction* CheckItem(QMenu* menu, const char* caption) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setCheckable(true);
    return item;
}

}  // namespace

Perchet::Perchet(TrayServices services, QWidget* parent)
    : QWidget(parent, Qt::Tool), services_(std::move(services)) {
    setWindowTitle(QString::fromUtf8(kSuiteTitle));
    Label1 = new QLabel(QStringLiteral("You should not be looking at this, Hacker!"), this);
    Timer = new QTimer(this);
    Timer->setInterval(services_.tickMilliseconds);
    connect(Timer, &QTimer::timeout, this, &Perchet::Timer_Timer);
    CreateMenu();
    // The hook's handle is 0 before Load sets it and after Unload clears it, so messages outside
    // that span are dropped.
    services_.shell.SetMessageReceiver([this](const WindowMessage& message) {
        if (hook_.hWnd != 0 && message.hWnd == hook_.hWnd && message.message == hook_.message)
            Msghook1_Message(message);
    });
}

Perchet::~Perchet() {
    // The receiver captures this, so it must be removed before the form is gone.
    services_.shell.SetMessageReceiver(nullptr);
}

void Perchet::CreateMenu() {
    main = new QMenu(QStringLiteral("Main"), this);
    Exit = main->addAction(QStringLiteral("Exit"));
    AboutBox = main->addAction(QStringLiteral("About"));
    Help = main->addAction(QStringLiteral("Help"));
    MenuBar3 = main->addSeparator();
    StartupOptions = main->addMenu(QStringLiteral("Startup Options"));
    LoadTarnwick = CheckItem(StartupOptions, "Load Tarnwick on Startup");
    CheckOnStartup = CheckItem(StartupOptions, "Check messages on Startup");
    AutoEnter = CheckItem(StartupOptions, "Use last login on message checking");
    AboutMenu = main->addMenu(QStringLiteral("About-Box Mode"));
    AboutMode[1] = CheckItem(AboutMenu, "Boring");
    AboutMode[2] = CheckItem(AboutMenu, "Interesting");
    AboutMode[2]->setChecked(true);
    // One choice: exactly one of the two is checked, and clicking the checked one keeps it.
    auto* modes = new QActionGroup(this);
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    modes->addAction(AboutMode[1]);
    modes->addAction(AboutMode[2]);
    MenuBar4 = main->addSeparator();
    NewLogin = main->addAction(QStringLiteral("Apply New Login"));
    NewLogin->setVisible(false);
    MenuClock = main->addAction(QStringLiteral("Auto-Clock..."));
    Print = main->addAction(QStringLiteral("Print Messages. . ."));
    MenuBar5 = main->addSeparator();
    Editor = main->addAction(QStringLiteral("Launch Editor"));
    CheckMsg = main->addAction(QStringLiteral("Check Messages"));

    connect(Exit, &QAction::triggered, this, &Perchet::Exit_Click);
    connect(AboutBox, &QAction::triggered, this, &Perchet::AboutBox_Click);
    connect(Help, &QAction::triggered, this, &Perchet::Help_Click);
    connect(LoadTarnwick, &QAction::triggered, this, &Perchet::LoadTarnwick_Click);
    connect(CheckOnStartup, &QAction::triggered, this, &Perchet::CheckOnStartup_Click);
    connect(AutoEnter, &QAction::triggered, this, &Perchet::AutoEnter_Click);
    connect(AboutMode[1], &QAction::triggered, this, [this] { AboutMode_Click(1); });
    connect(AboutMode[2], &QAction::triggered, this, [this] { AboutMode_Click(2); });
    connect(NewLogin, &QAction::triggered, this, &Perchet::NewLogin_Click);
    connect(MenuClock, &QAction::triggered, this, &Perchet::MenuClock_Click);
    connect(Print, &QAction::triggered, this, &Perchet::Print_Click);
    connect(Editor, &QAction::triggered, this, &Perchet::Editor_Click);
    connect(CheckMsg, &QAction::triggered, this, &Perchet::CheckMsg_Click);
}

clsTaskBar& Perchet::TaskBar() {
    // Made on first use, which can be as late as Unload when Load refuses the system before asking
    // for a task bar.
    if (!taskBar_) taskBar_ = std::make_unique<clsTaskBar>(services_.shell);
    return *taskBar_;
}

std::uint32_t Perchet::WindowHandle() {
    // winId() creates the native window if there is none yet, so a handle exists although nothing
    // has shown the form.
    return static_cast<std::uint32_t>(winId());
}

LoadResult Perchet::Load() {
    Dialogs& dialogs = services_.dialogs;
    SettingsStore& settings = services_.settings;
    // Comes first so that a second instance changes neither settings nor tray. It returns without
    // Unload, so Unloaded is not emitted.
    if (!services_.instanceGuard.TryAcquire("Perchet")) {
        ShowCatalogMessage(dialogs, catalogue::kAlreadyRunning);
        return LoadResult::AlreadyRunning;
    }
    // The suite learns its home directory here: the tray program runs from it.
    RecordHome(settings, services_.files.CurrentDirectory());

    const OsVersionInfo version = services_.version.GetVersionEx();
    if (version.dwPlatformId == platform_id::NtFamily) {
        // Major and minor are joined into one number: 3.50 gives 350 and is refused, 3.51 gives
        // 351 and passes, 4.0 gives 400.
        const std::int64_t release =
            std::int64_t{version.dwMajorVersion} * 100 + version.dwMinorVersion;
        if (release <= 350) {
            ShowCatalogMessage(dialogs, catalogue::kSystemTooOld);
            Unload();
            return LoadResult::Refused;
        }
    } else if (version.dwPlatformId != platform_id::Windows95Family) {
        ShowCatalogMessage(dialogs, catalogue::kSystemUnsupported);
        Unload();
        return LoadResult::Refused;
    }

    if (!WaitForTaskbar()) {
        ShowCatalogMessage(dialogs, catalogue::kNoTaskbar);
        Unload();
        return LoadResult::Refused;
    }

    // The hook and the record's window handle are set before the icon is added, since the shell
    // gets the handle with the add request and messages may follow at once.
    hook_ = {WindowHandle(), static_cast<std::uint32_t>(TaskBar().CallbackMessage())};
    TaskBar().hWnd(WindowHandle());
    TaskBar().AddIconToTray(services_.formIcon, kTrayIconId);
    TaskBar().ChangeTip(kTrayTip, kTrayIconId);

    const bool interesting = ReadBool(settings, keys::AboutMode);
    // setChecked does not emit triggered, the signal the handlers are connected to, so restoring
    // the marks writes nothing back to the settings.
    AboutMode[2]->setChecked(interesting);
    AboutMode[1]->setChecked(!interesting);
    AutoEnter->setChecked(ReadBool(settings, keys::AutoEnter));
    CheckOnStartup->setChecked(ReadBool(settings, keys::CheckOnStartup));
    LoadTarnwick->setChecked(ReadBool(settings, keys::LoadOnStartup));

    UpdateStartupLink();
    if (AutoEnter->isChecked()) NewLogin->setVisible(true);
    if (ReadBool(settings, keys::ClockEnabled)) {
        SetTimerEnabled(true);
        // Only requests the countdown; the first tick begins it and counts itself, so a stored
        // interval of 2 shows 119 minutes left after one minute.
        FirstClockRun(true);
    }
    if (CheckOnStartup->isChecked())
        Launch(kCheckerFile, WindowStyle::Normal, catalogue::kCheckerMissing);
    return LoadResult::Running;
}

// At logon the desktop's panel, and the tray in it, often comes up after the programs it
// starts; the program gives it a while before it gives up.
bool Perchet::WaitForTaskbar() {
    for (int waited = 0;; ++waited) {
        // With a wait of 30 this asks up to 31 times with 30 pauses between; a wait of 0 or an
        // empty pause function means a single try.
        if (TaskBar().TaskbarExists() == 1) return true;
        if (waited >= services_.trayWaitSeconds || !services_.pause) return false;
        services_.pause(1000);
    }
}

bool Perchet::FileExists(const std::string& FileName) const {
    return FileFound(services_.files, FileName);
}

void Perchet::Launch(const std::string& file, WindowStyle style, int missingMessage) {
    StartSuiteProgram(services_.files, services_.launcher, services_.dialogs, file, {}, style,
                      missingMessage);
}

void Perchet::UpdateStartupLink() {
    SettingsStore& settings = services_.settings;
    LinkResult result;
    const char* failed = nullptr;
    // Goes by the stored setting, not the check mark, so a caller must write its choice before
    // calling.
    if (ReadBool(settings, keys::LoadOnStartup)) {
        const std::string home = services_.files.CurrentDirectory();
        // Falls back to the plain path in the home directory when Resolve finds no file.
        const std::string target =
            services_.files.Resolve(kTrayFile).value_or(home + "/" + kTrayFile);
        result = services_.links.CreateShellLink(kStartupFolder, kStartupLinkName, target, "");
        WriteBool(settings, keys::LoadOnStartup, true);
        failed = "could not be written";
    } else {
        result = services_.links.RemoveShellLink(kStartupFolder, kStartupLinkName);
        WriteBool(settings, keys::LoadOnStartup, false);
        failed = "could not be removed";
    }
    // The setting stays as the user chose it; the box says why the desktop will not follow
    // it, so that the user can mend the folder and choose again.
    if (!result.ok) {
        services_.dialogs.MessageBox(
            "The start-up entry " + result.file + " " + failed + ".\n" + result.reason,
            box::Exclamation | box::Ok, kSuiteTitle);
    }
}

void Perchet::Msghook1_Message(const WindowMessage& message) {
    switch (message.lParam) {
        case shell::LeftButtonDoubleClick:
            Launch(kCheckerFile, WindowStyle::Normal, catalogue::kCheckerMissing);
            break;
        case shell::RightButtonDown:
            // The program has no window of its own for the menu to hang from. Where the
            // desktop cannot open a menu without one (a Wayland compositor, asked through a
            // status-notifier tray) it becomes a window of its own, which a tiling compositor
            // would stretch over the whole screen; held at its own size it floats as a menu.
            main->setFixedSize(main->sizeHint());
            // popup() returns at once, so the shell's message delivery is not held up while the
            // menu is open.
            main->popup(QCursor::pos());
            break;
        default:
            break;
    }
}

void Perchet::Exit_Click() {
    if (ShowCatalogMessage(services_.dialogs, catalogue::kConfirmQuit) == box::AnswerYes) Unload();
}

void Perchet::AboutBox_Click() {
    // The mode is the check mark's, which every choice writes to the setting.
    OpenAboutBox(services_.settings, services_.files, services_.launcher, services_.dialogs,
                 nullptr);
}

void Perchet::Help_Click() {
    Launch(kHelpFile, WindowStyle::Normal, catalogue::kHelpMissing);
}

void Perchet::LoadTarnwick_Click() {
    // The item has already turned its check mark over.
    const bool on = LoadTarnwick->isChecked();
    if (on) ShowCatalogMessage(services_.dialogs, catalogue::kRestartNeeded);
    WriteBool(services_.settings, keys::LoadOnStartup, on);
    UpdateStartupLink();
}

void Perchet::CheckOnStartup_Click() {
    WriteBool(services_.settings, keys::CheckOnStartup, CheckOnStartup->isChecked());
}

void Perchet::AutoEnter_Click() {
    WriteBool(services_.settings, keys::AutoEnter, AutoEnter->isChecked());
    // The way to change the stored login is offered exactly while the checker uses it.
    NewLogin->setVisible(AutoEnter->isChecked());
}

void Perchet::AboutMode_Click(int) {
    // Either item leads here; the exclusive group keeps the two marks opposite, so the second one
    // alone gives the setting.
    WriteBool(services_.settings, keys::AboutMode, AboutMode[2]->isChecked());
}

void Perchet::NewLogin_Click() {
    const std::string name = UpperCase(services_.dialogs.InputBox(kLoginPrompt, kSuiteTitle));
    // An empty answer keeps the stored login, and the checker is started either way.
    if (!name.empty()) WriteText(services_.settings, keys::Login, name);
    Launch(kCheckerFile, WindowStyle::Normal, catalogue::kCheckerMissing);
}

void Perchet::MenuClock_Click() {
    // Kept after it closes, so IntervalChanged lasts from one opening to the next and ticks go on
    // updating its text.
    if (!autoClock_) autoClock_ = std::make_unique<AutoClock>(*this, services_.settings);
    autoClock_->Open();
}

void Perchet::Print_Click() {
    Launch(kPrintFile, WindowStyle::Normal, catalogue::kPrintMissing);
}

void Perchet::Editor_Click() {
    Launch(kEditorFile, WindowStyle::Normal, catalogue::kEditorMissing);
}

void Perchet::CheckMsg_Click() {
    Launch(kCheckerFile, WindowStyle::Normal, catalogue::kCheckerMissing);
}

bool Perchet::FirstClockRun(std::optional<bool> setting) {
    // Sets the flag when a value is given and reports it in either case, so a call without an
    // argument only reads.
    if (setting) Clock.FirstRunFlag = *setting;
    return Clock.FirstRunFlag;
}

void Perchet::Timer_Timer() {
    const std::int64_t now = services_.bootClock.Milliseconds();
    const std::int64_t step = TickStep(now - lastTick_);
    // Stored before ClockStep, which may wait in a message box while further ticks arrive; they
    // then measure from this tick and do not count the same time twice.
    lastTick_ = now;
    const bool flag = FirstClockRun();
    ClockStep(flag, step);
    FirstClockRun(false);
}

void Perchet::ClockHandler(bool NewSetting) {
    // Counts one nominal minute without consulting the boot clock or moving lastTick_.
    ClockStep(NewSetting, kTimerInterval);
}

void Perchet::ClockStep(bool newSetting, std::int64_t step) {
    if (newSetting) {
        // A countdown's length is read only as it begins, so a new interval in the settings has no
        // effect on one already running.
        Clock.Begin(CountdownHours(
            services_.settings.Value(keys::ClockInterval.section, keys::ClockInterval.key)));
    }
    const bool ended = Clock.Advance(step);
    // Made before the elapsed time is reset, so the tick that ends a countdown shows 0 minutes
    // left. A sleep longer than the rest ends it just once, as Advance stops at the end.
    timeLeft_ = TimeLeftText(Clock.ClockTotal, Clock.ClockElapsed);
    if (autoClock_) autoClock_->ShowTimeLeft(timeLeft_);
    if (!ended) return;
    // The next countdown starts before the checker does: a missing checker's box waits for
    // the user while the timer goes on, and the ticks meanwhile must not end it again.
    Clock.ClockElapsed = 0;
    Launch(kCheckerFile, WindowStyle::Normal, catalogue::kCheckerMissing);
}

void Perchet::SetTimerEnabled(bool enabled) {
    // Enabling a running timer must keep its phase and the text shown, as each Exit with the clock
    // enabled comes through here.
    if (enabled == Timer->isActive()) return;
    timeLeft_.clear();
    if (autoClock_) autoClock_->ShowTimeLeft(timeLeft_);
    if (enabled) {
        // Without a fresh start time the first step would include the whole time the timer was
        // off.
        lastTick_ = services_.bootClock.Milliseconds();
        Timer->start();
    } else {
        Timer->stop();
    }
}

bool Perchet::TimerEnabled() const {
    return Timer->isActive();
}

void Perchet::Unload() {
    // Guards against a second call, which would delete the icon and emit Unloaded again.
    if (unloaded_) return;
    unloaded_ = true;
    TaskBar().DeleteIcon(kTrayIconId);
    hook_.hWnd = 0;
    Timer->stop();
    if (autoClock_) {
        autoClock_->close();
        autoClock_.reset();
    }
    // Comes last, when icon, timer and window are gone; main queues its quit on this signal, so
    // the quit runs only from the event loop.
    emit Unloaded();
}

}  // namespace tarnwick::tray
