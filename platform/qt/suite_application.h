#pragma once
// The application object every program of the suite makes first.

#include <QApplication>

namespace tarnwick {

// Qt is handed the program's name alone: the suite's command lines carry topics, preview
// lines and texts the user wrote, none of which is Qt's to take as one of its options. A
// button's mnemonic or shortcut presses it at once in every window of the program.
class SuiteApplication : public QApplication {
  public:
    explicit SuiteApplication(char** argv);
};

}  // namespace tarnwick
