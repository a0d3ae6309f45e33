#pragma once
// The print run of the printing program: which messages are printed (by addressee and by
// activity today), in which sections and how many copies. Plain C++ so that the tests drive
// it on a recording printer; the print form only fills in the choices.

#include <optional>
#include <string>
#include <vector>

#include "calendar.h"
#include "dialogs.h"
#include "page_output.h"
#include "printer_device.h"
#include "record_file.h"
#include "wild_dates.h"

namespace tarnwick::print {

inline constexpr const char* kProgramName = "Pressel";
inline constexpr const char* kGeneralName = "General Messages";
// The copies count is a signed 16-bit number.
inline constexpr long long kMostCopies = 32767;
// The copies list goes up to this; more copies are printed only once the user confirms them.
inline constexpr long long kListedCopies = 100;

// The sizes the font dialog offers, in points; a stored size outside them prints as the
// default size.
inline constexpr double kSmallestFontSize = 4;
inline constexpr double kLargestFontSize = 144;

// The print form's choices. The six flags are 0 or 1, as the boxes are.
struct Selection {
    int AllChecked = 0;
    int GeneralChecked = 0;
    int PersonalChecked = 0;
    int BothChecked = 0;
    int ActiveChecked = 0;
    int InactiveChecked = 0;
    bool PaperSaver = false;
    std::string Named;  // the name typed for Personalized
};

// Print is offered once one box of whom (1 to 3) and one of which (4 to 6) is checked.
bool PrintEnabled(const Selection& selection);

// "Tarnwick / Active messages on " and the date, by the activity boxes.
std::string PageTitle(const Selection& selection, const std::string& shortDate);

// The number the copies text begins with (leading blanks skipped), rounded to a whole number
// with halves going to the even neighbour; 0 when the text begins with no number. Numbers
// too large for any count come back as the largest or smallest long long.
long long CopiesOf(const std::string& text);

// The print font as the settings hold it, the size rounded to whole points (halves to even).
int WholePoints(double size);

// True when any message is addressed to name (upper-cased first).
bool AddressedTo(const MessageDatabase& db, const std::string& name);

class PrintRun {
  public:
    PrintRun(const MessageDatabase& db, const Selection& selection, PrintFont font, Date today,
             const std::string& shortDate, PrinterDevice& device, Dialogs& dialogs);

    // Every copy, each a document of its own. A count of 0 or less prints nothing. Throws
    // PrintCancelled when the user ends the run at a page prompt, PrinterFailure when the
    // printer fails; CopiesSent then says how many copies were out before.
    void PrintHandler(long long copies);
    // The pages one copy takes on the device, laid out without printing anything.
    int PagesOfACopy();
    // Pages going to files are not prompted for.
    void SetPagePrompts(bool on) {
        pagePrompts_ = on;
        printer_.SetPagePrompts(on);
    }
    void PrintAll();
    void PrintGeneral();
    void PrintPersonal();
    void ExtractNames();
    bool NameMatches();
    bool IsActive();
    bool WeekDayHandler(int RecNum);
    void PrintHeader();
    void PrintThis();

    std::vector<std::string> NameList;
    std::string CurrentName;
    int CurrentIndex = 0;
    int MessageNumber = 0;  // runs on across sections and copies
    long long CopiesSent = 0;

  private:
    // The first page, the sections; the caller ends the document.
    void PrintCopy();
    // One section: the banner before the first message that qualifies, then each of them.
    template <typename Qualifies>
    void PrintSection(Qualifies qualifies);

    const MessageDatabase& db_;
    Selection selection_;
    PrintFont font_;
    Date today_;
    std::string shortDate_;
    PrinterDevice& device_;
    PrinterCls printer_;
    bool pagePrompts_ = true;
    WildDates wild_;
};

}  // namespace tarnwick::print
