// Which messages a print run prints, in which sections and copies, over small databases
// held in memory. Today is Monday, December 21, 2026.

#include "print_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "message_fixtures.h"
#include "printed_lines.h"
#include "recording_printer.h"
#include "test_doubles.h"

namespace tarnwick::print {
namespace {

using testing::LinesOf;
using testing::RecordingPrinterDevice;
using testing::ScriptedDialogs;
using testing::TextsOf;

// Each run is given this date rather than the clock's, so frames such as 12/01/26 to 12/31/26 hold
// on whatever day the tests are run.
const Date kToday{2026, 12, 21};  // a Monday

// Clearing Checkmarks[2] makes the message run over a frame from start to end. While it is 1, only
// the start date counts and the end passed here would be ignored.
MessageRecord Range(const std::string& body, const std::string& start, const std::string& end,
                    const std::string& toWhom = "") {
    MessageRecord m = fixtures::Active(body, toWhom);
    m.Checkmarks[2] = 0;
    m.StartDate = start;
    m.EndDate = end;
    return m;
}

// Box 8 allows every day whatever other boxes are ticked, so it has to be cleared before the
// single weekday can restrict anything. Box 3 is Tuesday, for example, which keeps a message off
// kToday's Monday. The record is taken by value, so the caller's message stays as it was.
MessageRecord OnlyOn(MessageRecord m, int weekday) {
    m.DayOfWeek[8] = 0;
    m.DayOfWeek[weekday] = 1;
    return m;
}

// Sets only the suspension mark and leaves dates and weekdays alone, so the same message can be
// tried inside and outside its frame.
MessageRecord Suspended(MessageRecord m) {
    m.Checkmarks[4] = 1;
    return m;
}

class PrintRunTest : public ::testing::Test {
  protected:
    // Replaces the messages of the database. Messages are numbered from 1, so messages[0] becomes
    // Messages(1), and MessageCount is set on its own beside the resize. Changes a test makes
    // through db.Messages(k) have to come after this call, which would overwrite them.
    void Use(const std::vector<MessageRecord>& messages) {
        db.ResizeMessages(static_cast<int>(messages.size()));
        for (std::size_t i = 0; i < messages.size(); ++i)
            db.Messages(static_cast<int>(i) + 1) = messages[i];
        db.MessageCount = static_cast<std::int16_t>(messages.size());
    }

    // The printed lines of a run, title lines left out.
    std::vector<std::string> Run(long long copies = 1) {
        // Each call makes a new PrintRun, but the device belongs to the fixture and keeps what
        // earlier calls printed. A test that runs more than once and reads the lines has to clear
        // device.printed in between. If PrintHandler throws, nameList keeps its old value and no
        // texts are returned.
        PrintRun run(db, selection, {"Arial", 16, false, false}, kToday, "12/21/26", device,
                     dialogs);
        run.PrintHandler(copies);
        nameList = run.NameList;
        std::vector<std::string> texts;
        // rfind with position 0 matches only at the start of the line, so a message that mentions
        // the word after its number would still be kept.
        for (const auto& line : LinesOf(device))
            if (line.text.rfind("Tarnwick", 0) != 0) texts.push_back(line.text);
        return texts;
    }

    // Only the banners and the message lines, without the time texts.
    std::vector<std::string> Outline(long long copies = 1) {
        std::vector<std::string> outline;
        // Time texts are told by their indent of four spaces. Banners start with dashes and
        // messages with their number, so neither is dropped.
        for (const std::string& text : Run(copies))
            if (text.rfind("    ", 0) != 0) outline.push_back(text);
        return outline;
    }

    // Fifty general messages, printed whatever their activity: three pages at 16 points.
    void ThreePagesOfGeneralMessages() {
        Use(std::vector<MessageRecord>(50, fixtures::Active("Something to remember")));
        selection.GeneralChecked = 1;
        selection.BothChecked = 1;
    }

    // The path is never opened in these tests. Use fills the records in memory, which is all a
    // print run needs here.
    MessageDatabase db{"/nonexistent/Tarnwick.Rec"};
    Selection selection;
    RecordingPrinterDevice device;
    ScriptedDialogs dialogs;
    std::vector<std::string> nameList;
};

const std::string kGeneralBanner = "-------------------- General Messages --------------------";
// Builds the same frame of dashes as kGeneralBanner around an addressee. The name is used as
// given, so tests pass it in capitals, the way the sections print it.
std::string Banner(const std::string& name) {
    return "-------------------- " + name + " --------------------";
}

// The inactive message is left out and takes no number: the laptop message is third in the
// database but printed as 2. With no addressee in any message, the list of names stays empty.
TEST_F(PrintRunTest, AllActiveWithOnlyGeneralMessagesPrintsOneGeneralSection) {
    Use({fixtures::Active("Water the plants"), fixtures::Inactive("Not due yet"),
         fixtures::Active("Back up the laptop")});
    selection.AllChecked = 1;
    selection.ActiveChecked = 1;
    EXPECT_EQ(Outline(), (std::vector<std::string>{kGeneralBanner, "1.) Water the plants",
                                                   "2.) Back up the laptop"}));
    EXPECT_TRUE(nameList.empty());
}

// Active and inactive are not each other's complement. Message 3 lies in its frame but on the
// wrong weekday, and message 8 has no valid date, so both are printed only when both kinds are
// asked for. Suspension makes a message inactive even inside its frame, and message 9 shows that
// it does so even when the date cannot be resolved.
TEST_F(PrintRunTest, ActivityFilterByFrameWeekdayAndSuspension) {
    Use({
        fixtures::Active("every day"),                                                 // 1
        fixtures::Inactive("in 2090"),                                                 // 2
        OnlyOn(Range("frame holds today, Tuesdays only", "12/01/26", "12/31/26"), 3),  // 3
        Range("frame holds today", "12/**/**", "12/31/**"),                            // 4
        Suspended(fixtures::Active("suspended in its frame")),                         // 5
        Suspended(fixtures::Inactive("suspended outside")),                            // 6
        Range("ended last month", "11/01/26", "11/30/26"),                             // 7
        fixtures::Active("no such month"),                                             // 8
        Suspended(fixtures::Active("suspended, no such day")),                         // 9
    });
    // Neither date exists, as there is no month 13 and no February 30. They are written straight
    // into the stored records, so the rest of each message is still that of the fixture.
    db.Messages(8).StartDate = "13/**/**";
    db.Messages(9).StartDate = "02/30/26";
    const struct {
        int both, active, inactive;
        std::vector<std::string> bodies;
    } cases[] = {
        {1,
         0,
         0,
         {"every day", "in 2090", "frame holds today, Tuesdays only", "frame holds today",
          "suspended in its frame", "suspended outside", "ended last month", "no such month",
          "suspended, no such day"}},
        {0, 1, 0, {"every day", "frame holds today"}},
        {0,
         0,
         1,
         {"in 2090", "suspended in its frame", "suspended outside", "ended last month",
          "suspended, no such day"}},
    };
    for (const auto& c : cases) {
        // Both the choice and the printed pieces outlive a pass of the loop. Without these resets
        // a flag of the last case would stay set, and Outline would return the last case's
        // messages again.
        selection = {};
        selection.GeneralChecked = 1;
        selection.BothChecked = c.both;
        selection.ActiveChecked = c.active;
        selection.InactiveChecked = c.inactive;
        device.printed.clear();
        std::vector<std::string> bodies;
        // Takes the number off at the first ".) ": in "2.) in 2090" it is found at 1, and 1 + 3 =
        // 4 is where the body begins. The numbers differ from case to case, so only the bodies are
        // compared.
        for (const std::string& text : Outline())
            if (text != kGeneralBanner) bodies.push_back(text.substr(text.find(".) ") + 3));
        EXPECT_EQ(bodies, c.bodies) << "both " << c.both << " active " << c.active;
    }
}

// Sections follow the order in which names first turn up: BOB, ANN and EVE from the second
// message, then JOANNA and ANNA from the fourth. "bob" in the third message adds no second BOB. A
// message is printed once under each of its addressees, and the numbers run on across sections, so
// Team lunch appears as 2, 5 and 7.
TEST_F(PrintRunTest, EveryAddresseeGetsASectionInListOrder) {
    Use({fixtures::Active("General one"), fixtures::Active("Team lunch", "Bob, Ann, Eve"),
         fixtures::Active("Dentist", "bob"), fixtures::Active("Both of them", "Joanna, Anna"),
         fixtures::Active("Bob and Ann", "Bob, Ann")});
    selection.AllChecked = 1;
    selection.BothChecked = 1;
    EXPECT_EQ(Outline(), (std::vector<std::string>{
                             kGeneralBanner, "1.) General one",                   //
                             Banner("BOB"), "2.) Team lunch", "3.) Dentist",      //
                             "4.) Bob and Ann",                                   //
                             Banner("ANN"), "5.) Team lunch", "6.) Bob and Ann",  //
                             Banner("EVE"), "7.) Team lunch",                     //
                             Banner("JOANNA"), "8.) Both of them",                //
                             // ANNA's first occurrence lies inside JOANNA: no section.
                         }));
    // The list holds every name found, ANNA included, so it can be longer than the number of
    // sections printed.
    EXPECT_EQ(nameList, (std::vector<std::string>{"BOB", "ANN", "EVE", "JOANNA", "ANNA"}));
}

// Only the typed name gets a section. Team lunch is also addressed to Bob and Eve, but neither
// gets a banner, and Joe's message is left out altogether. General messages come first because
// GeneralChecked is set as well.
TEST_F(PrintRunTest, PersonalizedPrintsTheTypedNameInCapitals) {
    Use({fixtures::Active("General one"), fixtures::Active("Team lunch", "Bob, Ann, Eve"),
         fixtures::Active("Not hers", "Joe")});
    selection.GeneralChecked = 1;
    selection.PersonalChecked = 1;
    selection.Named = "ann";
    selection.ActiveChecked = 1;
    EXPECT_EQ(Outline(), (std::vector<std::string>{kGeneralBanner, "1.) General one", Banner("ANN"),
                                                   "2.) Team lunch"}));
    // Case does not matter, but the whole name does: "ev" is found at the start of "Eve" and
    // refused because the name goes on.
    EXPECT_TRUE(AddressedTo(db, "eve"));
    EXPECT_FALSE(AddressedTo(db, "ev"));
}

TEST_F(PrintRunTest, MessageShowsItsNumberTextAndTimeAndAnEmptyBodyOnlyItsNumber) {
    MessageRecord empty = fixtures::Active("");
    // Together these three settings turn the fixture's "At 09:30 AM" into "Before the morning", so
    // the two messages show different time texts. The body stays empty, yet the number is still
    // printed and the time still follows it.
    empty.Checkmarks[5] = 0;
    empty.TimeOfDay[1] = -1;
    empty.TimeOfDay[5] = -1;
    Use({fixtures::Active("Water the plants"), empty});
    selection.GeneralChecked = 1;
    selection.BothChecked = 1;
    EXPECT_EQ(Run(),
              (std::vector<std::string>{kGeneralBanner, "1.) Water the plants", "    At 09:30 AM",
                                        "2.) ", "    Before the morning"}));
}

TEST_F(PrintRunTest, BannerIsCentredAfterAnEmptyLine) {
    Use({fixtures::Active("Hello", "Bob")});
    selection.AllChecked = 1;
    selection.BothChecked = 1;
    Run();
    const auto lines = LinesOf(device);
    // There is no general section, since the only message is addressed to Bob. LinesOf leaves out
    // lines without visible text, so the empty line above the banner is not among the four, and
    // the asserted size makes the indexing below valid.
    ASSERT_EQ(lines.size(), 4u);  // title, banner, message, time
    // Height of a line in inches at 16 points: 16 * 20 / 1440 = 0.222. The banner is thus expected
    // at 0.722 and the message at 0.944. The width used below is 0.1 inch a character, from 16 * 9
    // / 1440, and half of what is left of the 8 inches lies before the banner.
    const double line = 16 * 20 / 1440.0;
    EXPECT_EQ(lines[1].text, Banner("BOB"));
    EXPECT_NEAR(lines[1].x, (8 - static_cast<double>(Banner("BOB").size()) * 0.1) / 2, 1e-9);
    EXPECT_NEAR(lines[1].y, 0.5 + line, 1e-9);  // the line at 0.5 in stays empty
    EXPECT_DOUBLE_EQ(lines[2].x, 0.5);
    EXPECT_NEAR(lines[2].y, 0.5 + 2 * line, 1e-9);
}

TEST_F(PrintRunTest, NothingRunsOffThePaperWhereverASectionEnds) {
    // The general section ends at every height of the page in turn, so the banner of the
    // next section and its first message meet the bottom edge somewhere. A large print
    // font makes each line taller than the bottom margin and the title and banners wider
    // than the paper.
    selection.AllChecked = 1;
    selection.BothChecked = 1;
    for (int size : {16, 40}) {
        // A message takes two lines, its text and its time. At 16 points 45 messages need 90 lines
        // of 0.222 inch, and at 40 points 20 messages need 40 lines of 0.556 inch, so both loops
        // carry the end of the section past a whole page.
        for (int general = 1; general <= (size == 16 ? 45 : 20); ++general) {
            std::vector<MessageRecord> messages(general, fixtures::Active("Note"));
            messages.push_back(fixtures::Active("For Bob", "Bob"));
            Use(messages);
            // A recorder of its own for each pass keeps the limits and the search below to this
            // run. The fixture's device would still hold the pieces of all the earlier ones.
            RecordingPrinterDevice paper;
            PrintRun run(db, selection, {"Arial", size, false, false}, kToday,
                         "12/21/26 and a long tail", paper, dialogs);
            run.PrintHandler(1);
            for (const auto& piece : paper.printed) {
                // Pieces of spaces leave nothing on the paper, so they may reach past an edge.
                if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
                // Uses the font of the piece rather than that of the run, as the two may differ.
                // At 40 points a character is 40 * 9 / 1440 = 0.25 inch wide, so 32 characters
                // fill the 8 inches and longer lines have to be broken up or set smaller.
                const double width =
                    RecordingPrinterDevice::CharactersOf(piece.text) * piece.font.size * 9 / 1440;
                const double height = piece.font.size * 20 / 1440;
                const std::string where = "[" + piece.text + "] size " + std::to_string(size) +
                                          ", " + std::to_string(general) + " general";
                EXPECT_GE(piece.x, -1e-9) << where;
                EXPECT_LE(piece.x + width, 8 + 1e-9) << where;
                EXPECT_LE(piece.y + height, 10 + 1e-9) << where;
            }
            const auto texts = TextsOf(LinesOf(paper));
            // Without this check a run that dropped the last message would pass all the limits
            // above. The message has to be there as one line, numbered after the general ones.
            EXPECT_NE(
                std::find(texts.begin(), texts.end(), std::to_string(general + 1) + ".) For Bob"),
                texts.end())
                << size << ", " << general;
        }
    }
}

// The message number is not set back between copies: the second copy of five messages runs from 6
// to 10. Each copy fits on one page, so the only events are the two document ends.
TEST_F(PrintRunTest, CopiesAreDocumentsOfTheirOwnNumberedOn) {
    std::vector<MessageRecord> five;
    for (int i = 1; i <= 5; ++i) five.push_back(fixtures::Active("Message " + std::to_string(i)));
    Use(five);
    selection.GeneralChecked = 1;
    selection.BothChecked = 1;
    Run(2);
    std::vector<std::pair<int, std::string>> numbered;
    for (const auto& line : LinesOf(device))
        if (line.text.find(".) ") != std::string::npos)
            numbered.push_back({line.document, line.text.substr(0, line.text.find(".) "))});
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "1"}, {1, "2"}, {1, "3"}, {1, "4"}, {1, "5"},
        {2, "6"}, {2, "7"}, {2, "8"}, {2, "9"}, {2, "10"}};
    EXPECT_EQ(numbered, expected);
    EXPECT_EQ(device.events, (std::vector<std::string>{"enddoc", "enddoc"}));
}

// Three pages need two prompts, one for each page after the first. Without the paper saver the
// answer does not matter: after two cancels message 50 is still printed, on page 3 of a single
// document.
TEST_F(PrintRunTest, ThreePagesWithoutPaperSaverPromptTwiceAndCancelGoesOn) {
    std::vector<MessageRecord> many(50, fixtures::Active("Something to remember"));
    Use(many);
    selection.GeneralChecked = 1;
    selection.BothChecked = 1;
    dialogs.answers = {box::AnswerCancel, box::AnswerCancel};
    const auto texts = Outline();
    EXPECT_EQ(texts.back(), "50.) Something to remember");
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(device.events, (std::vector<std::string>{"page", "page", "enddoc"}));
    EXPECT_EQ(device.printed.back().page, 3);
}

// With the paper saver each page goes out as a job before the prompt for the next. The first
// answer lets page two through and the second throws PrintCancelled, which also ends the second
// copy asked for here. No "enddoc" follows, as nothing was begun after the second page was sent.
TEST_F(PrintRunTest, CancelAtThePromptWithPaperSaverEndsTheRun) {
    std::vector<MessageRecord> many(50, fixtures::Active("Something to remember"));
    Use(many);
    selection.GeneralChecked = 1;
    selection.BothChecked = 1;
    selection.PaperSaver = true;
    dialogs.answers = {box::AnswerOk, box::AnswerCancel};
    EXPECT_THROW(Run(2), PrintCancelled);
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    // Two pages sent as jobs of their own, the run ended before a third was started.
    EXPECT_EQ(device.events, (std::vector<std::string>{"submit", "submit"}));
    EXPECT_EQ(device.printed.back().document, 2);
}

TEST_F(PrintRunTest, PagesToFilesAreNotPromptedForWithOrWithoutPaperSaver) {
    ThreePagesOfGeneralMessages();
    for (bool paperSaver : {false, true}) {
        selection.PaperSaver = paperSaver;
        RecordingPrinterDevice paper;
        PrintRun run(db, selection, {"Arial", 16, false, false}, kToday, "12/21/26", paper,
                     dialogs);
        // Prompts have to be turned off before PrintHandler, which would otherwise ask between the
        // pages.
        run.SetPagePrompts(false);
        run.PrintHandler(1);
        EXPECT_TRUE(dialogs.boxes.empty()) << paperSaver;
        const auto lines = LinesOf(paper);
        // The very last line is the time text of message 50, so its message line is the one before
        // it.
        EXPECT_EQ(lines[lines.size() - 2].text, "50.) Something to remember") << paperSaver;
        // One sum covers both ways of counting: without the paper saver the run ends on page 3 of
        // document 1, with it on page 1 of document 3, and both give 3.
        EXPECT_EQ(lines.back().page + lines.back().document - 1, 3) << paperSaver;
        const std::string eject = paperSaver ? "submit" : "page";
        EXPECT_EQ(paper.events, (std::vector<std::string>{eject, eject, "enddoc"}));
    }
}

// PagesOfACopy goes through a whole copy without the device, the dialogs or the message number
// showing any trace of it, so it can be called on the same run just before printing.
TEST_F(PrintRunTest, CountingTheLeavesOfACopyPrintsNothingAndChangesNothing) {
    ThreePagesOfGeneralMessages();
    selection.PaperSaver = true;
    PrintRun counted(db, selection, {"Arial", 16, false, false}, kToday, "12/21/26", device,
                     dialogs);
    EXPECT_EQ(counted.PagesOfACopy(), 3);
    EXPECT_TRUE(device.printed.empty());
    EXPECT_TRUE(device.events.empty());
    EXPECT_TRUE(dialogs.boxes.empty()) << "no page prompt while counting";
    EXPECT_EQ(counted.MessageNumber, 0);
    // Three pages bring two prompts. With the paper saver on, a cancel at either would throw and
    // end the comparison, so both are answered with OK, and only after the count has been shown to
    // ask nothing.
    dialogs.answers = {box::AnswerOk, box::AnswerOk};
    counted.PrintHandler(1);

    // The copy printed after counting is the copy printed without: the first title still in
    // the device's first unit and font.
    RecordingPrinterDevice fresh;
    ScriptedDialogs freshDialogs;
    PrintRun plain(db, selection, {"Arial", 16, false, false}, kToday, "12/21/26", fresh,
                   freshDialogs);
    plain.PrintHandler(1);
    // Asserted rather than expected, since the loop indexes both lists by the length of one.
    // Positions are compared exactly, as both runs should do the same arithmetic.
    ASSERT_EQ(device.printed.size(), fresh.printed.size());
    for (std::size_t i = 0; i < fresh.printed.size(); ++i) {
        EXPECT_EQ(device.printed[i].text, fresh.printed[i].text) << i;
        EXPECT_EQ(device.printed[i].x, fresh.printed[i].x) << i;
        EXPECT_EQ(device.printed[i].y, fresh.printed[i].y) << i;
        EXPECT_EQ(device.printed[i].font.size, fresh.printed[i].font.size) << i;
        EXPECT_EQ(device.printed[i].font.name, fresh.printed[i].font.name) << i;
    }
    EXPECT_EQ(device.events, fresh.events);
    EXPECT_EQ(fresh.events.size(), 3u);  // two pages submitted on their own, the third ended
}

// The third EndDoc fails, so two of the five copies are out. The copy that failed is not counted,
// and the exception reaches the caller, who can still read CopiesSent from the run.
TEST_F(PrintRunTest, CopiesSentCountsTheDocumentsOutBeforeAFailure) {
    Use({fixtures::Active("Hello")});
    selection.GeneralChecked = 1;
    selection.BothChecked = 1;
    device.failOnEndDoc = true;
    device.endDocsBeforeFailure = 2;
    PrintRun run(db, selection, {"Arial", 16, false, false}, kToday, "12/21/26", device, dialogs);
    EXPECT_THROW(run.PrintHandler(5), PrinterFailure);
    EXPECT_EQ(run.CopiesSent, 2);
}

// Reading stops at the first character that cannot belong to the number, so "1,000" gives 1 and "3
// copies" gives 3, while an exponent is read. Halves go to the even neighbour: 2.5 to 2, 3.5 to 4
// and .5 to 0. Text without a leading number gives 0, and negative numbers come back as they are.
TEST(CopiesOf, LeadingNumberRoundedHalvesToEven) {
    const struct {
        const char* text;
        long long copies;
    } cases[] = {{"1", 1},     {"3 copies", 3}, {"2.5", 2},   {"3.5", 4},       {"  7", 7},
                 {"abc", 0},   {"", 0},         {"-", 0},     {"99999", 99999}, {"-99999", -99999},
                 {"1e2", 100}, {".5", 0},       {"1,000", 1}, {"+4", 4}};
    for (const auto& c : cases) EXPECT_EQ(CopiesOf(c.text), c.copies) << '"' << c.text << '"';
}

// CopiesOf can return zero or a negative number, and PrintHandler has to take it without starting
// a document. The missing "enddoc" shows that not even an empty one is sent.
TEST_F(PrintRunTest, NoCopiesPrintNothing) {
    Use({fixtures::Active("Hello")});
    selection.GeneralChecked = 1;
    selection.BothChecked = 1;
    for (long long copies : {0LL, -1LL, -99999LL}) {
        Run(copies);
        EXPECT_TRUE(device.printed.empty());
        EXPECT_TRUE(device.events.empty());
    }
}

// With no activity chosen, the title has neither the kind of message nor the " / " and " on "
// around it, so the date follows the name directly.
TEST(PageTitle, NamesTheActivityChosen) {
    const struct {
        int both, active, inactive;
        const char* title;
    } cases[] = {{1, 0, 0, "Tarnwick / Active and Inactive messages on 12/21/26"},
                 {0, 1, 0, "Tarnwick / Active messages on 12/21/26"},
                 {0, 0, 1, "Tarnwick / Inactive messages on 12/21/26"},
                 {0, 0, 0, "Tarnwick12/21/26"}};
    for (const auto& c : cases) {
        Selection s;
        s.BothChecked = c.both;
        s.ActiveChecked = c.active;
        s.InactiveChecked = c.inactive;
        EXPECT_EQ(PageTitle(s, "12/21/26"), c.title);
    }
}

// Only exact halves go to the even side: 10.5 falls to 10 and 11.5 rises to 12, while 9.75 simply
// goes to the nearest, 10.
TEST(WholePoints, RoundsHalvesToEven) {
    EXPECT_EQ(WholePoints(10.5), 10);
    EXPECT_EQ(WholePoints(9.75), 10);
    EXPECT_EQ(WholePoints(11.5), 12);
    EXPECT_EQ(WholePoints(16), 16);
}

}  // namespace
}  // namespace tarnwick::print
