#pragma once
// A one-line field with a fixed input mask, as the date and time fields need: every
// position of the text either holds a fixed literal or takes one kind of character, and a
// position nobody filled shows the prompt character. The text is always as long as the
// mask, and text() is exactly what the user sees, prompt characters included, which is the
// form in which dates and times are stored.
//
// Mask characters: '#' takes a digit, '?' takes a letter; anything else is a literal.

#include <QLineEdit>
#include <QString>

namespace tarnwick::editor {

class MaskEdBox : public QLineEdit {
    Q_OBJECT

  public:
    // wildcardTyping lets the user type the prompt character into a digit position, so
    // that a date can be written with '*' straight from the keyboard.
    MaskEdBox(const QString& mask, QChar prompt, bool wildcardTyping, QWidget* parent = nullptr);

    // The date field: "##/##/##" with '*', which the user may type.
    static MaskEdBox* DateField(QWidget* parent = nullptr);
    // The time field: "##:## ??" with '?'.
    static MaskEdBox* TimeField(QWidget* parent = nullptr);

    const QString& Mask() const { return mask_; }
    QChar Prompt() const { return prompt_; }
    // The text with every editable position holding the prompt.
    QString EmptyText() const;

    // Fills the positions from text as if typed there: a character that the position does
    // not take, or a missing one, leaves the prompt; literals always stay. Hides
    // QLineEdit::setText, which knows nothing of the mask.
    void setText(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    bool IsEditable(int position) const;
    bool Takes(int position, QChar c) const;
    // The first editable position at or after position (mask length when none).
    int NextEditable(int position) const;
    // The last editable position before position (-1 when none).
    int PreviousEditable(int position) const;
    void TypeCharacter(QChar c);
    // text with the editable positions in [from, to) back at the prompt.
    QString Cleared(QString text, int from, int to) const;
    // Clears the selection, or [from, to) when nothing is selected, leaving the cursor at
    // the start of what was cleared.
    void ClearSelectionOr(int from, int to);
    void Show(const QString& text, int cursor);
    void Paste();

    QString mask_;
    QChar prompt_;
    bool wildcardTyping_;
    // The field had the focus when its window lost it to a box or a menu, and nothing else
    // in the window has had it since.
    bool focusedWhenAway_ = false;
};

}  // namespace tarnwick::editor
