#pragma once
// The companion's answers, each written to a stream from messages already read, so that the
// program and its tests run the very same code. Every function that lists messages returns
// how many lines it wrote, which gives the exit status.

#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calendar.h"
#include "record_file.h"

namespace tarnwick::cli {

// "YYYY-MM-DD" of a real calendar day, else empty; four-digit years only.
std::optional<Date> ParseIsoDate(const std::string& text);
// "YYYY-MM" of a month, else empty. The day is 1.
std::optional<Date> ParseIsoMonth(const std::string& text);
std::string IsoDate(const Date& date);
// The last of days days that begin on first, never past the last four-digit year.
Date LastOfDays(const Date& first, int days);

// The message text on one line: each line break (CR LF, CR or LF) and tab becomes a space.
std::string OneLine(const std::string& text);
// The same for a terminal or a status bar: the other control characters, which could move
// the cursor, ring the bell or start an escape sequence, are shown in caret form (ESC as
// "^[", DEL as "^?"), the C1 controls as a space.
std::string ShownText(const std::string& text);

// The messages a check shows to login, in the checker's order: the general ones in file
// order, then those addressed to login. Indexes into messages.
std::vector<std::size_t> CheckerOrder(const std::vector<MessageRecord>& messages,
                                      const std::string& login);

// The messages a check on day would show login. One line each: number, addressees, text,
// time frame, separated by tabs.
int WriteActiveList(const std::vector<MessageRecord>& messages, const Date& day,
                    const std::string& login, std::ostream& out);
// The same as one JSON document: {"date", "login", "messages": [{"number", "addressees",
// "text", "timeFrame"}]}.
int WriteActiveJson(const std::vector<MessageRecord>& messages, const Date& day,
                    const std::string& login, std::ostream& out);
// The same as the one JSON line a status bar reads: {"text": count, "tooltip": one message a
// line, "class": "active" or "none"}. The tooltip is markup, so "&", "<" and ">" are escaped.
int WriteStatusBarLine(const std::vector<MessageRecord>& messages, const Date& day,
                       const std::string& login, std::ostream& out);

// For every message (or, with a login, every message a check shows that login, in the
// checker's order) its next count days from from on, a check every day assumed, or "never"
// when none falls within ten years.
int WriteNextDates(const std::vector<MessageRecord>& messages, const Date& from, int count,
                   const std::optional<std::string>& login, std::ostream& out);

// One line per day and message over days days from from, by date and then in the checker's
// order: date, number, addressees, text, time frame. A check every day is assumed.
int WriteAgenda(const std::vector<MessageRecord>& messages, const Date& from, int days,
                const std::string& login, std::ostream& out);

// A month's grid, a mark beside each day on which some message is shown to login, then one
// line per message shown that month: number, addressees, text, time frame, its days.
int WriteMonth(const std::vector<MessageRecord>& messages, const Date& month,
               const std::string& login, std::ostream& out);

// Every message with all its stored fields.
void WriteJson(const std::vector<MessageRecord>& messages, std::ostream& out);

// One event per message shown over days days from from: a recurrence rule where one gives
// exactly its days, else the list of its days; timed and with an alarm when the message has
// a precise time. stamp is the moment of the export, in UTC.
void WriteCalendar(const std::vector<MessageRecord>& messages, const Date& from, int days,
                   const std::tm& stamp, std::ostream& out);

}  // namespace tarnwick::cli
