// The printed page on a recording printer whose sizes are simple: at 16 points a character
// is 0.1 in wide and a line 0.2222 in high, on a printable area of 8 by 10 inches.

#include "page_output.h"

#include <gtest/gtest.h>

#include "printed_lines.h"
#include "recording_printer.h"
#include "test_doubles.h"

namespace tarnwick {
namespace {

using testing::LinesOf;
using testing::PrintedLine;
using testing::RecordingPrinterDevice;
using testing::ScriptedDialogs;
using testing::TextsOf;

// Prints through PrinterCls onto a device that records each piece of text with its place, page and
// font, then checks those records against positions worked out by hand. A document must first be
// started by a PrintText call with an empty text and true as third argument, which also prints the
// title; message text follows in a second call. Tests that need several documents build a new
// device and printer for each, so that no position or record carries over.
constexpr double kLine = 16 * 20 / 1440.0;  // one line at 16 points, inches
constexpr double kChar = 0.1;
const PrintFont kFont{"Times New Roman", 16, false, false};

class PageOutputTest : public ::testing::Test {
  protected:
    // Starts the document as each copy does, then prints text as a message is printed.
    std::vector<PrintedLine> Print(const std::string& text, bool turnPage = false) {
        printer.PrintText("", kFont, true, false, false, false);
        printer.PrintText(text, kFont, false, false, false, turnPage);
        std::vector<PrintedLine> lines = LinesOf(device);
        // One line is dropped, so the caller sees message text from index 0. Tests that run onto a
        // second page look at device.printed instead.
        lines.erase(lines.begin());  // the title
        return lines;
    }

    RecordingPrinterDevice device;
    ScriptedDialogs dialogs;
    // The printer is built on the device and dialogs above it, so it must stay declared after
    // them. The function supplies the title text.
    PrinterCls printer{device, dialogs, [] { return std::string("Tarnwick / Test"); }};
};

TEST_F(PageOutputTest, FirstLineStartsHalfAnInchFromTheLeftAndTopInThePrintFont) {
    const auto lines = Print("Hello there");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].x, 0.5);
    EXPECT_DOUBLE_EQ(lines[0].y, 0.5);
    EXPECT_EQ(lines[0].text, "Hello there");
    EXPECT_EQ(device.ScaleMode(), scale::Inches);
    const DeviceFont& font = device.printed.back().font;
    EXPECT_EQ(font.name, "Times New Roman");
    EXPECT_EQ(font.size, 16);
    // The face was changed to another one first, so the size is taken up anew.
    ASSERT_GE(device.fontNamesSet.size(), 2u);
    EXPECT_NE(device.fontNamesSet[0], "Times New Roman");
    EXPECT_EQ(device.fontNamesSet[1], "Times New Roman");
}

TEST_F(PageOutputTest, WordWiderThanTheLineIsBrokenAtTheRightMargin) {
    // The address has 20 + 150 + 4 = 174 characters, while a line from 0.5 to 7.5 inches holds 70.
    // With "1.) " and " after" the text comes to 184 characters, which need at least three lines.
    const std::string address = "https://example.org/" + std::string(150, 'a') + "/end";
    const auto lines = Print("1.) " + address + " after");
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double width = RecordingPrinterDevice::CharactersOf(lines[i].text) * kChar;
        EXPECT_LE(lines[i].x + width, 7.5 + 1e-9) << "line " << i << " runs off the page";
        EXPECT_NEAR(lines[i].y, 0.5 + kLine * static_cast<double>(i), 1e-9)
            << "no empty line before line " << i;
        EXPECT_DOUBLE_EQ(lines[i].x, 0.5);
        joined += lines[i].text;
    }
    EXPECT_EQ(lines[0].text.substr(0, 4), "1.) ");
    // Joining the lines gives back the whole text, so a break neither drops a character nor adds
    // one such as a hyphen.
    EXPECT_EQ(joined, "1.) " + address + " after");
}

TEST_F(PageOutputTest, WordThatDoesNotFitTheRestOfTheLineMovesDownWhole) {
    // 60 letters and a blank use 61 of the 70 columns. The nine left cannot take 20 letters, so
    // the second word moves down unbroken and the blank stays behind on the first line.
    const std::string first(60, 'x');
    const auto lines = Print(first + " " + std::string(20, 'y'));
    EXPECT_EQ(TextsOf(lines), (std::vector<std::string>{first + " ", std::string(20, 'y')}));
    EXPECT_NEAR(lines[1].y, 0.5 + kLine, 1e-9);
}

TEST_F(PageOutputTest, CarriageReturnPrintsNothingAndLineFeedStartsTheNextLine) {
    const auto lines = Print("First sentence.\r\nSecond sentence.");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "First sentence.");
    EXPECT_EQ(lines[1].text, "Second sentence.");
    EXPECT_DOUBLE_EQ(lines[1].x, 0.5);
    EXPECT_NEAR(lines[1].y, 0.5 + kLine, 1e-9);
}

TEST_F(PageOutputTest, TabGoesToTheNextMultipleOfTenColumns) {
    const struct {
        int column;
        int stop;
    } cases[] = {{0, 10}, {14, 20}, {20, 30}, {9, 10}};
    // Column 14 goes on to 20, so X lands at 0.5 + 20 * 0.1 = 2.5 inches. Column 20 is already a
    // stop and still moves on, to 30.
    for (const auto& c : cases) {
        RecordingPrinterDevice fresh;
        PrinterCls page(fresh, dialogs, [] { return std::string("T"); });
        page.PrintText("", kFont, true, false, false, false);
        page.PrintText(std::string(c.column, 'a') + "\tX", kFont, false, false, false, false);
        const testing::PrintedText& x = fresh.printed.back();
        EXPECT_EQ(x.text, "X");
        EXPECT_NEAR(x.x, 0.5 + c.stop * kChar, 1e-9) << "tab at column " << c.column;
    }
}

TEST_F(PageOutputTest, SpacesArePrintedPastTheRightMarginAndTheNextWordWraps) {
    const std::string full(70, 'x');  // exactly up to the right margin
    Print(full + "   next");
    // Each blank is recorded as its own piece, so three are expected on the first line, at 7.5,
    // 7.6 and 7.7 inches. They do not cause a wrap; the word after them does.
    std::vector<double> spaces;
    for (const auto& piece : device.printed)
        if (piece.text == " " && piece.y == 0.5) spaces.push_back(piece.x);
    ASSERT_EQ(spaces.size(), 3u);
    EXPECT_NEAR(spaces[0], 7.5, 1e-9);
    EXPECT_NEAR(spaces[2], 7.7, 1e-9);
    const testing::PrintedText& next = device.printed.back();
    EXPECT_EQ(next.text, "next");
    EXPECT_DOUBLE_EQ(next.x, 0.5);
    EXPECT_NEAR(next.y, 0.5 + kLine, 1e-9);
}

TEST_F(PageOutputTest, TitleIsCentredAndNeverAbovePrintableArea) {
    // Page 1 starts in twips and the printer's own 12-point font, where the title's offset
    // would lie above the paper; later pages use inches and the print font. A font taller
    // than half an inch would put it above the paper again.
    for (int size : {16, 40}) {
        RecordingPrinterDevice fresh;
        PrinterCls page(fresh, dialogs, [] { return std::string("Tarnwick / Test"); });
        const PrintFont font{"Arial", size, false, false};
        page.PrintText("", font, true, false, false, false);
        // 200 line feeds overflow the first page at either size, which brings out a title printed
        // with the print font.
        page.PrintText(std::string(200, '\n'), font, false, false, false, false);
        ASSERT_GE(fresh.page, 2) << size;
        std::vector<testing::PrintedText> titles;
        for (const auto& piece : fresh.printed)
            if (piece.text == "Tarnwick / Test") titles.push_back(piece);
        ASSERT_GE(titles.size(), 2u);
        EXPECT_DOUBLE_EQ(titles[0].y, 0) << "first page";
        EXPECT_NEAR(titles[0].x, (8 - 15 * 12 * 9 / 1440.0) / 2, 1e-9);
        const double height = size * 20 / 1440.0;
        // At 16 points the title is 0.2222 inches high, so its top is (0.5 - 0.2222) / 7 = 0.0397.
        // At 40 points the height is 0.5556, the same sum turns negative and the top is held at 0.
        const double expected = size == 16 ? (0.5 - height) / 7 : 0;
        EXPECT_NEAR(titles[1].y, expected, 1e-9) << size;
        EXPECT_NEAR(titles[1].x, (8 - 15 * size * 9 / 1440.0) / 2, 1e-9);
        EXPECT_GE(titles[1].y, 0);
    }
}

TEST_F(PageOutputTest, LaterPageStartsDirectlyBelowItsTitle) {
    // On a single page 41 line feeds would put the word at 0.5 + 41 * 0.2222 = 9.611 inches. It
    // goes to page 2 instead, at 0.0397 + 0.2222 = 0.2619, not at the half inch where first-page
    // text starts.
    Print(std::string(41, '\n') + "Overflow");
    const testing::PrintedText& last = device.printed.back();
    EXPECT_EQ(last.text, "Overflow");
    EXPECT_EQ(last.page, 2);
    const double title = (0.5 - kLine) / 7;
    EXPECT_NEAR(last.y, title + kLine, 1e-9);
    EXPECT_DOUBLE_EQ(last.x, 0.5);
}

TEST_F(PageOutputTest, PagePromptComesAfterThePageWithPaperSaverSentAsItsOwnJob) {
    const struct {
        bool turnPage;
        int answer;
        const char* pageEnd;
        bool cancelled;
    } cases[] = {
        {false, box::AnswerCancel, "page", false},  // without Paper Saver Cancel goes on
        {false, box::AnswerOk, "page", false},
        {true, box::AnswerOk, "submit", false},
        {true, box::AnswerCancel, "submit", true},
    };
    for (const auto& c : cases) {
        RecordingPrinterDevice fresh;
        ScriptedDialogs answers;
        answers.answers = {c.answer};
        PrinterCls page(fresh, answers, [] { return std::string("T"); });
        page.PrintText("", kFont, true, false, false, false);
        bool cancelled = false;
        try {
            // 45 line feeds pass the end of one page but not of a second, so exactly one page end
            // and one box are expected.
            page.PrintText(std::string(45, '\n') + "after", kFont, false, false, false, c.turnPage);
        } catch (const PrintCancelled&) {
            cancelled = true;
        }
        EXPECT_EQ(cancelled, c.cancelled);
        // Both Paper Saver rows expect "submit", as the finished page is sent whatever the answer;
        // Cancel only stops what follows.
        EXPECT_EQ(fresh.events, std::vector<std::string>{c.pageEnd});
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].text,
                  "When your page is done printing, prepare your new page and then click OK");
        EXPECT_EQ(answers.boxes[0].code, 17);
        // After a cancel the exception leaves PrintText before "after" is printed, so the last
        // recorded piece is an earlier one.
        EXPECT_EQ(fresh.printed.back().text == "after", !c.cancelled);
    }
}

TEST_F(PageOutputTest, UnderLineIsTheShortestRunOfDashesAsWideAsTheText) {
    // The size is set by hand because no PrintText call has chosen a font here, and UnderLine
    // depends on measured widths.
    device.SetFontSize(16);
    EXPECT_EQ(printer.UnderLine("abc"), "---");
    // An empty text still gets one dash, so the result is not empty.
    EXPECT_EQ(printer.UnderLine(""), "-");
}

}  // namespace
}  // namespace tarnwick
