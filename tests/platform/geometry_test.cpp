/*
 * Pins the conversion between twips and pixels, and the placing of a window within a screen area,
 * to worked numbers.
 */
#include "geometry.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(Geometry, TwipsDropThePixelFraction) {
    // The printing window's layout depends on the fraction being dropped, not rounded.
    EXPECT_EQ(Px(1900), 126);
    // 15 twips make a pixel: 1905 / 15 is exactly 127, while 1900 / 15 is 126.67 and gives 126.
    EXPECT_EQ(Px(1905), 127);
    EXPECT_EQ(Px(14), 0);
    EXPECT_EQ(Twips(Px(4320)), 4320);
    EXPECT_EQ(PxRect(120, 3480, 1900, 255), QRect(8, 232, 126, 17));
}

TEST(Geometry, EachPlacementSetsTheWindowWhereItWasDesigned) {
    struct Case {
        const char* name;
        QRect area;
        QSize outer;
        Vertical vertical;
        QPoint expected;
    };
    // Centred, a 200 high window in 768 starts at (768 - 200) / 2 = 284. A quarter of its height
    // higher is 234, and with its lower edge at the middle it starts at 384 - 200 = 184.
    const Case cases[] = {
        {"centred", {0, 0, 1024, 768}, {300, 200}, Vertical::Centred, {362, 284}},
        {"a quarter above",
         {0, 0, 1024, 768},
         {300, 200},
         Vertical::QuarterAboveCentre,
         {362, 234}},
        {"odd height, a quarter above",
         {0, 0, 1024, 768},
         {300, 201},
         Vertical::QuarterAboveCentre,
         {362, 233}},
        {"lower edge at the middle",
         {0, 0, 1024, 768},
         {300, 200},
         Vertical::LowerEdgeAtMiddle,
         {362, 184}},
        {"on a second screen", {1920, 100, 1024, 768}, {301, 200}, Vertical::Centred, {2281, 384}},
        {"larger than the screen", {0, 0, 640, 480}, {800, 600}, Vertical::Centred, {-80, -60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentredPlace(c.area, c.outer, c.vertical), c.expected);
    }
}

}  // namespace
}  // namespace tarnwick
