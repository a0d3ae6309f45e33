#pragma once
// The suite's numbered message boxes: the same wording, icon and buttons wherever shown.

#include <string>

#include "dialogs.h"

namespace tarnwick {

inline constexpr const char* kSuiteTitle = "Tarnwick";

// The numbers of the catalogue's messages. Users and help texts know the messages by these
// numbers, so they are fixed for good.
namespace catalogue {
inline constexpr int kPrintMissing = 1;
inline constexpr int kNothingToSay = 2;
inline constexpr int kBadStartDate = 3;
inline constexpr int kBadEndDate = 4;
inline constexpr int kBadStartTime = 5;
inline constexpr int kBadEndTime = 6;
inline constexpr int kMessageAdded = 7;
inline constexpr int kSaveChanges = 8;    // detail: the message's number
inline constexpr int kConfirmDelete = 9;  // detail: the message's number
inline constexpr int kNoMessages = 10;
inline constexpr int kCheckerMissing = 11;
inline constexpr int kNoMoreInstances = 12;  // detail: the search text
inline constexpr int kHelpMissing = 13;
inline constexpr int kNameMissing = 14;
inline constexpr int kNameUnknown = 15;  // detail: the name
inline constexpr int kTurnPage = 16;
inline constexpr int kConfirmQuit = 17;
inline constexpr int kEditorMissing = 18;
inline constexpr int kAlreadyRunning = 19;
inline constexpr int kSystemTooOld = 20;
inline constexpr int kSystemUnsupported = 21;
inline constexpr int kNoTaskbar = 22;
inline constexpr int kNoMessagesForLogin = 23;  // detail: the login
inline constexpr int kCustomSoundMissing = 24;  // detail: the sound file's path
inline constexpr int kRequiredFilesMissing = 25;
inline constexpr int kCalendarWarning = 26;
inline constexpr int kRestartNeeded = 27;
}  // namespace catalogue

struct CatalogueEntry {
    std::string text;
    int code = 0;  // icon-and-buttons code
};

// Text and code of message number (1..27) with the detail put in its place; any other number
// is the empty box with OK alone (code 0).
CatalogueEntry CatalogueMessage(int number, const std::string& detail = "");

// Shows the message titled "Tarnwick" and returns the answer (1, 2, 6 or 7).
int ShowCatalogMessage(Dialogs& dialogs, int number, const std::string& detail = "");
int ShowCatalogMessage(Dialogs& dialogs, int number, long long detail);

// The one box every program shows for a message file whose count its blocks do not bear
// out: the file, the count it gives, the whole blocks it holds, and where to recover them.
std::string DamagedFileText(const std::string& path, int storedCount, int wholeBlocks);

}  // namespace tarnwick
