#include "suite_application.h"

#include <fontconfig/fontconfig.h>

#include "immediate_shortcuts.h"

namespace tarnwick {

namespace {
// Qt keeps a reference to the count for as long as the application lives.
int& QtArgumentCount() {
    static int count = 1;
    return count;
}
}  // namespace

// The library keeps what it reads for the whole process, and Qt's own call then finds it.
FontConfigurationReader::FontConfigurationReader() : reader_([] { FcInit(); }) {}

FontConfigurationReader::~FontConfigurationReader() {
    AwaitFontConfiguration();
}

void FontConfigurationReader::AwaitFontConfiguration() {
    if (reader_.joinable()) reader_.join();
}

SuiteApplication::SuiteApplication(char** argv) : QApplication(QtArgumentCount(), argv) {
    AwaitFontConfiguration();
    // Menus stay on their window, whose fixed outer size counts them in. Asking the desktop for
    // a menu bar of its own would also connect to the session bus before the window can open.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
    PressButtonsAtOnce(*this);
}

}  // namespace tarnwick
