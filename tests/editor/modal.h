#pragma once
// Acting on a modal window while the code under test waits in it.

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarnwick::editor::testing {

// Once a modal window of class Window is up, runs act on it; act must close it. Gives up
// after a few seconds, closing whatever modal window is there, so a test cannot hang.
template <typename Window>
void WhenModal(std::function<void(Window*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName("WhenModal");
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, act] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* window = qobject_cast<Window*>(modal);
        const bool late = started->elapsed() > 5000;
        if (!window && !late) return;
        timer->stop();
        timer->deleteLater();
        if (window) {
            act(window);
            // One that act failed to close would hold the test for ever.
            QPointer<QWidget> left = window;
            QTimer::singleShot(3000, [left] {
                if (!left || !left->isVisible()) return;
                ADD_FAILURE() << "the modal window was left open";
                left->close();
            });
        } else {
            ADD_FAILURE() << "no modal " << Window::staticMetaObject.className();
            if (modal) modal->close();
        }
    });
    timer->start(10);
}

// A test that ends without the window it waited for leaves nothing to act on a later one.
inline void StopWaitingForModals() {
    for (QTimer* timer : qApp->findChildren<QTimer*>("WhenModal")) delete timer;
}

}  // namespace tarnwick::editor::testing
