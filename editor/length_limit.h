#pragma once
// Keeps what the user types or pastes into a text field to what the message file can hold:
// a character Windows-1252 has no form for becomes "?" at once, so the screen never shows
// what the file would not keep, and the text stays within a number of characters, as a text
// box with a maximum length does, a line break counting two (it is stored as CR LF). Text
// set from code is never touched: the addressee clean-up can make its field longer than the
// user may type, and a stored text is shown whole.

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

// How many of a field's characters a text takes: a line break is two.
int TypedLength(const QString& text);

// What a user's edit from before to after leaves in a field of at most limit characters:
// the new characters as the file keeps them, as many as fit, with line breaks made a list
// separator in a one-line field. The cursor goes after them.
struct AdmittedEdit {
    QString text;
    int cursor = 0;
};
enum class Lines { Many, One };
AdmittedEdit AdmitEdit(const QString& before, const QString& after, int limit,
                       Lines lines = Lines::Many);

void LimitTypedLength(QLineEdit* field, int limit);
void LimitTypedLength(QPlainTextEdit* field, int limit);

// Sets the text of a field limited above from code, which the limit leaves alone.
void SetPlainTextFromCode(QPlainTextEdit* field, const QString& text);

}  // namespace tarnwick::editor
