#pragma once
// Keeps what the user types into a text field within a number of characters, as a text box
// with a maximum length does. Text set from code is never cut: the addressee clean-up can
// make its field longer than the user may type, and a stored text is shown whole.

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace tarnwick::editor {

// Where an edit turned before into after: the characters [start, start + inserted) of after
// are new, and removed characters of before were taken out at start.
struct TextEdit {
    int start = 0;
    int inserted = 0;
    int removed = 0;
};
TextEdit FindEdit(const QString& before, const QString& after);

void LimitTypedLength(QLineEdit* field, int limit);
void LimitTypedLength(QPlainTextEdit* field, int limit);

// Sets the text of a field limited above from code, which the limit leaves alone.
void SetPlainTextFromCode(QPlainTextEdit* field, const QString& text);

}  // namespace tarnwick::editor
