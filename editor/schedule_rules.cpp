// The schedule controls keep one another consistent: which date and time fields count, which
// parts of the general time frame may be chosen, and that some day is always ticked. The
// rules run whenever a value changes, whether the user clicked or code set it.

#include <QButtonGroup>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "calendar.h"
#include "catalogue.h"
#include "main_window.h"
#include "masked_field.h"

namespace tarnwick::editor {

namespace {
constexpr int kAnyTimeOfDay = 4;
constexpr int kMorning = 5;
constexpr int kAnyDay = 8;

// The field a failed check names is entered afresh, however the check was started: with its
// whole text selected, what the user types next replaces the faulty value. A field that had
// the focus when the box came up would otherwise get it back with only a caret at its end.
void SendBackTo(MaskEdBox* field) {
    field->setFocus();
    field->selectAll();
}
}  // namespace

void Main::EnableTimeControls(bool flag) {
    Checkmarks[3]->setEnabled(flag);
    times[1]->setEnabled(flag);
    times[2]->setEnabled(flag);
}

bool Main::TimeOfDaySelected(int index) const {
    return timeofday[index]->isChecked();
}

void Main::SetTimeOfDay(int index, bool selected) {
    if (selected) {
        timeofday[index]->setChecked(true);
        return;
    }
    if (!timeofday[index]->isChecked()) return;
    // An exclusive group never lets its last option go; "Any time of the day" needs the
    // part of the day cleared, and a loaded message may have none chosen.
    QButtonGroup* group = index <= 4 ? firstWord_ : partOfDay_;
    group->setExclusive(false);
    timeofday[index]->setChecked(false);
    group->setExclusive(true);
}

void Main::Checkmarks_Click(int) {
    MarkChanged();
    ApplyCheckmarkRules();
}

void Main::ApplyCheckmarkRules() {
    dates[2]->setEnabled(!Checkmarks[2]->isChecked());
    const bool specificTime = Checkmarks[5]->isChecked();
    if (specificTime) {
        EnableTimeControls(true);
        for (int i = 1; i <= 8; ++i) timeofday[i]->setEnabled(false);
    } else {
        EnableTimeControls(false);
        const int enabled = TimeOfDaySelected(kAnyTimeOfDay) ? 4 : 8;
        for (int i = 1; i <= enabled; ++i) timeofday[i]->setEnabled(true);
    }
    if (Checkmarks[3]->isChecked()) {
        times[2]->setEnabled(false);
    } else if (specificTime) {
        times[2]->setEnabled(true);
    }
}

void Main::timeofday_Click(int index) {
    MarkChanged();
    if (index < kAnyTimeOfDay) {
        if (!timeofday[kMorning]->isEnabled()) {
            for (int i = kMorning; i <= 8; ++i) timeofday[i]->setEnabled(true);
            SetTimeOfDay(kMorning, true);
        }
    } else if (index == kAnyTimeOfDay) {
        for (int i = kMorning; i <= 8; ++i) {
            SetTimeOfDay(i, false);
            timeofday[i]->setEnabled(false);
        }
    }
}

void Main::dayofweek_Click(int index) {
    MarkChanged();
    if (index < kAnyDay && dayofweek[index]->isChecked()) dayofweek[kAnyDay]->setChecked(false);
    if (index == kAnyDay && dayofweek[kAnyDay]->isChecked()) {
        for (int i = 1; i < kAnyDay; ++i) dayofweek[i]->setChecked(false);
    }
    for (int i = 1; i < kAnyDay; ++i) {
        if (dayofweek[i]->isChecked()) return;
    }
    dayofweek[kAnyDay]->setChecked(true);
}

std::int16_t Main::CheckMsg() {
    // Only spaces count as saying nothing; a line break is text like any other.
    const QString text = body->toPlainText();
    if (text.count(' ') == text.size()) {
        ShowCatalogMessage(services_.dialogs, catalogue::kNothingToSay);
        body->setFocus();
        return 1;
    }
    const int lastDate = Checkmarks[2]->isChecked() ? 1 : 2;
    for (int i = 1; i <= lastDate; ++i) {
        const std::optional<std::string> earliest =
            wildDates_.PastDate(dates[i]->text().toStdString());
        if (!earliest || !IsValidDate(*earliest)) {
            ShowCatalogMessage(services_.dialogs,
                               i == 1 ? catalogue::kBadStartDate : catalogue::kBadEndDate);
            SendBackTo(dates[i]);
            return 1;
        }
    }
    // The time fields only count for a precise time frame.
    if (!Checkmarks[5]->isChecked()) return 0;
    const int lastTime = Checkmarks[3]->isChecked() ? 1 : 2;
    for (int j = 1; j <= lastTime; ++j) {
        if (!IsValidTimeOfDay(times[j]->text().toStdString())) {
            ShowCatalogMessage(services_.dialogs,
                               j == 1 ? catalogue::kBadStartTime : catalogue::kBadEndTime);
            SendBackTo(times[j]);
            return 1;
        }
    }
    return 0;
}

}  // namespace tarnwick::editor
