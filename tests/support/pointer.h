#pragma once
// The mouse as a user moves and clicks it: through the window, so that the event reaches the
// widget under the pointer the way the desktop delivers it, right-button pop-ups included.

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace tarnwick::testing {

// Where a point of the widget lies in its window: by default its centre, or for a check box
// or an option button its mark, which with a short caption is all of it a click can hit.
inline QPoint InWindow(QWidget* widget, QPoint at = {}) {
    if (at.isNull()) {
        const bool marked = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
        at = marked ? QPoint(7, widget->height() / 2) : widget->rect().center();
    }
    return widget->window()->windowHandle()->mapFromGlobal(widget->mapToGlobal(at));
}

inline void Hover(QWidget* widget, QPoint at = {}) {
    QTest::mouseMove(widget->window()->windowHandle(), InWindow(widget, at));
}

inline void Click(QWidget* widget, Qt::MouseButton button, QPoint at = {}) {
    QTest::mouseClick(widget->window()->windowHandle(), button, {}, InWindow(widget, at));
}

// A widget, the point of it the pointer goes to (the usual one when null), and the hint the
// window's status line shows with the pointer there.
struct HintCase {
    QWidget* over;
    QString hint;
    QPoint at = {};
};

// Moves the pointer onto each widget in turn, checking the hint each time.
inline void ExpectHints(const QLabel* status, const std::vector<HintCase>& cases) {
    for (const HintCase& c : cases) {
        Hover(c.over, c.at);
        EXPECT_EQ(status->text().toStdString(), c.hint.toStdString())
            << c.over->objectName().toStdString();
    }
}

// Right-clicks the widget and picks the single item of the pop-up that comes up.
inline void WhatsThisOn(QWidget* widget, QMenu* popup, QAction* item, QPoint at = {}) {
    Click(widget, Qt::RightButton, at);
    ASSERT_TRUE(popup->isVisible()) << widget->objectName().toStdString();
    EXPECT_EQ(popup->actions(), QList<QAction*>{item});
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
    EXPECT_FALSE(popup->isVisible());
}

}  // namespace tarnwick::testing
