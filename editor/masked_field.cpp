#include "masked_field.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace tarnwick::editor {

MaskEdBox::MaskEdBox(const QString& mask, QChar prompt, bool wildcardTyping, QWidget* parent)
    : QLineEdit(parent), mask_(mask), prompt_(prompt), wildcardTyping_(wildcardTyping) {
    setMaxLength(static_cast<int>(mask_.size()));
    // Pasting, dropping and the edit menu would write around the mask; pasting from the
    // keyboard goes through the mask instead.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    Show(EmptyText(), 0);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != this && now->window() == window()) focusedWhenAway_ = false;
    });
}

namespace {

// The focus going to another window or a menu, or coming back from one.
bool WindowFocusReason(const QFocusEvent* event) {
    return event->reason() == Qt::ActiveWindowFocusReason ||
           event->reason() == Qt::PopupFocusReason;
}

}  // namespace

MaskEdBox* MaskEdBox::DateField(QWidget* parent) {
    return new MaskEdBox("##/##/##", '*', true, parent);
}

MaskEdBox* MaskEdBox::TimeField(QWidget* parent) {
    return new MaskEdBox("##:## ??", '?', false, parent);
}

QString MaskEdBox::EmptyText() const {
    QString text = mask_;
    for (int i = 0; i < text.size(); ++i) {
        if (IsEditable(i)) text[i] = prompt_;
    }
    return text;
}

bool MaskEdBox::IsEditable(int position) const {
    if (position < 0 || position >= mask_.size()) return false;
    return mask_[position] == '#' || mask_[position] == '?';
}

bool MaskEdBox::Takes(int position, QChar c) const {
    if (!IsEditable(position)) return false;
    if (mask_[position] == '#') {
        return (c >= '0' && c <= '9') || (wildcardTyping_ && c == prompt_);
    }
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int MaskEdBox::NextEditable(int position) const {
    while (position < mask_.size() && !IsEditable(position)) ++position;
    return position;
}

int MaskEdBox::PreviousEditable(int position) const {
    --position;
    while (position >= 0 && !IsEditable(position)) --position;
    return position;
}

void MaskEdBox::setText(const QString& text) {
    QString shown = EmptyText();
    for (int i = 0; i < shown.size() && i < text.size(); ++i) {
        // A stored prompt character is an empty position, whatever the field would let
        // the user type.
        if (IsEditable(i) && text[i] != prompt_ && Takes(i, text[i])) shown[i] = text[i];
    }
    Show(shown, 0);
}

void MaskEdBox::Show(const QString& text, int cursor) {
    if (text != QLineEdit::text()) QLineEdit::setText(text);
    setCursorPosition(cursor);
}

QString MaskEdBox::Cleared(QString text, int from, int to) const {
    for (int i = from; i < to && i < text.size(); ++i) {
        if (IsEditable(i)) text[i] = prompt_;
    }
    return text;
}

void MaskEdBox::ClearSelectionOr(int from, int to) {
    if (hasSelectedText()) {
        from = selectionStart();
        to = from + static_cast<int>(selectedText().size());
    }
    Show(Cleared(QLineEdit::text(), from, to), from);
}

void MaskEdBox::TypeCharacter(QChar c) {
    const bool replacing = hasSelectedText();
    const int start = replacing ? selectionStart() : cursorPosition();
    QString text = replacing ? Cleared(QLineEdit::text(), start,
                                       start + static_cast<int>(selectedText().size()))
                             : QLineEdit::text();
    // Typing the literal that stands at the cursor steps over it, as one would type a date
    // out in full.
    if (start < mask_.size() && !IsEditable(start) && mask_[start] == c) {
        Show(text, start + 1);
        return;
    }
    const int at = NextEditable(start);
    if (!Takes(at, c)) return;
    text[at] = c;
    Show(text, NextEditable(at + 1));
}

void MaskEdBox::Paste() {
    const QString pasted = QApplication::clipboard()->text();
    for (const QChar c : pasted) TypeCharacter(c);
}

void MaskEdBox::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event == QKeySequence::Paste) {
        Paste();
        return;
    }
    if (event == QKeySequence::Cut) {
        copy();
        if (hasSelectedText()) ClearSelectionOr(0, 0);
        return;
    }
    if (event == QKeySequence::Undo || event == QKeySequence::Redo) return;
    switch (event->key()) {
        case Qt::Key_Backspace: {
            const int at = PreviousEditable(cursorPosition());
            if (hasSelectedText() || at >= 0) ClearSelectionOr(at, at + 1);
            return;
        }
        case Qt::Key_Delete: {
            const int at = NextEditable(cursorPosition());
            ClearSelectionOr(at, at + 1);
            return;
        }
        default:
            break;
    }
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        TypeCharacter(typed[0]);
        return;
    }
    // Cursor movement, selection and copying work as in any line edit; anything that would
    // insert or delete text is taken care of above.
    if (event == QKeySequence::DeleteEndOfLine || event == QKeySequence::DeleteStartOfWord ||
        event == QKeySequence::DeleteEndOfWord || event == QKeySequence::DeleteCompleteLine) {
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MaskEdBox::inputMethodEvent(QInputMethodEvent* event) {
    for (const QChar c : event->commitString()) TypeCharacter(c);
    event->accept();
}

void MaskEdBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back from another window or a menu is not entering the field, unless the focus
    // was moved here while the window was away (after a box, from code).
    const bool returning = WindowFocusReason(event) && focusedWhenAway_;
    focusedWhenAway_ = false;
    if (returning) return;
    selectAll();
    // A click that brought the focus puts the cursor where it landed once this returns;
    // the whole text is selected again after that.
    if (event->reason() == Qt::MouseFocusReason) {
        QPointer<MaskEdBox> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->hasFocus()) self->selectAll();
        });
    }
}

void MaskEdBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu or a box popping up does not take the field's selection away.
    focusedWhenAway_ = WindowFocusReason(event);
    if (!focusedWhenAway_) deselect();
}

}  // namespace tarnwick::editor
