/*
 * Reads the local time through Qt and words a date as the system locale does.
 */
#include "system_clock.h"

#include <QDateTime>
#include <QLocale>

namespace tarnwick {

DateTime SystemClock::Now() const {
    // Read once, so that date and time cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate day = now.date();
    const QTime time = now.time();
    return {{day.year(), day.month(), day.day()}, time.hour(), time.minute(), time.second()};
}

std::string SystemClock::LongDate(const Date& date) const {
    const QDate day(date.year, date.month, date.day);
    if (!day.isValid()) return {};
    return QLocale::system().toString(day, QLocale::LongFormat).toStdString();
}

}  // namespace tarnwick
