#include "edit_menu.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace tarnwick::editor {

EditMenu::EditMenu(QWidget* field, QAction* whatsThis, std::function<void()> opening)
    : QObject(field), field_(field), whatsThis_(whatsThis), opening_(std::move(opening)) {
    // Installed after the window's hints and help, so that this field's right button and
    // menu key come here first; a text box's viewport takes the clicks on its text, and its
    // scroll bars, part of the field too, offer the same menu.
    field->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field)) {
        for (QWidget* part : {area->viewport(), static_cast<QWidget*>(area->verticalScrollBar()),
                              static_cast<QWidget*>(area->horizontalScrollBar())}) {
            part->installEventFilter(this);
        }
    }
}

QMenu* EditMenu::Shown() const {
    // A menu closed by its choice goes only at the next turn of the event loop.
    return menu_ && menu_->isVisible() ? menu_.data() : nullptr;
}

bool EditMenu::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::RightButton) break;
            Popup(press->globalPosition().toPoint());
            return true;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool menuKey =
                key->key() == Qt::Key_Menu ||
                (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
            if (!menuKey || watched != field_) break;
            Popup(CursorPosition());
            return true;
        }
        case QEvent::ContextMenu: {
            // The desktop's own request for a menu, after a right press or from the menu key.
            if (!Shown()) {
                auto* request = static_cast<QContextMenuEvent*>(event);
                Popup(request->reason() == QContextMenuEvent::Mouse ? request->globalPos()
                                                                    : CursorPosition());
            }
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void EditMenu::Popup(const QPoint& globalPosition) {
    if (Shown()) return;
    opening_();
    QMenu* menu = nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(field_)) {
        menu = line->createStandardContextMenu();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(field_)) {
        menu = text->createStandardContextMenu();
    } else {
        return;
    }
    const QList<QAction*> editing = menu->actions();
    QAction* first = editing.isEmpty() ? nullptr : editing.front();
    menu->insertAction(first, whatsThis_);
    menu->insertSeparator(first);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu_ = menu;
    menu->popup(globalPosition);
}

QPoint EditMenu::CursorPosition() const {
    const QRect cursor = field_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return field_->mapToGlobal(cursor.isValid() ? cursor.center() : field_->rect().center());
}

}  // namespace tarnwick::editor
