#pragma once
// The date in the title of each printed page.

#include <QDate>
#include <QLocale>
#include <string>

namespace tarnwick::print {

// The locale's short date where it is written in figures; where it spells out a month or a
// day (the C locale's "4 Mar 2026"), the short numeric form mm/dd/yy.
std::string TitleDate(const QLocale& locale, const QDate& date);

}  // namespace tarnwick::print
