#include "control_help.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

namespace tarnwick {

ControlHelp::ControlHelp(QWidget* window, QLabel* hintLine, QMenu* popup, std::string& helpTag)
    : QObject(window), window_(window), hintLine_(hintLine), popup_(popup), helpTag_(helpTag) {}

void ControlHelp::AddHint(QWidget* control, const QString& hint) {
    AddHint(control, HintText([hint] { return hint; }));
}

void ControlHelp::AddHint(QWidget* control, HintText hint) {
    entries_[control].hint = std::move(hint);
}

void ControlHelp::AddSilent(QWidget* control) {
    entries_[control];
}

void ControlHelp::AddTag(QWidget* control, const std::string& tag) {
    entries_[control].tag = tag;
}

void ControlHelp::Start() {
    // Without tracking a widget hears of the pointer only while a button is held.
    QList<QWidget*> widgets = window_->findChildren<QWidget*>();
    widgets.prepend(window_);
    for (QWidget* widget : widgets) {
        if (widget->window() != window_) continue;  // menus and other windows it owns
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
}

void ControlHelp::ShowHint(const QString& hint) {
    if (hintLine_->text() != hint) hintLine_->setText(hint);
}

const ControlHelp::Entry* ControlHelp::EntryOf(QWidget* widget) const {
    for (; widget; widget = widget->parentWidget()) {
        if (!widget->isEnabled()) continue;
        if (auto it = entries_.find(widget); it != entries_.end()) return &it->second;
        if (widget == window_) break;
    }
    return nullptr;
}

void ControlHelp::PointerAt(const QPoint& globalPosition) {
    QWidget* under = window_->childAt(window_->mapFromGlobal(globalPosition));
    const Entry* entry = EntryOf(under ? under : window_);
    if (entry && entry->hint) ShowHint((*entry->hint)());
}

bool ControlHelp::ButtonPressed(QWidget* widget, Qt::MouseButton button,
                                const QPoint& globalPosition) {
    // A press on a disabled control counts for what it lies in.
    const Entry* entry = EntryOf(widget);
    if (!entry || !entry->tag) return false;
    helpTag_ = *entry->tag;
    if (button != Qt::RightButton) return false;
    popup_->popup(globalPosition);
    // Taken, so that the press selects no list line and reaches no control around this one.
    return true;
}

bool ControlHelp::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
            PointerAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (ButtonPressed(static_cast<QWidget*>(watched), press->button(),
                              press->globalPosition().toPoint())) {
                return true;
            }
            break;
        }
        case QEvent::ContextMenu: {
            // The pop-up of a control with help is "What's This?", which the press brought up;
            // a text box's own editing menu would cover it.
            auto* widget = static_cast<QWidget*>(watched);
            const Entry* entry = EntryOf(widget);
            if (entry && entry->tag) return true;
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tarnwick
