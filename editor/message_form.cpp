#include "message_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "calendar.h"
#include "catalogue.h"
#include "editor_text.h"
#include "length_limit.h"
#include "masked_field.h"
#include "window_fonts.h"

namespace tarnwick::editor {

namespace {

constexpr int kToWhomLength = 20;
constexpr int kBodyLength = 200;

constexpr int kAnyTimeOfDay = 4;
constexpr int kMorning = 5;
constexpr int kAnyDay = 8;

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

template <typename Control>
Control* Captioned(const char* name, const QString& caption, QWidget* parent) {
    auto* control = new Control(caption, parent);
    control->setObjectName(name);
    control->setFont(CaptionFont(9.75, true));
    return control;
}

QGroupBox* Box(const char* name, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    box->setFont(CaptionFont(9.75, true));
    return box;
}

// A range's start and end fields, made by make and named name(1) and name(2), side by side
// at top in frame, with a "To" between them; gives the "To".
QLabel* AddRange(QWidget* frame, int top, MaskEdBox* (*make)(QWidget*), const char* name,
                 const char* toName, OneBased<MaskEdBox*, 2>& fields) {
    const auto field = [&](int i, int left) {
        fields[i] = make(frame);
        fields[i]->setObjectName(QString("%1(%2)").arg(name).arg(i));
        fields[i]->setFont(SansSerifFont(9.75, false));
        fields[i]->setGeometry(left, top, 72, 22);
    };
    field(1, 8);
    auto* to = Captioned<QLabel>(toName, "To", frame);
    to->setAlignment(Qt::AlignCenter);
    to->setGeometry(82, top + 2, 26, 18);
    field(2, 110);
    return to;
}

// The field a failed check names is entered afresh, however the check was started: with its
// whole text selected, what the user types next replaces the faulty value. A field that had
// the focus when the box came up would otherwise get it back with only a caret at its end.
void SendBackTo(MaskEdBox* field) {
    field->setFocus();
    field->selectAll();
}

}  // namespace

MessageForm::MessageForm(QWidget* parent, Dialogs& dialogs, WildDates& wildDates)
    : QObject(parent), dialogs_(dialogs), wildDates_(wildDates) {
    CreateControls(parent);
    ConnectControls();
}

QGroupBox* MessageForm::Picture(int index) const {
    return picture_[index];
}

void MessageForm::CreateControls(QWidget* central) {
    // The addressees and the text down the left, above the list.
    labels_[2] = Captioned<QLabel>("Labels(2)", "Whom To Be Reminded", central);
    labels_[2]->setGeometry(6, 2, 180, 18);
    towhom_ = new QLineEdit(central);
    towhom_->setObjectName("towhom");
    towhom_->setFont(SerifFont(9.75, false));
    towhom_->setGeometry(6, 20, 180, 22);
    LimitTypedLength(towhom_, kToWhomLength);

    labels_[1] = Captioned<QLabel>("Labels(1)", "What To Be Reminded Of", central);
    labels_[1]->setGeometry(6, 46, 180, 18);
    body_ = new QPlainTextEdit(central);
    body_->setObjectName("body");
    body_->setFont(SerifFont(9.75, false));
    body_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    body_->setTabChangesFocus(true);
    body_->setGeometry(6, 64, 180, 56);
    LimitTypedLength(body_, kBodyLength);

    // The date and time frame.
    QGroupBox* frame = picture_[2] = Box("Picture(2)", central);
    frame->setGeometry(192, 2, 196, 142);
    labels_[3] = Captioned<QLabel>("Labels(3)", "Date Frame Of Message", frame);
    labels_[3]->setGeometry(8, 6, 180, 18);
    checkmarks_[2] = Captioned<QCheckBox>("Checkmarks(2)", "Single Date Frame", frame);
    checkmarks_[2]->setGeometry(8, 24, 180, 18);
    labels_[4] = AddRange(frame, 44, MaskEdBox::DateField, "dates", "Labels(4)", dates_);
    checkmarks_[5] = Captioned<QCheckBox>("Checkmarks(5)", "Specific Time Range", frame);
    checkmarks_[5]->setGeometry(8, 70, 180, 18);
    checkmarks_[3] = Captioned<QCheckBox>("Checkmarks(3)", "Single Time Frame", frame);
    checkmarks_[3]->setGeometry(8, 90, 180, 18);
    labels_[5] = AddRange(frame, 112, MaskEdBox::TimeField, "times", "Labels(5)", times_);

    checkmarks_[1] = Captioned<QCheckBox>("Checkmarks(1)", "Delete On Expire", central);
    checkmarks_[1]->setGeometry(200, 150, 188, 20);
    checkmarks_[4] = Captioned<QCheckBox>("Checkmarks(4)", "Suspend For 1 Revolution", central);
    checkmarks_[4]->setGeometry(200, 172, 188, 20);

    // The general time frame: two groups, each with at most one option selected.
    picture_[0] = Box("Picture(0)", central);
    picture_[0]->setGeometry(394, 2, 152, 100);
    picture_[1] = Box("Picture(1)", central);
    picture_[1]->setGeometry(394, 106, 152, 100);
    firstWord_ = new QButtonGroup(this);
    partOfDay_ = new QButtonGroup(this);
    const char* words[] = {"Before",  "During",    "After",   "Any time of the day",
                           "Morning", "Afternoon", "Evening", "Night"};
    for (int i = 1; i <= 8; ++i) {
        const bool first = i <= 4;
        const QString name = QString("timeofday(%1)").arg(i);
        timeofday_[i] = Captioned<QRadioButton>("", words[i - 1], picture_[first ? 0 : 1]);
        timeofday_[i]->setObjectName(name);
        timeofday_[i]->setGeometry(8, 6 + ((i - 1) % 4) * 22, 140, 20);
        (first ? firstWord_ : partOfDay_)->addButton(timeofday_[i], i);
    }

    // The days of the week.
    picture_[3] = Box("Picture(3)", central);
    picture_[3]->setGeometry(552, 2, 107, 204);
    const char* days[] = {"Sunday",   "Monday", "Tuesday",  "Wednesday",
                          "Thursday", "Friday", "Saturday", "Any Day"};
    for (int i = 1; i <= 8; ++i) {
        dayofweek_[i] = Captioned<QCheckBox>("", days[i - 1], picture_[3]);
        dayofweek_[i]->setObjectName(QString("dayofweek(%1)").arg(i));
        dayofweek_[i]->setGeometry(8, 4 + (i - 1) * 24, 96, 22);
    }

    // As designed, before any rule has run: the precise time frame is off.
    EnableTimeControls(false);
}

void MessageForm::ConnectControls() {
    connect(towhom_, &QLineEdit::textChanged, this, &MessageForm::edited);
    connect(body_, &QPlainTextEdit::textChanged, this, &MessageForm::edited);
    for (int i = 1; i <= 2; ++i) {
        connect(dates_[i], &QLineEdit::textChanged, this, &MessageForm::edited);
        connect(times_[i], &QLineEdit::textChanged, this, &MessageForm::edited);
    }
    // Values set from code run the same rules as a click, so the rules hang on the value
    // changing rather than on the mouse.
    for (int i = 1; i <= 5; ++i) {
        connect(checkmarks_[i], &QCheckBox::toggled, this, [this, i] { Checkmarks_Click(i); });
    }
    for (int i = 1; i <= 8; ++i) {
        connect(timeofday_[i], &QRadioButton::toggled, this, [this, i](bool selected) {
            if (selected) timeofday_Click(i);
        });
        connect(dayofweek_[i], &QCheckBox::toggled, this, [this, i] { dayofweek_Click(i); });
    }
}

std::vector<QWidget*> MessageForm::Controls() const {
    std::vector<QWidget*> controls = {towhom_, body_};
    for (int i = 1; i <= 2; ++i) controls.insert(controls.end(), {dates_[i], times_[i]});
    for (int i = 1; i <= 5; ++i) controls.push_back(checkmarks_[i]);
    for (int i = 1; i <= 8; ++i) controls.insert(controls.end(), {timeofday_[i], dayofweek_[i]});
    return controls;
}

// --- Between the fields and a message ---

void MessageForm::LoadTexts(const MessageRecord& message) {
    SetPlainTextFromCode(body_, Text(FieldBody(message.Body)));
    towhom_->setText(Text(message.ToWhom));
    dates_[1]->setText(Text(message.StartDate));
    dates_[2]->setText(Text(message.EndDate));
    times_[1]->setText(Text(message.StartTime));
    times_[2]->setText(Text(message.EndTime));
}

void MessageForm::LoadOptions(const MessageRecord& message) {
    for (int i = 1; i <= 8; ++i) dayofweek_[i]->setChecked(message.DayOfWeek[i] != 0);
    for (int i = 1; i <= 8; ++i) SetTimeOfDay(i, message.TimeOfDay[i] != 0);
    for (int i = 1; i <= 5; ++i) checkmarks_[i]->setChecked(message.Checkmarks[i] != 0);
    // The boxes' rule runs only when a box changes, and choosing a first word on the way can
    // have enabled the part of the day under a precise time frame that stayed ticked.
    ApplyCheckmarkRules();
}

void MessageForm::Store(MessageRecord& message) const {
    message.Body = StoredBody(body_->toPlainText().toStdString());
    message.ToWhom = towhom_->text().toStdString();
    message.StartTime = Fixed8(times_[1]->text().toStdString());
    message.EndTime = Fixed8(times_[2]->text().toStdString());
    message.StartDate = Fixed8(dates_[1]->text().toStdString());
    message.EndDate = Fixed8(dates_[2]->text().toStdString());
    if (checkmarks_[4]->isChecked()) message.SuspendCount = 2;
    for (int i = 1; i <= 5; ++i) message.Checkmarks[i] = checkmarks_[i]->isChecked() ? 1 : 0;
    for (int i = 1; i <= 8; ++i) message.TimeOfDay[i] = TimeOfDaySelected(i) ? -1 : 0;
    for (int i = 1; i <= 8; ++i) message.DayOfWeek[i] = dayofweek_[i]->isChecked() ? 1 : 0;
}

void MessageForm::Reset(const DateTime& now) {
    SetPlainTextFromCode(body_, "");
    towhom_->setText("");
    for (int i = 1; i <= 2; ++i) {
        dates_[i]->setText(Text(FormatDate(now.date)));
        times_[i]->setText(Text(LowerCaseTime(now)));
    }
    SetTimeOfDay(1, true);
    SetTimeOfDay(kMorning, true);
    dayofweek_[kAnyDay]->setChecked(true);
    for (int i = 1; i <= 5; ++i) checkmarks_[i]->setChecked(false);
}

void MessageForm::CleanUpAddressees() {
    const QString cleaned = Text(editor::CleanUpAddressees(towhom_->text().toStdString()));
    if (cleaned != towhom_->text()) towhom_->setText(cleaned);
}

// --- The schedule rules ---

void MessageForm::EnableTimeControls(bool flag) {
    checkmarks_[3]->setEnabled(flag);
    times_[1]->setEnabled(flag);
    times_[2]->setEnabled(flag);
}

bool MessageForm::TimeOfDaySelected(int index) const {
    return timeofday_[index]->isChecked();
}

void MessageForm::SetTimeOfDay(int index, bool selected) {
    if (selected) {
        timeofday_[index]->setChecked(true);
        return;
    }
    if (!timeofday_[index]->isChecked()) return;
    // An exclusive group never lets its last option go; "Any time of the day" needs the
    // part of the day cleared, and a loaded message may have none chosen.
    QButtonGroup* group = index <= 4 ? firstWord_ : partOfDay_;
    group->setExclusive(false);
    timeofday_[index]->setChecked(false);
    group->setExclusive(true);
}

void MessageForm::Checkmarks_Click(int) {
    emit edited();
    ApplyCheckmarkRules();
}

void MessageForm::ApplyCheckmarkRules() {
    dates_[2]->setEnabled(!checkmarks_[2]->isChecked());
    const bool specificTime = checkmarks_[5]->isChecked();
    if (specificTime) {
        EnableTimeControls(true);
        for (int i = 1; i <= 8; ++i) timeofday_[i]->setEnabled(false);
    } else {
        EnableTimeControls(false);
        const int enabled = TimeOfDaySelected(kAnyTimeOfDay) ? 4 : 8;
        for (int i = 1; i <= enabled; ++i) timeofday_[i]->setEnabled(true);
    }
    if (checkmarks_[3]->isChecked()) {
        times_[2]->setEnabled(false);
    } else if (specificTime) {
        times_[2]->setEnabled(true);
    }
}

void MessageForm::timeofday_Click(int index) {
    emit edited();
    if (index < kAnyTimeOfDay) {
        if (!timeofday_[kMorning]->isEnabled()) {
            for (int i = kMorning; i <= 8; ++i) timeofday_[i]->setEnabled(true);
            SetTimeOfDay(kMorning, true);
        }
    } else if (index == kAnyTimeOfDay) {
        for (int i = kMorning; i <= 8; ++i) {
            SetTimeOfDay(i, false);
            timeofday_[i]->setEnabled(false);
        }
    }
}

void MessageForm::dayofweek_Click(int index) {
    emit edited();
    if (index < kAnyDay && dayofweek_[index]->isChecked()) dayofweek_[kAnyDay]->setChecked(false);
    if (index == kAnyDay && dayofweek_[kAnyDay]->isChecked()) {
        for (int i = 1; i < kAnyDay; ++i) dayofweek_[i]->setChecked(false);
    }
    for (int i = 1; i < kAnyDay; ++i) {
        if (dayofweek_[i]->isChecked()) return;
    }
    dayofweek_[kAnyDay]->setChecked(true);
}

QString MessageForm::TimeOfDayHint() const {
    if (TimeOfDaySelected(kAnyTimeOfDay)) return timeofday_[kAnyTimeOfDay]->text();
    QString first;
    QString part;
    for (int i = 1; i <= 3; ++i) {
        if (TimeOfDaySelected(i)) first = timeofday_[i]->text();
    }
    for (int i = kMorning; i <= 8; ++i) {
        if (TimeOfDaySelected(i)) part = timeofday_[i]->text().toLower();
    }
    return first + " the " + part;
}

CheckResult MessageForm::CheckMsg() {
    // Only spaces count as saying nothing; a line break is text like any other.
    const QString text = body_->toPlainText();
    if (text.count(' ') == text.size()) {
        ShowCatalogMessage(dialogs_, catalogue::kNothingToSay);
        body_->setFocus();
        return CheckResult::Failed;
    }
    const int lastDate = checkmarks_[2]->isChecked() ? 1 : 2;
    for (int i = 1; i <= lastDate; ++i) {
        const std::optional<std::string> earliest =
            wildDates_.PastDate(dates_[i]->text().toStdString());
        if (!earliest || !IsValidDate(*earliest)) {
            ShowCatalogMessage(dialogs_,
                               i == 1 ? catalogue::kBadStartDate : catalogue::kBadEndDate);
            SendBackTo(dates_[i]);
            return CheckResult::Failed;
        }
    }
    // The time fields only count for a precise time frame.
    if (!checkmarks_[5]->isChecked()) return CheckResult::Passed;
    const int lastTime = checkmarks_[3]->isChecked() ? 1 : 2;
    for (int j = 1; j <= lastTime; ++j) {
        if (!IsValidTimeOfDay(times_[j]->text().toStdString())) {
            ShowCatalogMessage(dialogs_,
                               j == 1 ? catalogue::kBadStartTime : catalogue::kBadEndTime);
            SendBackTo(times_[j]);
            return CheckResult::Failed;
        }
    }
    return CheckResult::Passed;
}

}  // namespace tarnwick::editor
