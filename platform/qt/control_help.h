#pragma once
// The two ways a window of the suite explains its controls: a one-line hint for whatever the
// pointer is over, and help on the control a mouse button was last pressed on, offered by a
// "What's This?" pop-up on the right button.
//
// Every control of a window is registered with its hint (or as one that leaves the hint
// alone) and, when it has a help topic, with its tag. The parts of a control (a list's
// viewport, a scroll bar) count as the control; a disabled control does not take the pointer,
// so what lies under it does.

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QLabel;
class QMenu;
class QWidget;

namespace tarnwick {

class ControlHelp : public QObject {
  public:
    using HintText = std::function<QString()>;

    // hintLine shows the hints; popup is the window's "What's This?" menu; helpTag receives
    // the tag of the control a mouse button was last pressed on.
    ControlHelp(QWidget* window, QLabel* hintLine, QMenu* popup, std::string& helpTag);

    void AddHint(QWidget* control, const QString& hint);
    void AddHint(QWidget* control, HintText hint);
    // The pointer over this control leaves the hint line as it is.
    void AddSilent(QWidget* control);
    void AddTag(QWidget* control, const std::string& tag);

    // Starts following the pointer and the mouse buttons; call once every control exists.
    void Start();

    // Puts a hint into the hint line unless it shows that very text already.
    void ShowHint(const QString& hint);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Entry {
        std::optional<HintText> hint;  // empty: leaves the hint line alone
        std::optional<std::string> tag;
    };
    // The registered control that the widget is, or is part of; null when none.
    const Entry* EntryOf(QWidget* widget) const;
    void PointerAt(const QPoint& globalPosition);
    bool ButtonPressed(QWidget* widget, Qt::MouseButton button, const QPoint& globalPosition);

    QWidget* window_;
    QLabel* hintLine_;
    QMenu* popup_;
    std::string& helpTag_;
    std::map<const QWidget*, Entry> entries_;
};

}  // namespace tarnwick
