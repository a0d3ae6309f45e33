#pragma once
// The print form: which messages to print (by addressee and by activity today), how many
// copies, Paper Saver, the print font. Print runs the print run and ends the program; the
// database stays open from Load() until then, or until the window's close box.

#include <QMainWindow>

#include <array>
#include <functional>
#include <string>

#include "clock.h"
#include "dialogs.h"
#include "files.h"
#include "launcher.h"
#include "one_based.h"
#include "print_font_dialog.h"
#include "print_run.h"
#include "printer_device.h"
#include "program_services.h"
#include "record_file.h"
#include "settings_store.h"
#include "tarnwick/version.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tarnwick::print {

inline constexpr const char* kFormTitle = "Tarnwick - Print";
// Shown in the status line over the bare window and the heading.
inline constexpr const char* kCreditText = TARNWICK_DISPLAY_NAME " - by the Tarnwick team";
inline constexpr const char* kTooManyCopies =
    "Tarnwick prints at most 32,767 copies at a time.\nPlease enter a smaller number of copies.";

// Outer width of the window in twips, 15 to the pixel. The height is what the controls need:
// the lowest of them, the status line, ends 5655 twips below the menu bar.
inline constexpr int kFormWidthTwips = 4320;
inline constexpr int kClientHeightTwips = 5700;

struct PrintServices : ProgramServices {
    MessageDatabase& database;
    PrintTarget& target;
    // Today in the desktop's short date form, for the page title.
    std::function<std::string(const Date&)> shortDate;
    // Ends the program with the exit code once the current event is handled.
    std::function<void(int)> endProgram;
};

enum class LoadResult {
    Shown,           // the form is up and the database open
    AlreadyRunning,  // another copy runs: nothing shown
    NoMessages,      // the database holds no message: the user was told
    DatabaseFailed,  // the file could not be opened or read: the user was told
};

class Main : public QMainWindow {
    Q_OBJECT

  public:
    explicit Main(PrintServices services, QWidget* parent = nullptr);
    ~Main() override;

    LoadResult Load();

    // A click on check(index), by the user or by a rule: flag, rule, Print button.
    void check_Click(int index);
    void buttons_Click(int index);
    void MenuHelp_Click();
    void WhatsThis_Click();

    // The six flags, Paper Saver and the typed name, as the boxes hold them.
    Selection selection;
    std::string HelpTag;
    bool Ended() const { return ended_; }

    // --- Controls, by the names the handlers use ---
    std::array<QLabel*, 2> Labels{};
    OneBased<QCheckBox*, 7> check;
    QLineEdit* Named = nullptr;
    QComboBox* copies = nullptr;
    OneBased<QPushButton*, 3> buttons;
    QLabel* Status = nullptr;
    std::array<QFrame*, 4> Line{};
    PrintFontDialog* cmd = nullptr;  // made at the first "Font..." command
    QAction* MenuHelp = nullptr;
    QMenu* WhatsThisPopup = nullptr;
    QAction* WhatsThis = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // The menu, the controls and their help, made once this copy holds the file.
    void Build();
    void CreateControls();
    // The status hints and What's This of every control.
    void CreateHelp();
    void Uncheck(int index);
    void FontAttributes_Click();
    void Print_Click();
    // More copies than the list offers are asked for once, with the pages they make.
    bool ManyCopiesConfirmed(PrintRun& run, long long count);
    // What failed, how many copies were out before, and where the pages that were ready are.
    std::string FailureText(const PrinterFailure& failure, long long sent, long long count,
                            bool toFiles) const;
    void StartHelp(const std::string& topic);
    // The four font keys of the settings, each defaulting to the font dialog's value.
    DeviceFont StoredFont() const;
    PrintFont ReadPrintFont() const;
    void EndProgram(int code);
    // Centres the window by its outer frame, once the window manager has said how big it is.
    void Centre();
    // Each box as wide as its caption, so that the mouse beyond the caption is over the form
    // (its hint, its What's This). Measuring the captions is the first use of the form's font,
    // which the window need not wait for: it is done once the window is shown.
    void FitBoxesToCaptions();

    PrintServices services_;
    MessageDatabase& db_;
    // What the font dialog holds: its values before first use, then the last ones saved.
    DeviceFont dialogFont_{"Times New Roman", 16, false, false};
    bool loaded_ = false;
    bool ended_ = false;
    bool centredByFrame_ = false;
};

}  // namespace tarnwick::print
