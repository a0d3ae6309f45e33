#include <QApplication>
#include <cstdlib>

#include <gtest/gtest.h>

// Window tests run without a display unless a caller asked for one.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
