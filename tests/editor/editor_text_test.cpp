#include "editor_text.h"

#include <gtest/gtest.h>

namespace tarnwick::editor {
namespace {

TEST(CountText, NumbersCarryASignColumn) {
    struct Case {
        std::int16_t current, count;
        const char* text;
    } cases[] = {
        {3, 12, " 3 of  12 Total"}, {0, 12, " 0 of  12 Total"},
        {0, 0, " 0 of  0 Total"},   {32767, 32767, " 32767 of  32767 Total"},
        {0, -1, " 0 of -1 Total"},
    };
    for (const Case& c : cases) EXPECT_EQ(CountText(c.current, c.count), c.text);
}

TEST(CleanUpAddressees, SeparatesNamesByOneCommaAndSpace) {
    struct Case {
        const char* typed;
        const char* cleaned;
    } cases[] = {
        {" ,bob,,jim ,  sue,", "bob, jim, sue"},
        {"a,b,c,d,e,f,g,h,i,j", "a, b, c, d, e, f, g, h, i, j"},
        {"bob, jim", "bob, jim"},
        {"", ""},
        {" , ,", ""},
        {"bob,,,,jim", "bob, jim"},
        {"bob   ,   jim", "bob, jim"},
        {"mary ann,bob", "mary ann, bob"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanUpAddressees(c.typed), c.cleaned) << c.typed;
}

}  // namespace
}  // namespace tarnwick::editor
