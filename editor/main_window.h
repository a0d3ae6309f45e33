#pragma once
// The editor's main window: the list of every message, the fields of one message beside it,
// and the commands that store them. The whole database lives in memory while the window is
// up, and the file stays open from Load() until the window closes.
//
// The window is split by concern: main_window.cpp builds it and runs its start-up, commit
// and shut-down; message_entry.cpp runs the commands that store one message; main_menus.cpp
// the menus; main_help.cpp the hints and help topics. The fields of one message with their
// schedule rules and its check are a MessageForm, search is a MessageSearch, and starting
// the other programs is the Launchers' work.

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor_services.h"
#include "launchers.h"
#include "one_based.h"
#include "search.h"
#include "tarnwick/version.h"
#include "wild_dates.h"

class QAction;
class QCheckBox;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;

namespace tarnwick {
class BackgroundRead;
class ControlHelp;
}  // namespace tarnwick

namespace tarnwick::editor {

class MessageForm;
class MessageList;
class RecCounter;

// Shown in the hint panel while the pointer is over no control in particular.
inline constexpr const char* kCreditText = TARNWICK_DISPLAY_NAME " - by the Tarnwick team";

// Outer size of the main window in twips, 15 to the pixel.
inline constexpr int kMainWidthTwips = 10065;
inline constexpr int kMainHeightTwips = 5010;

// The most messages the file's signed 16-bit count can hold.
inline constexpr int kMaxMessages = 32767;

enum class LoadResult {
    Shown,           // the window is up and the database open
    AlreadyRunning,  // another copy runs; nothing was touched
    DatabaseFailed,  // the user was told; the window never showed
    NotRecovered,    // the file's count is damaged and the user chose not to recover it
};

// The window's menus and their commands, named as on the menus.
struct MainMenus {
    QMenu* MenuFile = nullptr;
    QAction* MenuAbout = nullptr;
    QAction* MenuHelp = nullptr;
    QMenu* MenuTopMessages = nullptr;
    QAction* MenuCheck = nullptr;
    QAction* MenuPrint = nullptr;
    QMenu* MenuSearch = nullptr;
    OneBased<QAction*, 4> MenuSubFind;
    QAction* MenuFindAgain = nullptr;
    QMenu* Prefs = nullptr;
    QAction* AutoSave = nullptr;
    QAction* MenuMsgOptions = nullptr;
    QAction* MenuCalendar = nullptr;
    QMenu* WhatsThisPopup = nullptr;  // never on the bar: it pops up over a control
    QAction* WhatsThis = nullptr;
};

// The command buttons along the bottom, in their order there.
enum class Command { New = 1, Add, Change, Delete, Preview, Quit };

class Main : public QMainWindow {
    Q_OBJECT

  public:
    explicit Main(EditorServices services, QWidget* parent = nullptr);
    ~Main() override;

    // Start-up: second-copy test, home directory, the database opened and read (while the
    // window is built and the progress window counts), the window shown.
    LoadResult Load();
    // The shut-down of a program told to end (a signal, the desktop session ending): the
    // Delete On Expire sweep and the count, as when the window closes, but no question is
    // asked, since nobody may be there to answer it.
    void ShutDown();

    // Commits the database and re-reads it, then resets the window; run before another
    // program of the suite is started on the same file.
    void WriteChanges();

    // newsearch 1 asks for a text and searches messages of kind Index (1 text, 2 name,
    // 3 date, 4 time) from the first; 0 goes on from the last hit.
    void SearchHandler(int newsearch, int Index = 0);
    const SearchState& Search() const { return search_->State(); }

    // The list line selected, -1 for none. Setting it from code runs the list click when it
    // changes, as a user's click does.
    int ListIndex() const;
    void SetListIndex(int line);

    // The editor's state shared by all its commands.
    std::int16_t CurrentMessage = 0;
    bool Changed = false;
    std::string HelpTag;

    // The fields of one message, with the schedule rules and the message check.
    MessageForm& Form() const { return *form_; }

    // The controls and menus a user reaches, for the window's tests.
    MessageList* list() const { return list_; }
    QLabel* Panels(int index) const { return panels_[index]; }  // 2 is the count ("total")
    const MainMenus& Menus() const { return menus_; }
    QPushButton* Button(Command command) const { return buttons[static_cast<int>(command)]; }

    // The progress window while it is up (start-up and shut-down only), else null.
    RecCounter* Progress() const { return recCounter_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // The steps of the commands, by the names they go by.
    void RefreshList();
    void HighRecordHandler(std::int16_t increment);

    // --- One message ---
    void list_Click();
    void NewReminder();
    void WrapItUp(int recnum);
    void RefreshOptions();
    void AddItem();
    void ChangeItem();
    void DeleteItem();
    void DeleteMessage(int recnum);
    // Deletes message CurrentMessage when it has expired; true when it did, and the last
    // message is in its slot now.
    bool DeleteOnExpire();
    // The commands of buttons(1..6).
    void New_Click();
    void Add_Click();
    void Change_Click();
    void Delete_Click();
    void Preview_Click();
    void Quit_Click();

    // Starts the checker on the selected message as stored.
    void Preview();

    // Construction, in main_window.cpp (the menus in main_menus.cpp). The window is built
    // by Load() once this copy holds the file: a second copy ends before making any of it.
    void Build();
    void CreateControls();
    void CreateMenus();
    void CreateStatusBar();
    void ConnectControls();
    void UpdateClockPanels();
    void FitOuterSize();
    // Hints and help tags, in main_help.cpp.
    void CreateHelp();

    // Start-up and shut-down pieces.
    // The progress window shown with caption; meanwhile runs while the window system puts it
    // up, before it is painted.
    RecCounter* LoadProgress(const QString& caption, int messageCount,
                             const std::function<void()>& meanwhile = {});
    void FollowReading(BackgroundRead& reading, RecCounter& progress);
    void UnloadProgress();
    void Unload();
    // Shows the database's reason in a box when status is a failure; true when it was Ok.
    bool DatabaseOk(RecordStatus status);
    bool DatabaseOk(OpenStatus status);
    // A stored count the blocks do not bear out: offers to take back the blocks the file holds.
    // True when the messages are now in memory and the file, false when the editor is to end.
    bool RecoverDamagedCount();
    void ShowCount();
    // The list's and the commands' enabled states and the count, as the message count says.
    void ShowMessageCount(std::int16_t current);
    // Change, Delete and Preview, which act on the selected message.
    void EnableMessageCommands(bool enabled);

    // Menu commands, in main_menus.cpp.
    void MenuAbout_Click();
    void MenuHelp_Click();
    void MenuCheck_Click();
    void MenuPrint_Click();
    void MenuSubFind_Click(int index);
    void MenuFindAgain_Click();
    void AutoSave_Click();
    void MenuMsgOptions_Click();
    void MenuCalendar_Click();
    void WhatsThis_Click();
    // Selects message recnum for a search hit in field, and gives the control showing it.
    QWidget* SelectHit(int recnum, SearchField field);

    // Message entry, in message_entry.cpp.
    void AutoSaveStep();
    void MarkChanged();
    void FinishAddressees();
    // DeleteMessage and the write of the slot; false, with the slot as it was, when the
    // write failed.
    bool MoveLastInto(int recnum);
    // Messages(recnum) takes the suspension the file holds for it, where a check ended it.
    void TakeSuspensionFromFile(int recnum);
    // Writes the count as it stands in memory; false, after a box, when it could not be.
    bool CountToFile();
    // What leaving a control for another one sets off.
    void ControlLeft(QObject* control);
    // Key bindings acted on at key release; true when the key was taken.
    bool HandleKeyRelease(QObject* control, QKeyEvent* event);

    OneBased<QPushButton*, 6> buttons;

    MessageList* list_ = nullptr;
    QFrame* Line = nullptr;
    QStatusBar* StatusBar = nullptr;
    OneBased<QLabel*, 5> panels_;
    MainMenus menus_;

    EditorServices services_;
    MessageDatabase& db_;
    Launchers launchers_;
    WildDates wildDates_;
    RecCounter* recCounter_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    MessageForm* form_ = nullptr;
    ControlHelp* help_ = nullptr;
    std::unique_ptr<MessageSearch> search_;
    bool loaded_ = false;
    bool unloaded_ = false;
    // The exit sweep shows its count once a frame instead of at every message it removes,
    // and judges every message by the day it started on.
    bool sweeping_ = false;
    Date sweepToday_;
    std::int16_t sweepCountAt_ = 0;  // the slot of the sweep's latest deletion
    bool outerSizeFitted_ = false;
    bool enteringList_ = false;
    // The control that had the focus when the window lost it to a box or a menu.
    QObject* focusAway_ = nullptr;
};

}  // namespace tarnwick::editor
