/*
 * Formats the date first and judges the resulting text, so a single letter anywhere in it selects
 * the fixed pattern.
 */
#include "title_date.h"

#include <algorithm>

namespace tarnwick::print {

std::string TitleDate(const QLocale& locale, const QDate& date) {
    const QString local = locale.toString(date, QLocale::ShortFormat);
    const bool spelled =
        std::any_of(local.begin(), local.end(), [](QChar c) { return c.isLetter(); });
    return (spelled ? date.toString("MM/dd/yy") : local).toStdString();
}

}  // namespace tarnwick::print
