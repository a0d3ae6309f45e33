/*
 * Builds the modal dialog in which the user sets the hours between checks and turns the clock on
 * or off. Open() reloads it from the settings and then blocks; meanwhile the choice lives in the
 * controls alone, with the caption of ActivityBtn as the on/off state. Focus losses pass through
 * eventFilter to HourInterval_LostFocus, which forces the text into 1 to 24. ExitBtn_Click saves
 * the choice and passes it to the tray form, with IntervalChanged deciding whether the countdown
 * restarts.
 */
#include "auto_clock_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "geometry.h"
#include "perchet_form.h"
#include "settings.h"
#include "task_bar.h"

namespace tarnwick::tray {

namespace {

QFont SansSerif(qreal points, bool bold) {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arial"});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

constexpr const char* kDesignInterval = "1";
constexpr const char* kEnabled = "Enabled";
constexpr const char* kDisabled = "Disabled";

}  // namespace

AutoClock::AutoClock(Perchet& tray, SettingsStore& settings)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      tray_(tray),
      settings_(settings) {
    setWindowTitle(QStringLiteral("Tarnwick Auto-Clock"));
    setModal(true);
    setFixedSize(Px(kAutoClockWidthTwips), Px(kAutoClockHeightTwips));
    setFont(SansSerif(8.25, false));

    label[1] = new QLabel(QStringLiteral("Check messages every"), this);
    label[1]->setGeometry(Px(120), Px(120), Px(2130), Px(240));
    label[2] = new QLabel(QStringLiteral("Hour(s)"), this);
    label[2]->setGeometry(Px(1080), Px(480), Px(660), Px(240));
    for (int i : {1, 2}) label[i]->setFont(SansSerif(9.75, false));

    HourInterval = new QComboBox(this);
    HourInterval->setEditable(true);
    HourInterval->setInsertPolicy(QComboBox::NoInsert);
    for (int hours = 1; hours <= 24; ++hours) HourInterval->addItem(QString::number(hours));
    HourInterval->setGeometry(Px(240), Px(480), Px(735), Px(315));
    HourInterval->setEditText(QString::fromLatin1(kDesignInterval));
    HourInterval->installEventFilter(this);
    HourInterval->lineEdit()->installEventFilter(this);

    ActivityBtn = new QPushButton(QString::fromLatin1(kDisabled), this);
    ActivityBtn->setGeometry(Px(2640), Px(600), Px(975), Px(375));
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBtn->setGeometry(Px(2640), Px(120), Px(975), Px(375));
    for (QPushButton* button : {ActivityBtn, ExitBtn}) {
        button->setFont(SansSerif(8.25, true));
        // Push buttons in a QDialog are auto-default, so without this Enter in the hours field
        // would press one of them.
        button->setAutoDefault(false);
    }

    TimeLeft = new QLabel(this);
    TimeLeft->move(Px(1200), Px(840));

    // Connected only after the list is filled and the text set, so building the window does not
    // count as a change of the interval.
    connect(HourInterval, &QComboBox::editTextChanged, this, [this] { HourInterval_Change(); });
    connect(ActivityBtn, &QPushButton::clicked, this, &AutoClock::ActivityBtn_Click);
    connect(ExitBtn, &QPushButton::clicked, this, &AutoClock::ExitBtn_Click);
}

void AutoClock::Open() {
    Form_Load();
    KeepOffTaskBar(this);
    exec();
}

void AutoClock::Form_Load() {
    // The tray form keeps one window for all openings, so the flag is still true from the last
    // Exit; left so, it would let a close through and stop the mending of the field.
    leaving_ = false;
    // Each opening starts from the window as it was designed.
    {
        const QSignalBlocker quiet(HourInterval);
        HourInterval->setEditText(QString::fromLatin1(kDesignInterval));
    }
    ActivityBtn->setText(QString::fromLatin1(kDisabled));
    ShowTimeLeft(tray_.TimeLeft());

    CentreOnScreen(*this, size(), Vertical::LowerEdgeAtMiddle);

    const std::optional<std::string> stored =
        settings_.Value(keys::ClockInterval.section, keys::ClockInterval.key);
    // A missing or unreadable interval is replaced in the settings too, since leaving with the
    // clock disabled writes no interval.
    if (!stored || !ParseDecimal(*stored)) WriteText(settings_, keys::ClockInterval, "1");
    {
        // Showing the stored interval is not the user changing it: a look at the window
        // must not restart the countdown.
        const QSignalBlocker quiet(HourInterval);
        HourInterval->setEditText(QString::fromStdString(
            ReadSetting(settings_, keys::ClockInterval.section, keys::ClockInterval.key, "1")));
    }
    // With the clock off there is no running countdown to keep, so leaving enabled must begin one
    // even with the interval untouched.
    if (!tray_.TimerEnabled()) IntervalChanged = true;
    if (ReadBool(settings_, keys::ClockEnabled))
        ActivityBtn->setText(QString::fromLatin1(kEnabled));
}

void AutoClock::HourInterval_Change() {
    IntervalChanged = true;
}

void AutoClock::HourInterval_LostFocus() {
    const std::string before = HourInterval->currentText().toStdString();
    std::string text = before;
    if (!ParseDecimal(text)) text = "1";
    // The step before leaves a text that parses, so the optional has a value here. "abc" and "0.5"
    // become "1", "30" becomes "24", and "2.5" stays.
    if (*ParseDecimal(text) < 1) text = "1";
    if (*ParseDecimal(text) > 24) text = "24";
    // The field has the focus when the window opens, so every look ends with a focus loss;
    // only one that had to mend the text changes the interval. Typing has already told.
    if (text == before) return;
    HourInterval->setEditText(QString::fromStdString(text));
    IntervalChanged = true;
}

void AutoClock::ActivityBtn_Click() {
    ActivityBtn->setText(QString::fromLatin1(
        ActivityBtn->text() == QLatin1String(kDisabled) ? kEnabled : kDisabled));
}

void AutoClock::ExitBtn_Click() {
    if (ActivityBtn->text() != QLatin1String(kEnabled)) {
        tray_.SetTimerEnabled(false);
        WriteBool(settings_, keys::ClockEnabled, false);
    } else {
        // Saved before the restart is requested, as the tick that begins the new countdown reads
        // its length from the settings. With IntervalChanged false the running countdown goes on,
        // because SetTimerEnabled(true) does nothing to a timer that already runs.
        WriteText(settings_, keys::ClockInterval, HourInterval->currentText().toStdString());
        WriteBool(settings_, keys::ClockEnabled, true);
        if (IntervalChanged) tray_.FirstClockRun(true);
        tray_.SetTimerEnabled(true);
    }
    // Set before accept() so that a focus loss that comes with hiding the window leaves the field
    // alone.
    leaving_ = true;
    accept();
}

void AutoClock::ShowTimeLeft(const std::string& text) {
    TimeLeft->setText(QString::fromStdString(text));
    TimeLeft->adjustSize();
}

void AutoClock::reject() {}

void AutoClock::closeEvent(QCloseEvent* event) {
    // The window has no close box; a close asked for otherwise (the window manager's key)
    // is refused, as only Exit hands the choice over.
    if (leaving_ || !isVisible())
        event->accept();
    else
        event->ignore();
}

bool AutoClock::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        (watched == HourInterval || watched == HourInterval->lineEdit())) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // Opening the field's own list, or the focus passing between the field's parts, is
        // not leaving the field.
        QWidget* next = QApplication::focusWidget();
        // Qt has already moved the focus when it sends FocusOut, so next is the widget that
        // receives it, or null. Switching to another window also counts as staying, so a
        // half-typed number is not mended then.
        const bool stillInField = next == HourInterval || next == HourInterval->lineEdit() ||
                                  focus->reason() == Qt::PopupFocusReason ||
                                  focus->reason() == Qt::ActiveWindowFocusReason;
        if (!stillInField && !leaving_) HourInterval_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tarnwick::tray
