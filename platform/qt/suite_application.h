#pragma once
// The application object every program of the suite makes first.

#include <QApplication>
#include <thread>

namespace tarnwick {

// The desktop's font configuration, read on a thread of its own. Reading it is a good part of
// the wait for a program's first window, and it needs nothing of Qt, so it is read while Qt
// connects to the display instead of after.
class FontConfigurationReader {
  protected:
    FontConfigurationReader();
    ~FontConfigurationReader();
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;
    // Waits for the reading to end, so that Qt does not read it a second time beside it.
    void AwaitFontConfiguration();

  private:
    std::thread reader_;
};

// Qt is handed the program's name alone: the suite's command lines carry topics, preview
// lines and texts the user wrote, none of which is Qt's to take as one of its options. A
// button's mnemonic or shortcut presses it at once in every window of the program.
class SuiteApplication : private FontConfigurationReader, public QApplication {
  public:
    explicit SuiteApplication(char** argv);
};

}  // namespace tarnwick
