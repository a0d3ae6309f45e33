#include "length_limit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <memory>

namespace tarnwick::editor {

namespace {

constexpr const char* kFromCode = "tarnwickTextFromCode";

// How many of the inserted characters fit: the field may not grow past limit by typing,
// and a text that already is longer takes nothing more.
int Room(const QString& before, const TextEdit& edit, int limit) {
    const int kept = static_cast<int>(before.size()) - edit.removed;
    return std::clamp(limit - kept, 0, edit.inserted);
}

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

void LimitTypedLength(QLineEdit* field, int limit) {
    // A user's edit is signalled as a change first and as an edit right after, so the text
    // before the edit is the one before the latest change.
    struct Texts {
        QString before;
        QString now;
    };
    auto texts = std::make_shared<Texts>(Texts{field->text(), field->text()});
    QObject::connect(field, &QLineEdit::textChanged, field, [texts](const QString& now) {
        texts->before = texts->now;
        texts->now = now;
    });
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field, limit, texts](const QString& now) {
                         const QString before = texts->before;
                         if (now.size() > limit && now.size() > before.size()) {
                             const TextEdit edit = FindEdit(before, now);
                             const int room = Room(before, edit, limit);
                             QString cut = now;
                             cut.remove(edit.start + room, edit.inserted - room);
                             field->setText(cut);
                             field->setCursorPosition(edit.start + room);
                         }
                     });
}

void LimitTypedLength(QPlainTextEdit* field, int limit) {
    auto last = std::make_shared<QString>(field->toPlainText());
    auto cutting = std::make_shared<bool>(false);
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, limit, last, cutting] {
        const QString now = field->toPlainText();
        if (!*cutting && !field->property(kFromCode).toBool() && now.size() > limit &&
            now.size() > last->size()) {
            const TextEdit edit = FindEdit(*last, now);
            const int room = Room(*last, edit, limit);
            *cutting = true;
            QTextCursor cursor(field->document());
            cursor.setPosition(edit.start + room);
            cursor.setPosition(edit.start + edit.inserted, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            field->setTextCursor(cursor);
            *cutting = false;
        }
        *last = field->toPlainText();
    });
}

void SetPlainTextFromCode(QPlainTextEdit* field, const QString& text) {
    field->setProperty(kFromCode, true);
    field->setPlainText(text);
    field->setProperty(kFromCode, false);
}

}  // namespace tarnwick::editor
