/*
 * Turns a message number into its fixed wording and dialog code, and shows the result through the
 * caller's Dialogs. Both ShowCatalogMessage forms go through CatalogueMessage, which reads a
 * constant table, so nothing has to be set up first. DamagedFileText stands apart: it only
 * composes a text and leaves showing it to the caller.
 */
#include "catalogue.h"

#include <string_view>

namespace tarnwick {

namespace {

// A text with a detail is split where the detail goes; the others have no tail.
struct Entry {
    // The views point into string literals, which last as long as the program, so the table owns
    // no text.
    std::string_view head;
    std::string_view tail;
    int code;
    // When false, a detail handed in is ignored.
    bool hasDetail;
};

// The wording is the suite's own, quirks included ("does not exists"): users and help texts
// quote these lines, so they stay exactly as they were always shown.
constexpr Entry kCatalogue[] = {
    {"Pressel.exe does not exists in home directory", "", 48, false},
    {"Must have something to say in your message", "", 64, false},
    {"Start date is incorrect", "", 64, false},
    {"End date is incorrect", "", 64, false},
    {"Start time is incorrect", "", 64, false},
    {"End time is incorrect", "", 64, false},
    {"Message successfully added to record", "", 64, false},
    {"Do you want to save the changes to message ", "?", 36, true},
    {"Are you sure you want to delete message ", "?", 36, true},
    {"There are no messages to print.", "", 64, false},
    {"Wardell.exe does not exist in home directory", "", 16, false},
    {"No more instances '", "' found", 64, true},
    {"Lorvane.hlp does not exists in home directory", "", 16, false},
    {"You must enter a name to print personalized messages", "", 64, false},
    {"The name, ", ", does not exist in the message database", 64, true},
    {"When your page is done printing, prepare your new page and then click OK", "", 17, false},
    {"Are you sure you want to quit?", "", 36, false},
    {"Scribbet.exe does not exist in home directory", "", 16, false},
    {"Tarnwick is already running", "", 64, false},
    {"This program is not compatible with Windows NT 3.5 and earlier", "", 48, false},
    {"This program can only run under Windows 95 or NT", "", 48, false},
    {"There is currently no taskbar available", "", 48, false},
    {"There are no active or inactive messages for ", "", 64, true},
    {"The custom sound ", " does not exist.\nThe Windows default sound will be played.", 64, true},
    {"Required files missing!\nProcedure will be aborted.\n"
     "Reinstalling Tarnwick may fix this problem.",
     "", 16, false},
    {"Changing the values in this calendar may update your system clock.\n"
     "If you do not wish to change your system clock, then\n"
     "click the \"Cancel\" button when finished with the calendar.\n\n"
     "Would you like to show this message in the future?",
     "", 68, false},
    {"You may need to restart Tarnwick\n for the changes to take effect.", "", 64, false},
};

constexpr int kCatalogueSize = static_cast<int>(std::size(kCatalogue));
// Numbers are positions in the table, so a row added or dropped without moving the last number
// stops the build. Only the count is compared: rows must also keep their order, or callers show
// the wrong text.
static_assert(kCatalogueSize == catalogue::kRestartNeeded);

}  // namespace

CatalogueEntry CatalogueMessage(int number, const std::string& detail) {
    // Zero, negative and too large numbers give an empty text with code 0 instead of reading
    // outside the table.
    if (number < 1 || number > kCatalogueSize) return {"", 0};
    // Numbers start at 1 and the array at 0: number 9 with detail "12" reads row 8 and becomes
    // "Are you sure you want to delete message 12?".
    const Entry& entry = kCatalogue[number - 1];
    std::string text(entry.head);
    if (entry.hasDetail) text += detail;
    text += entry.tail;
    return {text, entry.code};
}

int ShowCatalogMessage(Dialogs& dialogs, int number, const std::string& detail) {
    const CatalogueEntry entry = CatalogueMessage(number, detail);
    // The dialog's answer goes back unchanged, for the caller to interpret.
    return dialogs.MessageBox(entry.text, entry.code, kSuiteTitle);
}

int ShowCatalogMessage(Dialogs& dialogs, int number, long long detail) {
    return ShowCatalogMessage(dialogs, number, std::to_string(detail));
}

// Only a count of exactly 1 takes the singular: 1 gives "holds 1 whole message block.", while 0
// gives "holds 0 whole message blocks."
std::string DamagedFileText(const std::string& path, int storedCount, int wholeBlocks) {
    return "The message file " + path + " is damaged: it gives its number of messages as " +
           std::to_string(storedCount) + " but holds " + std::to_string(wholeBlocks) +
           (wholeBlocks == 1 ? " whole message block." : " whole message blocks.") +
           "\nThe messages of the whole blocks are used; the editor (Scribbet) can recover them "
           "into the file.";
}

}  // namespace tarnwick
