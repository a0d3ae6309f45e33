#pragma once
// The fields of one message beside the list: the addressees, the text, the date and time
// frame, the general time frame and the days of the week. The schedule controls keep one
// another consistent (which date and time fields count, which parts of the general time
// frame may be chosen, that some day is always ticked) whenever a value changes, whether the
// user clicked or code set it, and the form checks a message before it is stored.
//
// The controls are the form's own; the window and its tests reach them by the names the
// commands use (towhom(), Checkmarks(i), ...).

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

#include "dialogs.h"
#include "one_based.h"
#include "record_file.h"
#include "wild_dates.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace tarnwick {
struct DateTime;
}

namespace tarnwick::editor {

class MaskEdBox;

// What the message check found; the numbers are those the design gives it.
enum class CheckResult : std::int16_t { Passed = 0, Failed = 1 };

class MessageForm : public QObject {
    Q_OBJECT

  public:
    // Builds the controls on parent, the window's central area.
    MessageForm(QWidget* parent, Dialogs& dialogs, WildDates& wildDates);

    QLineEdit* towhom() const { return towhom_; }
    QPlainTextEdit* body() const { return body_; }
    QLabel* Labels(int index) const { return labels_[index]; }
    // 0 and 1 hold the time of day, 2 the date and time frame, 3 the days.
    QGroupBox* Picture(int index) const;
    QCheckBox* Checkmarks(int index) const { return checkmarks_[index]; }
    QRadioButton* timeofday(int index) const { return timeofday_[index]; }
    QCheckBox* dayofweek(int index) const { return dayofweek_[index]; }
    MaskEdBox* dates(int index) const { return dates_[index]; }
    MaskEdBox* times(int index) const { return times_[index]; }
    // Every control the user can reach, in the order of the window's focus chain.
    std::vector<QWidget*> Controls() const;

    // A message into the fields: the texts first, then the options, each setting running
    // its rule as a click would.
    void LoadTexts(const MessageRecord& message);
    void LoadOptions(const MessageRecord& message);
    // The fields into a message; its suspension count only when "Suspend" is ticked.
    void Store(MessageRecord& message) const;
    // The fields of a new message composed at now.
    void Reset(const DateTime& now);
    // The addressees as the user leaves the field: stray commas and spaces go.
    void CleanUpAddressees();

    // Failed when a check failed (the user has been told and the focus moved).
    CheckResult CheckMsg();

    bool TimeOfDaySelected(int index) const;
    // The hint over the time-of-day options: the general time frame chosen, in words.
    QString TimeOfDayHint() const;

  signals:
    // Any edit of a field's text and any change of a schedule control.
    void edited();

  private:
    void CreateControls(QWidget* parent);
    void ConnectControls();

    // The rules, run on every change of a value, whether clicked or set from code.
    void Checkmarks_Click(int index);
    void timeofday_Click(int index);
    void dayofweek_Click(int index);
    void EnableTimeControls(bool flag);
    // What a click on any of the Checkmarks enables and disables, without the edit.
    void ApplyCheckmarkRules();
    // Sets an option from code as a click would, unselecting included.
    void SetTimeOfDay(int index, bool selected);

    Dialogs& dialogs_;
    WildDates& wildDates_;
    OneBased<QLabel*, 5> labels_;
    QLineEdit* towhom_ = nullptr;
    QPlainTextEdit* body_ = nullptr;
    QGroupBox* picture_[4] = {};
    OneBased<QCheckBox*, 5> checkmarks_;
    OneBased<QRadioButton*, 8> timeofday_;
    OneBased<QCheckBox*, 8> dayofweek_;
    OneBased<MaskEdBox*, 2> dates_;
    OneBased<MaskEdBox*, 2> times_;
    QButtonGroup* firstWord_ = nullptr;  // timeofday(1..4)
    QButtonGroup* partOfDay_ = nullptr;  // timeofday(5..8)
};

}  // namespace tarnwick::editor
