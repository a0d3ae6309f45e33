#include "suite_application.h"

#include "immediate_shortcuts.h"

namespace tarnwick {

namespace {
// Qt keeps a reference to the count for as long as the application lives.
int& QtArgumentCount() {
    static int count = 1;
    return count;
}
}  // namespace

SuiteApplication::SuiteApplication(char** argv) : QApplication(QtArgumentCount(), argv) {
    PressButtonsAtOnce(*this);
}

}  // namespace tarnwick
