#pragma once
// The companion's three answers, each written to a stream from messages already read, so
// that the program and its tests run the very same code.

#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calendar.h"
#include "record_file.h"

namespace tarnwick::cli {

// "YYYY-MM-DD" of a real calendar day, else empty.
std::optional<Date> ParseIsoDate(const std::string& text);
std::string IsoDate(const Date& date);
// The message text on one line: each line break (CR LF, CR or LF) and tab becomes a space.
std::string OneLine(const std::string& text);

// The messages a check on day would show, in the checker's order: the general ones in file
// order, then those addressed to login. One line each: number, addressees, text, time frame,
// separated by tabs. Returns how many were written.
int WriteActiveList(const std::vector<MessageRecord>& messages, const Date& day,
                    const std::string& login, std::ostream& out);

// For every message its next count days from from on (a check every day assumed), or
// "never" when none falls within ten years.
void WriteNextDates(const std::vector<MessageRecord>& messages, const Date& from, int count,
                    std::ostream& out);

// Every message with all its stored fields.
void WriteJson(const std::vector<MessageRecord>& messages, std::ostream& out);

// One all-day event per day on which a check shows a message, over days days from from.
// stamp is the moment of the export, in UTC.
void WriteCalendar(const std::vector<MessageRecord>& messages, const Date& from, int days,
                   const std::tm& stamp, std::ostream& out);

}  // namespace tarnwick::cli
