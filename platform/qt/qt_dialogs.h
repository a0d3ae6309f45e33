#pragma once
// Message and input boxes on Qt Widgets, built from the classic icon-and-buttons codes.
//
// When the environment variable TARNWICK_DIALOG_LOG names a file, every box appends a line
// there as it appears and another when it is answered, so that an end-to-end run can follow
// what the user was shown while the program is still running:
//   BOX<TAB>title<TAB>code<TAB>text      ANSWER<TAB>n
//   INPUT<TAB>title<TAB>prompt           TYPED<TAB>text
// with each line feed of a text written as the two characters "\n".

#include <string>

#include "dialogs.h"
#include "sound_device.h"

class QPixmap;

namespace tarnwick {

// The picture a box with this icon code shows beside its text (a null picture for none),
// for windows that show the user which icon their boxes will carry.
QPixmap BoxIconPicture(int code);

class QtDialogs : public Dialogs {
  public:
    // alerts, when given, sounds the alert of each box that carries an icon.
    explicit QtDialogs(SoundDevice* alerts = nullptr);

    int MessageBox(const std::string& text, int code, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title) override;

  private:
    SoundDevice* alerts_;
};

}  // namespace tarnwick
