// The window style a program was started with decides how its main window first shows.

#include <QWidget>

#include <gtest/gtest.h>

#include "window_style.h"

namespace tarnwick {
namespace {

// Puts a style's text into the environment variable of the test process itself, then checks both
// the style read back and how a real widget shows. The variable outlives a test, so TearDown
// removes it.
class WindowStyleTest : public ::testing::Test {
  protected:
    void TearDown() override { qunsetenv(kWindowStyleVariable); }
    void Request(const char* value) {
        // A null pointer removes the variable, while "" sets it to an empty text; these are
        // separate cases that both give Normal.
        if (value)
            qputenv(kWindowStyleVariable, value);
        else
            qunsetenv(kWindowStyleVariable);
    }
};

TEST_F(WindowStyleTest, StartedWindowShowsInTheStyleAskedFor) {
    struct Case {
        const char* variable;  // nullptr: started by hand, no variable
        WindowStyle style;
    };
    const Case cases[] = {
        {nullptr, WindowStyle::Normal},        {"normal", WindowStyle::Normal},
        {"maximized", WindowStyle::Maximized}, {"", WindowStyle::Normal},
        {"sideways", WindowStyle::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable ? c.variable : "(unset)");
        Request(c.variable);
        EXPECT_EQ(RequestedWindowStyle(), c.style);

        QWidget window;
        ShowWithRequestedStyle(window);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.isMaximized(), c.style == WindowStyle::Maximized);
    }
}

// Each style goes through WindowStyleText, the variable and RequestedWindowStyle, and must come
// back unchanged, so a spelling changed on one side alone fails here.
TEST_F(WindowStyleTest, LauncherAndReaderAgreeOnTheText) {
    for (WindowStyle style : {WindowStyle::Normal, WindowStyle::Maximized}) {
        Request(WindowStyleText(style).c_str());
        EXPECT_EQ(RequestedWindowStyle(), style);
    }
}

}  // namespace
}  // namespace tarnwick
