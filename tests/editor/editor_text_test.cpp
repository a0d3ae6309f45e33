/*
 * Compares the exact strings that the editor's text helpers give for tables of inputs: the count
 * line, the addressee list, and message text as the field, the file and the list hold it. The
 * tests need no window and share no state.
 */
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
    // A number that is not negative has a blank where the minus would stand, so 12 gives two
    // blanks after "of" and -1 gives one.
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
    // Blanks inside a name stay, as in "mary ann", while empty names between commas vanish, so " ,
    // ," comes back as "".
    for (const Case& c : cases) EXPECT_EQ(CleanUpAddressees(c.typed), c.cleaned) << c.typed;
}

TEST(MessageText, LineBreaksAreStoredAsCarriageReturnLineFeed) {
    struct Case {
        const char* field;   // as the text field holds it
        const char* stored;  // as the file holds it
        const char* line;    // as the list shows it
    } cases[] = {
        {"one line", "one line", "one line"},
        {"Call Bob.\nThen Jim.", "Call Bob.\r\nThen Jim.", "Call Bob. Then Jim."},
        {"\n\nx\n", "\r\n\r\nx\r\n", "  x "},
        {"", "", ""},
    };
    // The list shows one blank for each break, CR LF counting as one, so "\n\nx\n" gives two
    // blanks, x and a last blank from either form.
    for (const Case& c : cases) {
        EXPECT_EQ(StoredBody(c.field), c.stored) << c.field;
        EXPECT_EQ(FieldBody(c.stored), c.field) << c.field;
        EXPECT_EQ(ListLine(c.stored), c.line) << c.field;
        EXPECT_EQ(ListLine(c.field), c.line) << c.field;
    }
    // Breaks written elsewhere as a lone CR or LF are line breaks too, and stored as CR LF.
    EXPECT_EQ(FieldBody("a\rb\nc"), "a\nb\nc");
    EXPECT_EQ(StoredBody("a\rb\nc\r\nd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(ListLine("a\rb"), "a b");
}

TEST(MessageText, KeepsOnlyWhatTheFileCanHold) {
    EXPECT_EQ(AsStored("Café ✓"), "Café ?");
    EXPECT_EQ(AsStored("€ œ Ÿ «»"), "€ œ Ÿ «»");
    // One question mark replaces each character, not each byte: the emoji takes four bytes in
    // UTF-8 but leaves a single mark.
    EXPECT_EQ(AsStored("日本 😀"), "?? ?");
    EXPECT_EQ(AsStored("plain"), "plain");
}

}  // namespace
}  // namespace tarnwick::editor
