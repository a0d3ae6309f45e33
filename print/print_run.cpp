/*
 * Turns a selection into printed pages, or into a count of them. PrintHandler sends each copy as
 * its own document through PrintCopy, which goes through the chosen sections; a section filters
 * the messages and prints a banner before the first that qualifies. The filters take no arguments
 * but read CurrentIndex and CurrentName, so both must be set before a filter is asked.
 * PagesOfACopy takes the same path with the device in counting mode, which keeps the count in line
 * with the printout. The free functions check and convert what the user entered.
 */
#include "print_run.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "activity.h"
#include "time_frame.h"

namespace tarnwick::print {

// One box from each group is needed: whom the messages address, and how they stand today.
bool PrintEnabled(const Selection& s) {
    const bool whom = s.AllChecked == 1 || s.GeneralChecked == 1 || s.PersonalChecked == 1;
    const bool which = s.BothChecked == 1 || s.ActiveChecked == 1 || s.InactiveChecked == 1;
    return whom && which;
}

std::string PageTitle(const Selection& s, const std::string& shortDate) {
    std::string kind;
    if (s.BothChecked == 1) {
        kind = " / Active and Inactive messages on ";
    } else if (s.ActiveChecked == 1) {
        kind = " / Active messages on ";
    } else if (s.InactiveChecked == 1) {
        kind = " / Inactive messages on ";
    }
    return "Tarnwick" + kind + shortDate;
}

// Trailing text is ignored, so "12abc" gives 12, and text without a number gives 0. Halves go to
// the even neighbour in the default rounding mode: "2.5" gives 2 and "3.5" gives 4.
long long CopiesOf(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // The longest leading piece that reads as a decimal number: sign, digits, a fraction, an
    // exponent.
    std::size_t end = i;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    const auto digits = [&](std::size_t from) {
        std::size_t k = from;
        while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
        return k;
    };
    std::size_t afterInteger = digits(end);
    // A digit on either side of the point will do: ".5" and "5." are numbers, "." and "+" are not.
    bool any = afterInteger > end;
    end = afterInteger;
    if (end < text.size() && text[end] == '.') {
        const std::size_t afterFraction = digits(end + 1);
        any = any || afterFraction > end + 1;
        end = afterFraction;
    }
    if (!any) return 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t k = end + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        const std::size_t afterExponent = digits(k);
        // An exponent counts only with digits behind it, so "3e+" is read as 3 and "3e1" as 30.
        if (afterExponent > k) end = afterExponent;
    }
    const double value = std::strtod(text.substr(i, end - i).c_str(), nullptr);
    const double rounded = std::nearbyint(value);
    // Converting a double outside the range of long long is undefined, so both ends are cut off a
    // little inside it. Infinity, as from "1e400", is caught here too.
    if (rounded >= 9.2e18) return std::numeric_limits<long long>::max();
    if (rounded <= -9.2e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(rounded);
}

int WholePoints(double size) {
    const double rounded = std::nearbyint(size);
    // Written as a negation so that NaN, which fails every comparison, also becomes 1. 0.4 gives
    // 1, and 40000 is cut to 32767 below.
    if (!(rounded >= 1)) return 1;
    if (rounded > 32767) return 32767;
    return static_cast<int>(rounded);
}

bool AddressedTo(const MessageDatabase& db, const std::string& name) {
    for (int i = 1; i <= db.MessageCount; ++i)
        if (tarnwick::NameMatches(name, db.Messages(i).ToWhom)) return true;
    return false;
}

// The title is composed when the printer calls for it, through a function that holds this. A
// copied or moved run would leave that function pointing at the old object.
PrintRun::PrintRun(const MessageDatabase& db, const Selection& selection, PrintFont font,
                   Date today, const std::string& shortDate, PrinterDevice& device,
                   Dialogs& dialogs)
    : db_(db),
      selection_(selection),
      font_(std::move(font)),
      today_(today),
      shortDate_(shortDate),
      device_(device),
      printer_(device, dialogs, [this] { return PageTitle(selection_, shortDate_); }) {}

// CopiesSent rises after EndDoc, so when an exception ends the loop it holds the finished copies,
// without the one that broke off.
void PrintRun::PrintHandler(long long copies) {
    for (long long copy = 1; copy <= copies; ++copy) {
        PrintCopy();
        device_.EndDoc();
        ++CopiesSent;
    }
}

void PrintRun::PrintCopy() {
    printer_.PrintText("", font_, true, false, false, false);
    if (selection_.AllChecked == 1) PrintAll();
    if (selection_.GeneralChecked == 1) PrintGeneral();
    if (selection_.PersonalChecked == 1) PrintPersonal();
}

// Prompts are off while counting, since no paper moves, and go back to the setting in pagePrompts_
// afterwards. The message number is put back too, or the real printout would start at a number the
// count had used up.
int PrintRun::PagesOfACopy() {
    const int number = MessageNumber;
    printer_.SetPagePrompts(false);
    device_.BeginCounting();
    PrintCopy();
    const int pages = device_.EndCounting();
    printer_.SetPagePrompts(pagePrompts_);
    MessageNumber = number;
    return pages;
}

// The banner waits for the first qualifying message, so a section without one leaves no trace on
// the page. Messages are numbered from 1, and the index is a member because the filters read it.
template <typename Qualifies>
void PrintRun::PrintSection(Qualifies qualifies) {
    bool bannerPrinted = false;
    for (CurrentIndex = 1; CurrentIndex <= db_.MessageCount; ++CurrentIndex) {
        if (!qualifies()) continue;
        if (!bannerPrinted) {
            PrintHeader();
            bannerPrinted = true;
        }
        PrintThis();
    }
}

void PrintRun::PrintGeneral() {
    CurrentName = kGeneralName;
    PrintSection([this] { return db_.Messages(CurrentIndex).ToWhom.empty() && IsActive(); });
}

void PrintRun::PrintPersonal() {
    CurrentName = selection_.Named;
    PrintSection([this] { return NameMatches() && IsActive(); });
}

// Messages without a name come first, then one section for each name found, in the order of
// NameList.
void PrintRun::PrintAll() {
    PrintGeneral();
    ExtractNames();
    for (const std::string& name : NameList) {
        CurrentName = name;
        PrintSection([this] { return NameMatches() && IsActive(); });
    }
}

// Names are compared and kept in upper case, so "Ann" and "ANN" are one entry. Messages to a
// single name are gathered before lists: "Bob, Ann" followed by "Cy" gives CY, BOB, ANN.
void PrintRun::ExtractNames() {
    NameList.clear();
    const auto add = [this](const std::string& name) {
        // A list that ends in a comma leaves an empty name, which addresses nobody.
        if (name.empty()) return;
        const std::string upper = UpperCase(name);
        for (const std::string& known : NameList)
            if (known == upper) return;
        NameList.push_back(upper);
    };
    for (int i = 1; i <= db_.MessageCount; ++i) {
        const std::string& toWhom = db_.Messages(i).ToWhom;
        if (!toWhom.empty() && toWhom.find(',') == std::string::npos) add(toWhom);
    }
    for (int i = 1; i <= db_.MessageCount; ++i) {
        const std::string& toWhom = db_.Messages(i).ToWhom;
        std::size_t comma = toWhom.find(',');
        if (comma == std::string::npos) continue;
        add(toWhom.substr(0, comma));
        // The editor writes the names with a comma and one space between them.
        while (comma != std::string::npos) {
            // Skips the comma and the space: in "Ann, Bob" the comma is at 3 and the next name
            // starts at 5. The check below is needed because substr throws when the start is
            // beyond the end, as it would be for "Ann,".
            const std::size_t start = comma + 2;
            if (start > toWhom.size()) break;
            const std::size_t next = toWhom.find(',', start);
            add(toWhom.substr(start, next == std::string::npos ? std::string::npos : next - start));
            comma = next;
        }
    }
}

bool PrintRun::NameMatches() {
    // This changes the member itself, and the filter runs before the banner is printed, so a name
    // typed as "ann" heads its section as "ANN".
    CurrentName = UpperCase(CurrentName);
    return tarnwick::NameMatches(CurrentName, db_.Messages(CurrentIndex).ToWhom);
}

// Both accepts a message without looking at its dates. Otherwise Active is tested before Inactive,
// and with neither set nothing qualifies.
bool PrintRun::IsActive() {
    if (selection_.BothChecked == 1) return true;
    if (selection_.ActiveChecked != 1 && selection_.InactiveChecked != 1) return false;
    const MessageRecord& m = db_.Messages(CurrentIndex);
    const bool single = m.Checkmarks[2] != 0;
    const bool suspended = m.Checkmarks[4] == 1;
    const std::optional<Date> start = FrameDate(wild_, m.StartDate, today_);
    // A single-day message takes its start as its end, so an unreadable end date cannot make it
    // count as unknown.
    const std::optional<Date> end = single ? start : FrameDate(wild_, m.EndDate, today_);
    // A date that resolves to no calendar day cannot say whether today lies in its frame:
    // such a message is never active, and inactive only by its suspension.
    const bool known = start && end;
    // Stored dates name years 2000 to 2099 only; today is read the same way before they meet.
    const Date today = InTwoDigitYears(today_);
    if (selection_.ActiveChecked == 1) {
        if (!known) return false;
        // Both ends belong to the frame: a message from the 1st to the 10th is in it on the 10th
        // and outside on the 11th. Being active further takes a matching weekday and no
        // suspension.
        const bool inFrame = single ? today == *start : *start <= today && today <= *end;
        return inFrame && WeekDayHandler(CurrentIndex) && m.Checkmarks[4] == 0;
    }
    if (!known) return suspended;
    const bool outside = single ? today != *start : today < *start || today > *end;
    return outside || suspended;
}

bool PrintRun::WeekDayHandler(int RecNum) {
    return tarnwick::WeekDayHandler(db_.Messages(RecNum), today_) == 1;
}

void PrintRun::PrintHeader() {
    const bool TurnPage = selection_.PaperSaver;
    // A line with nothing on it leaves the empty line above the banner.
    printer_.LineBreak(font_, TurnPage);
    const std::string dashes(20, '-');
    const std::string banner = dashes + " " + CurrentName + " " + dashes;
    // The banner goes on the page of the first message it heads, and neither of them may
    // run off the paper: near the bottom edge both start the next page.
    if (!printer_.LineFitsAt(device_.CurrentY() + device_.TextHeight(banner)))
        printer_.DoNewPage(-1, font_, false, TurnPage);
    printer_.FitOnLine(banner);
    // Centred by its measured width: on a page 100 units wide, a banner of 40 starts at 30.
    device_.SetCurrentX((device_.ScaleWidth() - device_.TextWidth(banner)) / 2);
    device_.Print(banner);
    device_.EndLine();
    // The banner may leave the device with another size and position; both are set back for the
    // message that follows.
    if (device_.FontSize() != font_.size) device_.SetFontSize(font_.size);
    device_.SetCurrentX(kPageMargin);
}

void PrintRun::PrintThis() {
    const bool TurnPage = selection_.PaperSaver;
    // Counts the messages printed, not their place in the database, so the numbers on paper have
    // no gaps where messages were passed over.
    ++MessageNumber;
    const MessageRecord& m = db_.Messages(CurrentIndex);
    const std::string text =
        std::to_string(MessageNumber) + ".) " + m.Body + "\n    " + TimeHandler(m) + "\n";
    printer_.PrintText(text, font_, false, false, false, TurnPage);
}

}  // namespace tarnwick::print
