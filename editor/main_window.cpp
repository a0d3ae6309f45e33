#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <chrono>

#include "background_read.h"
#include "calendar.h"
#include "catalogue.h"
#include "editor_text.h"
#include "geometry.h"
#include "length_limit.h"
#include "masked_field.h"
#include "message_form.h"
#include "message_list.h"
#include "rec_counter.h"
#include "settings.h"
#include "window_fonts.h"

namespace tarnwick::editor {

namespace {

constexpr int kOuterWidth = Px(kMainWidthTwips);
constexpr int kOuterHeight = Px(kMainHeightTwips);

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QLabel* Panel(const char* name, const QString& text, bool bevel) {
    auto* panel = new QLabel(text);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(bevel ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    panel->setContentsMargins(4, 0, 4, 0);
    return panel;
}

// The panels stand side by side without the sunken box a status bar draws round each item;
// those that have one draw their own bevel. A style sheet would say the same, at the price of
// a style of its own for the bar and every panel, made and applied before the window shows.
class NoItemFrames : public QProxyStyle {
  public:
    NoItemFrames() : QProxyStyle(QApplication::style()->name()) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameStatusBarItem) return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

}  // namespace

Main::Main(EditorServices services, QWidget* parent)
    : QMainWindow(parent, kFixedSizeWindowFlags),
      services_(std::move(services)),
      db_(services_.database),
      launchers_(services_, this) {
    setObjectName("Main");
    setWindowTitle("Tarnwick - Editor");
    setFixedSize(QSize(kOuterWidth, kOuterHeight) - kNominalFrame);
}

Main::~Main() {
    delete recCounter_;
}

void Main::Build() {
    if (form_) return;
    CreateMenus();
    CreateControls();
    CreateStatusBar();
    ConnectControls();
    CreateHelp();
    search_ = std::make_unique<MessageSearch>(
        services_.dialogs, db_,
        [this](int recnum, SearchField field) { return SelectHit(recnum, field); });
}

void Main::CreateControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    form_ = new MessageForm(central, services_.dialogs, wildDates_);

    list_ = new MessageList(central);
    list_->setObjectName("list");
    list_->setFont(SerifFont(9, false));
    list_->setGeometry(6, 124, 180, 86);
    list_->SetLineSource([this](int line) {
        // Rows past the count are only seen while the exit sweep, which leaves the list as
        // it is, shortens the database under it.
        if (line >= db_.MessageCount) return QString();
        return Text(ListLine(db_.Messages(line + 1).Body));
    });
    // Below the message text, as it stands on the window.
    QWidget::setTabOrder(form_->body(), list_);

    Line = new QFrame(central);
    Line->setObjectName("Line");
    Line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Line->setGeometry(6, 212, 653, 4);

    const char* commands[] = {"&New", "&Add", "&Change", "&Delete", "&Preview", "&Quit"};
    for (int i = 1; i <= 6; ++i) {
        buttons[i] = new QPushButton(commands[i - 1], central);
        buttons[i]->setObjectName(QString("buttons(%1)").arg(i));
        buttons[i]->setFont(SansSerifFont(9.75, true));
        buttons[i]->setAutoDefault(false);
        buttons[i]->setGeometry(6 + (i - 1) * 110, 220, 100, 28);
    }

    // As designed, before any rule has run: nothing is selected yet, so nothing can be
    // changed, deleted or previewed.
    EnableMessageCommands(false);
}

void Main::CreateStatusBar() {
    StatusBar = statusBar();
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    auto* frameless = new NoItemFrames;
    frameless->setParent(StatusBar);
    StatusBar->setStyle(frameless);
    panels_[1] = Panel("Panels(1)", "Current message is ", false);
    panels_[2] = Panel("total", Text(CountText(0, 0)), true);
    panels_[3] = Panel("Panels(3)", kCreditText, false);
    panels_[4] = Panel("Panels(4)", "", true);
    panels_[5] = Panel("Panels(5)", "", true);
    StatusBar->addWidget(panels_[1]);
    StatusBar->addWidget(panels_[2]);
    StatusBar->addWidget(panels_[3], 1);
    StatusBar->addWidget(panels_[4]);
    StatusBar->addWidget(panels_[5]);
    UpdateClockPanels();
    clockTimer_ = new QTimer(this);
    connect(clockTimer_, &QTimer::timeout, this, &Main::UpdateClockPanels);
    clockTimer_->start(1000);
}

void Main::UpdateClockPanels() {
    const DateTime now = services_.clock.Now();
    panels_[4]->setText(Text(MediumTime(now)));
    panels_[5]->setText(Text(FormatDate(now.date)));
}

void Main::ConnectControls() {
    connect(form_, &MessageForm::edited, this, &Main::MarkChanged);
    connect(list_, &MessageList::itemSelectionChanged, this, &Main::list_Click);

    connect(buttons[1], &QPushButton::clicked, this, &Main::New_Click);
    connect(buttons[2], &QPushButton::clicked, this, &Main::Add_Click);
    connect(buttons[3], &QPushButton::clicked, this, &Main::Change_Click);
    connect(buttons[4], &QPushButton::clicked, this, &Main::Delete_Click);
    connect(buttons[5], &QPushButton::clicked, this, &Main::Preview_Click);
    connect(buttons[6], &QPushButton::clicked, this, &Main::Quit_Click);

    connect(menus_.MenuAbout, &QAction::triggered, this, &Main::MenuAbout_Click);
    connect(menus_.MenuHelp, &QAction::triggered, this, &Main::MenuHelp_Click);
    connect(menus_.MenuCheck, &QAction::triggered, this, &Main::MenuCheck_Click);
    connect(menus_.MenuPrint, &QAction::triggered, this, &Main::MenuPrint_Click);
    for (int i = 1; i <= 4; ++i) {
        connect(menus_.MenuSubFind[i], &QAction::triggered, this,
                [this, i] { MenuSubFind_Click(i); });
    }
    connect(menus_.MenuFindAgain, &QAction::triggered, this, &Main::MenuFindAgain_Click);
    connect(menus_.AutoSave, &QAction::triggered, this, &Main::AutoSave_Click);
    connect(menus_.MenuMsgOptions, &QAction::triggered, this, &Main::MenuMsgOptions_Click);
    connect(menus_.MenuCalendar, &QAction::triggered, this, &Main::MenuCalendar_Click);
    connect(menus_.WhatsThis, &QAction::triggered, this, &Main::WhatsThis_Click);

    // Key bindings and focus handling of every control the user can reach.
    std::vector<QWidget*> watched = form_->Controls();
    watched.push_back(list_);
    for (int i = 1; i <= 6; ++i) watched.push_back(buttons[i]);
    for (QWidget* control : watched) control->installEventFilter(this);
}

LoadResult Main::Load() {
    if (!services_.instanceGuard.TryAcquire("Scribbet")) return LoadResult::AlreadyRunning;
    RecordHome(services_.settings, services_.files.CurrentDirectory());
    if (!DatabaseOk(db_.Open())) return LoadResult::DatabaseFailed;
    if (db_.Damaged() != Damage::None && !RecoverDamagedCount()) {
        db_.Close();
        return LoadResult::NotRecovered;
    }

    {
        // The messages come in while the progress window goes up and the window's controls
        // are made meanwhile; neither looks at the database before the reading has ended.
        const int count = db_.MessageCount;
        BackgroundRead reading(db_, count);
        FollowReading(reading, *LoadProgress("Opening File. . .", count, [this] { Build(); }));
        if (!DatabaseOk(reading.Join())) {
            // Half a database is no base to edit from, and closing without the count keeps
            // the file as it was.
            UnloadProgress();
            db_.Close();
            return LoadResult::DatabaseFailed;
        }
    }
    HighRecordHandler(0);
    NewReminder();
    RefreshList();

    menus_.MenuCalendar->setVisible(launchers_.FindCalendar());
    UnloadProgress();

    CentreOnScreen(*this, {kOuterWidth, kOuterHeight});
    loaded_ = true;
    show();
    raise();
    activateWindow();
    EnableMessageCommands(false);
    menus_.AutoSave->setChecked(ReadBool(services_.settings, keys::AutoSave));
    return LoadResult::Shown;
}

bool Main::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (!outerSizeFitted_ && isVisible() && MayBeFramed(*event)) FitOuterSize();
    return handled;
}

// The window's size is that of its outer frame, so the client area is what remains once
// the window manager has said how wide its frame is.
void Main::FitOuterSize() {
    if (!FitToFrame(*this, {kOuterWidth, kOuterHeight})) return;  // no frame yet, or none
    outerSizeFitted_ = true;
    CentreOnScreen(*this, {kOuterWidth, kOuterHeight});
}

RecCounter* Main::LoadProgress(const QString& caption, int messageCount,
                               const std::function<void()>& meanwhile) {
    // Kept above the main window once that is up. Before, it stands alone: tied to a main
    // window not yet on the screen, it would have the window system make that window and its
    // parts ahead of time, each a window of its own.
    if (!recCounter_) recCounter_ = new RecCounter(loaded_ ? this : nullptr);
    recCounter_->Label1->setText(caption);
    recCounter_->Show(messageCount);
    if (meanwhile) meanwhile();
    recCounter_->Shown();
    return recCounter_;
}

// The count the reading has reached, once a screen frame while it goes on, and where it ended.
void Main::FollowReading(BackgroundRead& reading, RecCounter& progress) {
    int shown = 0;
    for (bool ended = false; !ended;) {
        ended = reading.WaitFor(std::chrono::milliseconds(FramePacer::kFrameMs));
        const int reached = reading.Reached();
        if (reached == shown) continue;
        shown = reached;
        progress.counter(reached);
    }
}

void Main::UnloadProgress() {
    if (!recCounter_) return;
    recCounter_->Unload();
    delete recCounter_;
    recCounter_ = nullptr;
}

bool Main::DatabaseOk(RecordStatus status) {
    if (status == RecordStatus::Ok) return true;
    // No program keeps the file locked while its box waits for the user: a check started
    // meanwhile would wait with it. The reads and writes after the box lock each for itself.
    db_.EndBatch();
    services_.dialogs.MessageBox(db_.LastError(), box::Critical | box::Ok, kSuiteTitle);
    return false;
}

// Negative, or past the blocks the file holds: the messages it stands for are not all there,
// and the missing ones would show as blank lines that a Change stores as every-day messages.
bool Main::DatabaseOk(OpenStatus status) {
    return DatabaseOk(status == OpenStatus::Ok ? RecordStatus::Ok : RecordStatus::CannotOpen);
}

bool Main::RecoverDamagedCount() {
    // An empty list over a file full of blocks would have the next Add write over the first
    // of them, and a count past the blocks would show the missing ones as blank messages;
    // the user decides instead.
    const std::string file = QFileInfo(Text(db_.Path())).absoluteFilePath().toStdString();
    const std::string text =
        DamagedFileText(file, db_.StoredCount(), db_.WholeBlocks()) +
        "\n\nDo you want to recover them now? Recovered messages may include deleted ones, or "
        "a second copy of a moved one; blocks identical to an earlier block are left out.\n"
        "No ends the editor and leaves the file as it is.";
    if (services_.dialogs.MessageBox(text, box::Exclamation | box::YesNo, kSuiteTitle) !=
        box::AnswerYes) {
        return false;
    }
    return DatabaseOk(db_.RecoverBlocks());
}

void Main::EnableMessageCommands(bool enabled) {
    for (Command command : {Command::Change, Command::Delete, Command::Preview})
        Button(command)->setEnabled(enabled);
}

void Main::RefreshList() {
    list_->SetLines(db_.MessageCount);
}

void Main::HighRecordHandler(std::int16_t increment) {
    db_.MessageCount = static_cast<std::int16_t>(db_.MessageCount + increment);
    if (db_.MessageCount > 0) db_.ResizeMessages(db_.MessageCount);
    // Each new count re-lays out the status bar; the exit sweep shows it once a frame, with
    // the slot it had reached when the count changed.
    if (sweeping_) {
        sweepCountAt_ = CurrentMessage;
        return;
    }
    ShowMessageCount(CurrentMessage);
}

void Main::ShowMessageCount(std::int16_t current) {
    const bool any = db_.MessageCount != 0;
    list_->setEnabled(any);
    EnableMessageCommands(any);
    panels_[2]->setText(Text(CountText(current, db_.MessageCount)));
}

void Main::ShowCount() {
    panels_[2]->setText(Text(CountText(CurrentMessage, db_.MessageCount)));
}

void Main::WriteChanges() {
    DatabaseOk(db_.Commit());
    if (DatabaseOk(db_.Open())) {
        if (db_.MessageCount > 0) db_.ResizeMessages(db_.MessageCount);
        for (int i = 1; i <= db_.MessageCount; ++i) {
            if (!DatabaseOk(db_.ReadMessage(i))) break;
        }
    }
    HighRecordHandler(0);
    NewReminder();
    RefreshList();
    EnableMessageCommands(false);
}

void Main::Quit_Click() {
    AutoSaveStep();
    close();
}

void Main::closeEvent(QCloseEvent* event) {
    // However the window is closed, edits are saved when the user asked for Auto-Save; the
    // Quit button has already done so, and the step does nothing a second time.
    // Once shut down, the database is closed and the edits were left behind on purpose; a
    // window that never loaded holds none.
    if (loaded_ && !unloaded_) AutoSaveStep();
    Unload();
    event->accept();
}

void Main::ShutDown() {
    Changed = false;
    Unload();
}

void Main::Unload() {
    if (!loaded_ || unloaded_) return;
    unloaded_ = true;
    clockTimer_->stop();
    RecCounter* progress = LoadProgress("Closing File. . .", db_.MessageCount);
    const int last = db_.MessageCount;
    // A message that expired is replaced by the last one, and the same slot is looked at
    // again. The loop counts in int: one step past a full database of 32767 would not fit
    // CurrentMessage.
    FramePacer pacer;
    std::int16_t shown = db_.MessageCount;
    const auto showCount = [&] {
        if (db_.MessageCount == shown) return;
        shown = db_.MessageCount;
        ShowMessageCount(sweepCountAt_);
    };
    sweeping_ = true;
    sweepToday_ = services_.clock.Today();
    db_.BeginBatch(MessageDatabase::Batch::Writing);
    for (int k = 1; k <= last && k <= db_.MessageCount;) {
        CurrentMessage = static_cast<std::int16_t>(k);
        progress->counter(k);
        if (!DeleteOnExpire()) ++k;
        if (pacer.Due()) showCount();
    }
    db_.EndBatch();
    sweeping_ = false;
    showCount();
    DatabaseOk(db_.Commit());
    UnloadProgress();
}

}  // namespace tarnwick::editor
