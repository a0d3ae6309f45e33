#pragma once
// Modal message and input boxes. Codes and answers are the classic message-box numbers the
// catalogue is written in, so every program speaks one vocabulary.

#include <string>

namespace tarnwick {

namespace box {
// Buttons.
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNo = 4;
// Icons.
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
// Answers.
inline constexpr int AnswerOk = 1;
inline constexpr int AnswerCancel = 2;
inline constexpr int AnswerYes = 6;
inline constexpr int AnswerNo = 7;

inline int ButtonsOf(int code) {
    return code & 15;
}
inline int IconOf(int code) {
    return code & (16 | 32 | 48 | 64);
}

// The icon of the suite's message boxes for a SelectedIcon choice: 1 Critical, 2 Exclamation,
// 3 Information, 4 Question, 5 none. The options window shows the picture of the same code
// that the checker's boxes carry, so what the user picks is what they get. Other values are
// passed through as a code.
inline int IconForChoice(int selectedIcon) {
    switch (selectedIcon) {
        case 1:
            return Critical;
        case 2:
            return Exclamation;
        case 3:
            return Information;
        case 4:
            return Question;
        case 5:
            return 0;
        default:
            return selectedIcon;
    }
}
}  // namespace box

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Shows text (line feeds break lines) with the icon-and-buttons code; returns the answer.
    virtual int MessageBox(const std::string& text, int code, const std::string& title) = 0;
    // Returns what was typed; Cancel gives an empty text.
    virtual std::string InputBox(const std::string& prompt, const std::string& title) = 0;
};

}  // namespace tarnwick
