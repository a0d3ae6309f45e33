#include "immediate_shortcuts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QShortcutEvent>

namespace tarnwick {
namespace {

// The click the animation would have given in the end, given now: focus as a click would
// take it for a check box or option, then the command.
void PressNow(QAbstractButton& button) {
    if (button.isCheckable() && (button.focusPolicy() & Qt::ClickFocus)) {
        button.setFocus(Qt::ShortcutFocusReason);
    }
    button.click();
}

class ImmediateShortcuts : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            auto* button = qobject_cast<QAbstractButton*>(watched);
            const auto* shortcut = static_cast<QShortcutEvent*>(event);
            // Two buttons sharing a key only take turns at the focus, as Qt has them do.
            if (button && !shortcut->isAmbiguous() && button->isEnabled() &&
                shortcut->key() == button->shortcut()) {
                PressNow(*button);
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            // A message box also answers to its buttons' letters typed without Alt, and
            // animates that press too.
            if (auto* box = qobject_cast<QMessageBox*>(watched)) return pressBoxLetter(*box, event);
        }
        return false;
    }

  private:
    static bool pressBoxLetter(QMessageBox& box, QEvent* event) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) {
            return false;
        }
        for (QAbstractButton* button : box.buttons()) {
            const QKeySequence sequence = button->shortcut();
            if (!sequence.isEmpty() && button->isEnabled() && sequence[0].key() == key->key()) {
                PressNow(*button);
                return true;
            }
        }
        return false;
    }
};

}  // namespace

void PressButtonsAtOnce(QCoreApplication& app) {
    static const QString kName = QStringLiteral("tarnwick-immediate-shortcuts");
    if (app.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new ImmediateShortcuts(&app);
    filter->setObjectName(kName);
    app.installEventFilter(filter);
}

}  // namespace tarnwick
