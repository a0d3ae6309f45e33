// Moving one message between the database in memory and the fields of the main window,
// and the commands that create, change and delete messages.

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <utility>

#include "calendar.h"
#include "catalogue.h"
#include "editor_text.h"
#include "length_limit.h"
#include "main_window.h"
#include "masked_field.h"
#include "message_form.h"
#include "message_list.h"

namespace tarnwick::editor {

namespace {

// Leaving a field for a menu or another window is not leaving it for another control.
bool LeftForAnotherControl(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// A mouse button pressed on another control of the window took the focus; it is still down.
bool LeftByMouse(const QEvent* event) {
    return static_cast<const QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
}

// Runs a step once the mouse button that is down now has come up and the control it was
// pressed on has had the release: a box popping up between press and release would swallow
// the click and leave a button drawn pressed.
class AfterMouseRelease : public QObject {
  public:
    AfterMouseRelease(QObject* parent, std::function<void()> step)
        : QObject(parent), step_(std::move(step)) {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        qApp->removeEventFilter(this);
        qApp->notify(receiver, event);
        const std::function<void()> step = std::move(step_);
        deleteLater();
        step();
        return true;
    }

  private:
    std::function<void()> step_;
};

}  // namespace

// --- The list ---

int Main::ListIndex() const {
    // The selection, not the current row: a view makes a row current on focus alone, and
    // a click makes it current before it selects it.
    return list_->SelectedRow();
}

void Main::SetListIndex(int line) {
    const int before = ListIndex();
    {
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(line);
    }
    if (ListIndex() != before) list_Click();
}

void Main::list_Click() {
    AutoSaveStep();
    const int line = ListIndex();
    if (line == -1) {
        CurrentMessage = 0;
        EnableMessageCommands(false);
    } else {
        EnableMessageCommands(true);
        CurrentMessage = static_cast<std::int16_t>(line + 1);
        // The fields show the suspension as the file has it, not as it was at start.
        TakeSuspensionFromFile(CurrentMessage);
        form_->LoadTexts(db_.Messages(CurrentMessage));
        RefreshOptions();
    }
    ShowCount();
    Changed = false;
}

void Main::RefreshOptions() {
    form_->LoadOptions(db_.Messages(CurrentMessage));
}

void Main::AddItem() {
    list_->AppendLine();
    SetListIndex(db_.MessageCount - 1);
}

void Main::ChangeItem() {
    const int line = CurrentMessage - 1;
    list_->LineChanged(line);
    SetListIndex(line);
}

void Main::DeleteItem() {
    const int n = CurrentMessage;
    if (db_.MessageCount == 1) {
        list_->clear();
        // Nothing is selected any more, though the fields still show the deleted message.
        CurrentMessage = 0;
    } else if (n == list_->count()) {
        list_->RemoveLine(list_->count() - 1);
        SetListIndex(list_->count() - 1);
    } else {
        // The last message has moved into the gap.
        list_->RemoveLine(list_->count() - 1);
        list_->LineChanged(n - 1);
        SetListIndex(n - 1);
    }
}

// --- Fields and the record ---

void Main::WrapItUp(int recnum) {
    form_->Store(db_.Messages(recnum));
}

void Main::DeleteMessage(int recnum) {
    // The last message fills the gap, so the slots stay packed; the slot's suspension count
    // is not part of the move.
    const MessageRecord& last = db_.Messages(db_.MessageCount);
    MessageRecord& slot = db_.Messages(recnum);
    const std::uint8_t suspendCount = slot.SuspendCount;
    slot = last;
    slot.SuspendCount = suspendCount;
}

bool Main::DeleteOnExpire() {
    const MessageRecord& message = db_.Messages(CurrentMessage);
    if (message.Checkmarks[1] == 0) return false;
    const std::string expiry = message.Checkmarks[2] == 1 ? message.StartDate : message.EndDate;
    std::optional<Date> date = ParseDate(expiry);
    if (!date) date = ParseDate(wildDates_.FutureDate(expiry));
    // A date that never passed the check (a damaged or foreign record) cannot be said to
    // have expired; the message is kept rather than lost.
    if (!date) return false;
    // A message goes only once its last date has passed however the clock's century is read.
    // Past 2099 a wildcard year's latest date lies before the real today, and every recurring
    // message would go; on a clock reset to before 2000, today read as 20yy would make every
    // message written in the years since look long expired.
    const Date today = sweeping_ ? sweepToday_ : services_.clock.Today();
    if (*date >= InTwoDigitYears(today) || *date >= today || !MoveLastInto(CurrentMessage))
        return false;
    HighRecordHandler(-1);
    CountToFile();
    return true;
}

// One message fewer is counted only once the last message is in its new slot on disk: the
// count would otherwise leave the last message out of the file, and the one meant to go in.
bool Main::MoveLastInto(int recnum) {
    const MessageRecord kept = db_.Messages(recnum);
    TakeSuspensionFromFile(db_.MessageCount);
    DeleteMessage(recnum);
    const RecordStatus written = db_.WriteMessage(recnum);
    if (written == RecordStatus::Ok) return true;
    // The slot is itself again before the box says why: the list draws its lines from the
    // messages, and behind the box it would show the last message in the slot's place.
    db_.Messages(recnum) = kept;
    DatabaseOk(written);
    return false;
}

// A check run meanwhile (the tray's clock) may have ended the message's suspension on disk;
// the copy in memory still has it, and a move or a save would suspend the message for another
// whole occurrence. Only that is taken over, and only from the message as the editor wrote it.
void Main::TakeSuspensionFromFile(int recnum) {
    MessageRecord& message = db_.Messages(recnum);
    // A check only ever ends a suspension: a message not suspended here is as on disk.
    if (message.Checkmarks[4] != 1) return;
    const MessageRecord mine = message;
    if (db_.ReadMessage(recnum) != RecordStatus::Ok) {
        message = mine;
        return;
    }
    MessageRecord onDisk = message;
    onDisk.Checkmarks[4] = mine.Checkmarks[4];
    onDisk.SuspendCount = mine.SuspendCount;
    if (onDisk != mine) message = mine;
}

// The count follows every write that changes which blocks hold messages, so the file on
// disk is whole at every moment: a kill, a lost display or a power cut between two
// commands loses nothing, and a kill in the middle of a move leaves at most the moved
// message twice. Another program reading meanwhile sees the messages as they are.
bool Main::CountToFile() {
    return DatabaseOk(db_.WriteCount());
}

// --- Edits and the Auto-Save step ---

void Main::MarkChanged() {
    if (ListIndex() != -1) Changed = true;
}

void Main::AutoSaveStep() {
    if (menus_.AutoSave->isChecked() && Changed) {
        Changed = false;
        Change_Click();
    }
}

// Insert and the close box store a message with the focus still in the addressees, where
// the clean-up has not run yet; stored as typed, "bob,jim" would never reach jim.
void Main::FinishAddressees() {
    if (focusWidget() == form_->towhom()) form_->CleanUpAddressees();
}

// --- The commands ---

void Main::NewReminder() {
    AutoSaveStep();
    form_->Reset(services_.clock.Now());
    // Clearing the fields while the line is still selected counted as edits; they are no
    // edits of the message, and the focus leaving the list would offer to save them.
    Changed = false;
    if (isVisible()) form_->towhom()->setFocus();
    SetListIndex(-1);
}

void Main::New_Click() {
    NewReminder();
}

void Main::Add_Click() {
    // The count on disk is a signed 16-bit number; one more message would wrap it round
    // and lose the whole database on the next start.
    if (db_.MessageCount >= kMaxMessages) {
        services_.dialogs.MessageBox(
            "The message database is full: it holds " + std::to_string(kMaxMessages) +
                " messages, the most it can hold.\nDelete a message before adding another.",
            box::Exclamation | box::Ok, kSuiteTitle);
        return;
    }
    FinishAddressees();
    if (form_->CheckMsg() == CheckResult::Failed) return;
    Changed = false;
    HighRecordHandler(1);
    WrapItUp(db_.MessageCount);
    if (!DatabaseOk(db_.WriteMessage(db_.MessageCount)) || !CountToFile()) {
        // A count that covers a block never written would bring back an empty or an old
        // message on the next start.
        HighRecordHandler(-1);
        // The count alone decides the buttons there; what stays selected decides them here.
        EnableMessageCommands(ListIndex() != -1);
        return;
    }
    AddItem();
    ShowCatalogMessage(services_.dialogs, catalogue::kMessageAdded);
    form_->towhom()->setFocus();
}

void Main::Change_Click() {
    if (CurrentMessage < 1) return;
    FinishAddressees();
    if (form_->CheckMsg() == CheckResult::Failed) return;
    Changed = false;
    if (ShowCatalogMessage(services_.dialogs, catalogue::kSaveChanges, CurrentMessage) !=
        box::AnswerYes)
        return;
    // A check may have ended the suspension since the fields were filled: a tick left as it
    // was shown then is no choice to suspend the message for one more occurrence. A tick the
    // user set on a message shown unsuspended is one, and stays.
    QCheckBox* suspend = form_->Checkmarks(4);
    if (suspend->isChecked() && db_.Messages(CurrentMessage).Checkmarks[4] == 1) {
        TakeSuspensionFromFile(CurrentMessage);
        if (db_.Messages(CurrentMessage).Checkmarks[4] == 0) suspend->setChecked(false);
    }
    WrapItUp(CurrentMessage);
    DatabaseOk(db_.WriteMessage(CurrentMessage));
    ChangeItem();
    list_->setFocus();
    Changed = false;
}

void Main::Delete_Click() {
    if (CurrentMessage < 1) return;
    if (ShowCatalogMessage(services_.dialogs, catalogue::kConfirmDelete, CurrentMessage) !=
        box::AnswerYes)
        return;
    Changed = false;
    if (!MoveLastInto(CurrentMessage)) return;
    DeleteItem();
    HighRecordHandler(-1);
    CountToFile();
    if (list_->isEnabled()) list_->setFocus();
}

// --- Keys and focus ---

bool Main::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyRelease:
            if (HandleKeyRelease(watched, static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::FocusIn:
            if (focusAway_ && focusAway_ != watched) {
                // The focus was moved from code while a box was up, and the control that
                // had it never heard that it was left.
                QObject* left = focusAway_;
                focusAway_ = nullptr;
                ControlLeft(left);
            }
            focusAway_ = nullptr;
            if (watched == list_ && !enteringList_) {
                // A view entered with nothing selected makes its first line current, and
                // the first arrow key would then step past it. Left with no current line,
                // the first Down selects line 1, the first message.
                enteringList_ = true;
                QCoreApplication::sendEvent(list_, event);
                enteringList_ = false;
                if (ListIndex() == -1) {
                    const QSignalBlocker quiet(list_);
                    list_->selectionModel()->setCurrentIndex(QModelIndex(),
                                                             QItemSelectionModel::NoUpdate);
                }
                return true;
            }
            break;
        case QEvent::FocusOut:
            if (watched == list_ && LeftByMouse(event)) {
                // The click that took the focus goes through first: a button pressed to
                // quit, delete or add does what it says, and its own Auto-Save step or a
                // confirmed delete may leave nothing to ask about.
                new AfterMouseRelease(this, [this] {
                    if (!unloaded_) ControlLeft(list_);
                });
            } else if (LeftForAnotherControl(event)) {
                ControlLeft(watched);
            } else {
                focusAway_ = watched;
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Main::ControlLeft(QObject* control) {
    if (control == form_->towhom()) form_->CleanUpAddressees();
    if (control == list_) AutoSaveStep();
}

void Main::keyReleaseEvent(QKeyEvent* event) {
    if (!HandleKeyRelease(this, event)) QMainWindow::keyReleaseEvent(event);
}

bool Main::HandleKeyRelease(QObject* control, QKeyEvent* event) {
    if (event->isAutoRepeat()) return false;
    const int key = event->key();
    const bool paging = key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    const bool insert = key == Qt::Key_Insert;
    if (!paging && !insert && key != Qt::Key_Delete) return false;
    if (control == list_) {
        // Paging keys scroll the list itself.
        if (insert) {
            Add_Click();
        } else if (key == Qt::Key_Delete && ListIndex() != -1) {
            Delete_Click();
        }
    } else if (paging) {
        list_->setFocus();
    } else if (insert) {
        // Shift+Insert pastes into the text boxes.
        const bool textBox = control == form_->towhom() || control == form_->body();
        if (!textBox || !(event->modifiers() & Qt::ShiftModifier)) Add_Click();
    }
    // Taken in every case, so that the window does not act on it a second time.
    return true;
}

}  // namespace tarnwick::editor
