#pragma once
// The right button's menu of a text field: "What's This?" first, as on every control with
// help, then the field's own editing commands (Undo, Cut, Copy, Paste, Delete, Select All).
// The keyboard's menu key opens the same menu at the text cursor.

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace tarnwick::editor {

class EditMenu : public QObject {
  public:
    // opening runs before the menu shows: "What's This?" there is about this field, as a
    // press on any control with help chooses its topic.
    EditMenu(QWidget* field, QAction* whatsThis, std::function<void()> opening);

    // The menu while it is up, else null.
    QMenu* Shown() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Popup(const QPoint& globalPosition);
    QPoint CursorPosition() const;

    QWidget* field_;
    QAction* whatsThis_;
    std::function<void()> opening_;
    QPointer<QMenu> menu_;
};

}  // namespace tarnwick::editor
