#include "length_limit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextCursor>

#include <algorithm>
#include <memory>

#include "editor_text.h"

namespace tarnwick::editor {

namespace {

constexpr const char* kFromCode = "tarnwickTextFromCode";

// Texts a field has held. Undo and redo bring back only such texts, admitted once or set from
// code, so they are never mended again: undoing the deletion of a list the clean-up made
// longer than may be typed gives it back whole.
class HeldTexts {
  public:
    bool Held(const QString& text) const { return texts_.contains(text); }
    void Add(const QString& text) {
        if (texts_.size() >= kMost) texts_.clear();
        texts_.insert(text);
    }

  private:
    static constexpr qsizetype kMost = 1000;
    QSet<QString> texts_;
};

}  // namespace

TextEdit FindEdit(const QString& before, const QString& after) {
    const int shorter = static_cast<int>(std::min(before.size(), after.size()));
    int prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    int suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    return {prefix, static_cast<int>(after.size()) - prefix - suffix,
            static_cast<int>(before.size()) - prefix - suffix};
}

int TypedLength(const QString& text) {
    return static_cast<int>(text.size() + text.count('\n'));
}

AdmittedEdit AdmitEdit(const QString& before, const QString& after, int limit, Lines lines) {
    const TextEdit edit = FindEdit(before, after);
    const QString inserted = after.mid(edit.start, edit.inserted);
    std::string stored = AsStored(inserted.toStdString());
    // A one-line field keeps pasted line breaks as they came, where no reader of the file
    // would take the names after them apart.
    if (lines == Lines::One) stored = NamesOnOneLine(stored);
    QString piece = QString::fromStdString(stored);
    const QString head = after.left(edit.start);
    const QString tail = after.mid(edit.start + edit.inserted);
    const int kept = TypedLength(head) + TypedLength(tail);
    const int grown = kept + TypedLength(piece);
    // A field may not grow past limit by typing, and a text that already is longer takes
    // nothing more; an edit that does not lengthen the text is left as it is.
    if (grown > limit && grown > TypedLength(before)) {
        int room = std::max(limit - kept, 0);
        int fits = 0;
        while (fits < piece.size() && TypedLength(piece.mid(fits, 1)) <= room) {
            room -= TypedLength(piece.mid(fits, 1));
            ++fits;
        }
        piece.truncate(fits);
    }
    return {head + piece + tail, static_cast<int>(edit.start + piece.size())};
}

void LimitTypedLength(QLineEdit* field, int limit) {
    // The field reports a user's edit as an edit and then as a change, and that change may
    // carry the edited text after it was mended: the field's own text is what it holds. The
    // text before an edit is the one held before, whichever comes first. Measured against an
    // older text, an edit after a change from code (a loaded message, the addressee
    // clean-up) would cut names off the end.
    struct Texts {
        QString before;
        QString now;
    };
    auto texts = std::make_shared<Texts>(Texts{field->text(), field->text()});
    auto held = std::make_shared<HeldTexts>();
    held->Add(field->text());
    QObject::connect(field, &QLineEdit::textChanged, field, [field, texts, held] {
        held->Add(field->text());
        if (field->text() == texts->now) return;
        texts->before = texts->now;
        texts->now = field->text();
    });
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field, limit, texts, held](const QString& now) {
                         if (held->Held(now)) return;
                         const QString& before = texts->now == now ? texts->before : texts->now;
                         const AdmittedEdit admitted = AdmitEdit(before, now, limit, Lines::One);
                         if (admitted.text == now) return;
                         field->setText(admitted.text);
                         field->setCursorPosition(admitted.cursor);
                     });
}

void LimitTypedLength(QPlainTextEdit* field, int limit) {
    auto last = std::make_shared<QString>(field->toPlainText());
    auto cutting = std::make_shared<bool>(false);
    auto held = std::make_shared<HeldTexts>();
    held->Add(*last);
    QObject::connect(
        field, &QPlainTextEdit::textChanged, field, [field, limit, last, cutting, held] {
            const QString now = field->toPlainText();
            if (!*cutting && !field->property(kFromCode).toBool() && !held->Held(now)) {
                const AdmittedEdit admitted = AdmitEdit(*last, now, limit);
                if (admitted.text != now) {
                    // Only the new characters are replaced, so the rest of the text and the view
                    // stay as they are. The mend joins the edit it mends: undoing it alone would
                    // bring the characters back, to be mended again, and the edit could never be
                    // undone.
                    const TextEdit edit = FindEdit(*last, now);
                    const int pieceLength = admitted.cursor - edit.start;
                    *cutting = true;
                    QTextCursor cursor(field->document());
                    cursor.joinPreviousEditBlock();
                    cursor.setPosition(edit.start);
                    cursor.setPosition(edit.start + edit.inserted, QTextCursor::KeepAnchor);
                    cursor.insertText(admitted.text.mid(edit.start, pieceLength));
                    cursor.endEditBlock();
                    field->setTextCursor(cursor);
                    *cutting = false;
                }
            }
            *last = field->toPlainText();
            held->Add(*last);
        });
}

void SetPlainTextFromCode(QPlainTextEdit* field, const QString& text) {
    field->setProperty(kFromCode, true);
    field->setPlainText(text);
    field->setProperty(kFromCode, false);
}

}  // namespace tarnwick::editor
