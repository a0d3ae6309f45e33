/*
 * Checks that a message number, with an optional detail, leads to the right text, code and answer.
 * ShowCatalogMessage is given scripted dialogs, which record each box instead of showing it and
 * supply the answers a user would give. One test compares full texts and codes, one applies
 * general rules to numbers 1 to 27 through CatalogueMessage, and one follows answers back to the
 * caller. A new message therefore needs a table row and a wider range in the loop.
 */
#include "catalogue.h"

#include <gtest/gtest.h>

#include "test_doubles.h"

namespace tarnwick {
namespace {

// The number and detail go in; the text and code are what the recorded box must hold.
struct Case {
    int number;
    std::string detail;
    std::string text;
    int code;
};

// Texts are compared character for character, line breaks included, so rewording a message means
// changing its row here. Numbers outside 1 to 27 still show one box, with empty text and code 0.
TEST(Catalogue, ShowsEachTextWithItsCodeTitledTarnwick) {
    const Case cases[] = {
        {1, "", "Pressel.exe does not exists in home directory", 48},
        {3, "", "Start date is incorrect", 64},
        {4, "", "End date is incorrect", 64},
        {5, "", "Start time is incorrect", 64},
        {6, "", "End time is incorrect", 64},
        {7, "", "Message successfully added to record", 64},
        {8, "3", "Do you want to save the changes to message 3?", 36},
        {9, "12", "Are you sure you want to delete message 12?", 36},
        {11, "", "Wardell.exe does not exist in home directory", 16},
        {12, "FOO", "No more instances 'FOO' found", 64},
        {13, "", "Lorvane.hlp does not exists in home directory", 16},
        {14, "", "You must enter a name to print personalized messages", 64},
        {15, "BOB", "The name, BOB, does not exist in the message database", 64},
        {16, "", "When your page is done printing, prepare your new page and then click OK", 17},
        {17, "", "Are you sure you want to quit?", 36},
        {18, "", "Scribbet.exe does not exist in home directory", 16},
        {19, "", "Tarnwick is already running", 64},
        {20, "", "This program is not compatible with Windows NT 3.5 and earlier", 48},
        {21, "", "This program can only run under Windows 95 or NT", 48},
        {22, "", "There is currently no taskbar available", 48},
        {23, "BOB", "There are no active or inactive messages for BOB", 64},
        {24, "/x/a.wav",
         "The custom sound /x/a.wav does not exist.\nThe Windows default sound will be played.",
         64},
        {25, "",
         "Required files missing!\nProcedure will be aborted.\n"
         "Reinstalling Tarnwick may fix this problem.",
         16},
        {26, "",
         "Changing the values in this calendar may update your system clock.\n"
         "If you do not wish to change your system clock, then\n"
         "click the \"Cancel\" button when finished with the calendar.\n\n"
         "Would you like to show this message in the future?",
         68},
        {27, "", "You may need to restart Tarnwick\n for the changes to take effect.", 64},
        // The detail belongs only to the messages that have a place for it.
        {2, "ignored", "Must have something to say in your message", 64},
        {10, "ignored", "There are no messages to print.", 64},
        // Outside the table: the empty box with OK alone.
        {0, "x", "", 0},
        {28, "x", "", 0},
        {-1, "", "", 0},
    };
    for (const Case& c : cases) {
        testing::ScriptedDialogs dialogs;
        ShowCatalogMessage(dialogs, c.number, c.detail);
        // Stops the test here if no box was recorded, because the checks below index the first
        // one. Fresh dialogs for each case keep that first box the current one.
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, c.text) << c.number;
        EXPECT_EQ(dialogs.boxes[0].code, c.code) << c.number;
        EXPECT_EQ(dialogs.boxes[0].title, "Tarnwick");
    }
}

TEST(Catalogue, EveryNumberHasAPlainTextAndAKnownCode) {
    for (int number = 1; number <= 27; ++number) {
        // The marker is a string that no message contains by itself, so finding it in the text
        // proves the detail was inserted.
        const CatalogueEntry entry = CatalogueMessage(number, "<detail>");
        EXPECT_FALSE(entry.text.empty()) << number;
        // Doubled or trailing spaces would show where pieces of a text were joined badly.
        EXPECT_EQ(entry.text.find("  "), std::string::npos) << number;
        EXPECT_NE(entry.text.back(), ' ') << number;
        EXPECT_TRUE(entry.code == 16 || entry.code == 17 || entry.code == 36 || entry.code == 48 ||
                    entry.code == 64 || entry.code == 68)
            << number;
        const bool hasDetail = entry.text.find("<detail>") != std::string::npos;
        const bool wantsDetail = number == 8 || number == 9 || number == 12 || number == 15 ||
                                 number == 23 || number == 24;
        // Works in both directions: a message that should name its detail must not lose it, and
        // the others must ignore it.
        EXPECT_EQ(hasDetail, wantsDetail) << number;
    }
}

TEST(Catalogue, ReturnsTheAnswerAndTakesNumbersAsDetail) {
    testing::ScriptedDialogs dialogs;
    // Answers are handed out in the order the boxes appear: No goes to message 9 and Cancel to
    // message 16.
    dialogs.answers = {box::AnswerNo, box::AnswerCancel};
    EXPECT_EQ(ShowCatalogMessage(dialogs, 9, 4), box::AnswerNo);
    EXPECT_EQ(ShowCatalogMessage(dialogs, 16), box::AnswerCancel);
    EXPECT_EQ(dialogs.boxes[0].text, "Are you sure you want to delete message 4?");
    // Code 36 carries two choices at once, the Yes and No buttons and the question icon, and each
    // must be recoverable from it.
    EXPECT_EQ(box::ButtonsOf(dialogs.boxes[0].code), box::YesNo);
    EXPECT_EQ(box::IconOf(dialogs.boxes[0].code), box::Question);
}

}  // namespace
}  // namespace tarnwick
