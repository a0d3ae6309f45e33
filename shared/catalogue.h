#pragma once
// The suite's numbered message boxes: the same wording, icon and buttons wherever shown.

#include <string>

#include "dialogs.h"

namespace tarnwick {

inline constexpr const char* kSuiteTitle = "Tarnwick";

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
