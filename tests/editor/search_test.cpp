// Searching the stored messages by text, name, date and time, and what a hit selects.

#include <QTextCursor>

#include "editor_fixture.h"
#include "settings.h"

namespace tarnwick::editor::testing {
namespace {

class SearchTest : public EditorTest {
  protected:
    // Where the search left the user: the message selected, the field with the focus and
    // the characters selected in it; or the box that said no more were found.
    struct Seen {
        int line = -1;
        std::string field;
        std::string selected;
        int start = -1;
        bool operator==(const Seen&) const = default;
        friend void PrintTo(const Seen& s, std::ostream* out) {
            *out << "line " << s.line << ", " << s.field << " [" << s.selected << "] at "
                 << s.start;
        }
    };

    Seen Now() const {
        Seen seen{window->ListIndex(), "", "", -1};
        QWidget* focus = QApplication::focusWidget();
        if (!focus) return seen;
        seen.field = focus->objectName().toStdString();
        if (auto* text = qobject_cast<QPlainTextEdit*>(focus)) {
            seen.selected = text->textCursor().selectedText().toStdString();
            seen.start = text->textCursor().selectionStart();
        } else if (auto* line = qobject_cast<QLineEdit*>(focus)) {
            seen.selected = line->selectedText().toStdString();
            seen.start = line->selectionStart();
        }
        return seen;
    }

    // A new search of the kind for what the user types.
    Seen NewSearch(int kind, const std::string& typed) {
        dialogs.typed.push_back(typed);
        window->Menus().MenuSubFind[kind]->trigger();
        return Now();
    }
    Seen FindAgain() {
        window->Menus().MenuFindAgain->trigger();
        return Now();
    }

    std::string LastBox() const { return dialogs.boxes.empty() ? "" : dialogs.boxes.back().text; }
};

TEST_F(SearchTest, FindsEachTextInTurnAndWrapsAfterSayingSo) {
    Start({Message("Team MEETing"), Message("meet bob")});
    EXPECT_EQ(NewSearch(1, "meet"), (Seen{0, "body", "MEET", 5}));
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].text, "Search for what message. . .");
    EXPECT_EQ(dialogs.inputs[0].title, "Tarnwick");
    EXPECT_EQ(window->CurrentMessage, 1);
    EXPECT_EQ(window->Panels(2)->text(), " 1 of  2 Total");

    EXPECT_EQ(FindAgain(), (Seen{1, "body", "meet", 0}));
    EXPECT_TRUE(dialogs.boxes.empty());
    FindAgain();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(LastBox(), "No more instances 'MEET' found");
    EXPECT_EQ(dialogs.boxes[0].code, 64);
    EXPECT_EQ(FindAgain(), (Seen{0, "body", "MEET", 5}));
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(SearchTest, SeveralHitsInOneTextComeOneAfterAnother) {
    Start({Message("aaa")});
    EXPECT_EQ(NewSearch(1, "a"), (Seen{0, "body", "a", 0}));
    EXPECT_EQ(FindAgain(), (Seen{0, "body", "a", 1}));
    EXPECT_EQ(FindAgain(), (Seen{0, "body", "a", 2}));
    EXPECT_TRUE(dialogs.boxes.empty());
    FindAgain();
    EXPECT_EQ(LastBox(), "No more instances 'A' found");
}

// Characters are selected where the field shows them, after line breaks too.
TEST_F(SearchTest, AHitAfterALineBreakIsSelectedWhereItIs) {
    Start({Message("first line\r\nmeet here\r\nand meet again")});
    EXPECT_EQ(NewSearch(1, "meet"), (Seen{0, "body", "meet", 11}));
    EXPECT_EQ(FindAgain(), (Seen{0, "body", "meet", 25}));
}

TEST_F(SearchTest, NamesAreFoundInTheAddresseesWhateverTheirCase) {
    MessageRecord toBob = Message("lunch");
    toBob.ToWhom = "jim, Bob";
    Start({Message("for Bob, not to him"), toBob});
    EXPECT_EQ(NewSearch(2, "BOB"), (Seen{1, "towhom", "Bob", 5}));
    EXPECT_EQ(dialogs.inputs[0].text, "Search for what name. . .");
    FindAgain();
    EXPECT_EQ(LastBox(), "No more instances 'BOB' found");
}

TEST_F(SearchTest, AnEndDateIsSearchedOnlyForADateRange) {
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "single date" : "date range");
        MessageRecord december = Message("december");
        december.StartDate = "12/01/97";
        december.EndDate = "12/31/97";
        december.Checkmarks[2] = single ? 1 : 0;
        dialogs.boxes.clear();
        Start({Message("march"), december});
        EXPECT_EQ(NewSearch(3, "97"), (Seen{1, "dates(1)", "97", 6}));
        if (!single) {
            EXPECT_EQ(FindAgain(), (Seen{1, "dates(2)", "97", 6}));
        }
        EXPECT_TRUE(dialogs.boxes.empty());
        FindAgain();
        EXPECT_EQ(LastBox(), "No more instances '97' found");
        window->close();
    }
}

TEST_F(SearchTest, WildcardDatesAreFoundAsStored) {
    MessageRecord monthly = Message("monthly");
    monthly.StartDate = "**/07/**";
    Start({Message("once"), monthly});
    EXPECT_EQ(NewSearch(3, "*"), (Seen{1, "dates(1)", "*", 0}));
    EXPECT_EQ(FindAgain(), (Seen{1, "dates(1)", "*", 1}));
}

TEST_F(SearchTest, TimesAreSearchedOnlyWhereTheyAreInUse) {
    MessageRecord general = Message("general time frame");  // Specific Time Range unticked
    general.StartTime = "09:30 am";
    general.EndTime = "09:30 am";
    MessageRecord single = Message("one time");
    single.StartTime = "09:30 am";
    single.EndTime = "09:30 am";
    single.Checkmarks[5] = 1;
    single.Checkmarks[3] = 1;
    MessageRecord range = Message("a range");
    range.StartTime = "08:00 am";
    range.EndTime = "09:45 am";
    range.Checkmarks[5] = 1;
    Start({general, single, range});
    EXPECT_EQ(NewSearch(4, "09"), (Seen{1, "times(1)", "09", 0}));
    EXPECT_EQ(dialogs.inputs[0].text, "Search for what time. . .");
    EXPECT_EQ(FindAgain(), (Seen{2, "times(2)", "09", 0}));
    FindAgain();
    EXPECT_EQ(LastBox(), "No more instances '09' found");
    // Case is ignored: "am" is stored in lower case.
    EXPECT_EQ(NewSearch(4, "Am"), (Seen{1, "times(1)", "am", 6}));
}

TEST_F(SearchTest, NothingToSearchOrNothingAsked) {
    Start();
    // Find Again before any search does nothing at all.
    FindAgain();
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
    // On an empty database a search says so right after the question.
    NewSearch(1, "x");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No more instances 'X' found"}));
    window->close();

    Start({Message("one")});
    dialogs.boxes.clear();
    // A cancelled question ends the search: Find Again then does nothing either.
    NewSearch(1, "");
    FindAgain();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(window->ListIndex(), -1);
    EXPECT_EQ(window->Search().SearchText, "");
}

// The hit in another message goes through the list click, so an edited message is offered
// for saving first; saved, the hit is still shown.
TEST_F(SearchTest, AHitInAnotherMessageRunsAutoSaveFirst) {
    for (const int answer : {box::AnswerYes, box::AnswerNo}) {
        SCOPED_TRACE(answer == box::AnswerYes ? "saved" : "not saved");
        WriteDatabase(path, {Message("first"), Message("second meeting")});
        settings.values[{"Settings", "AutoSave"}] = "True";
        dialogs.boxes.clear();
        Start();
        ClickLine(0);
        TypeBody(" edited");
        dialogs.answers.push_back(answer);
        EXPECT_EQ(NewSearch(1, "meeting"), (Seen{1, "body", "meeting", 7}));
        EXPECT_EQ(BoxTexts(),
                  (std::vector<std::string>{"Do you want to save the changes to message 1?"}));
        EXPECT_EQ(window->CurrentMessage, 2);
        window->close();
        EXPECT_EQ(ReadDatabase(path)[0].Body, answer == box::AnswerYes ? "first edited" : "first");
    }
}

// The search runs over the stored messages, and the place found is the stored text's.
TEST_F(SearchTest, TheStoredTextIsSearchedNotTheEditedOne) {
    Start({Message("alpha"), Message("beta")});
    ClickLine(1);
    window->Form().body()->selectAll();
    QTest::keyClicks(window->Form().body(), "alpha too");
    EXPECT_EQ(NewSearch(1, "alpha"), (Seen{0, "body", "alpha", 0}));
    FindAgain();
    EXPECT_EQ(LastBox(), "No more instances 'ALPHA' found");
}

// The message found may be the one selected, edited since it was stored: the characters
// found are selected where the field shows them, and nowhere when it no longer holds them.
TEST_F(SearchTest, AHitInTheEditedSelectedMessageIsSelectedWhereTheFieldShowsIt) {
    Start({Message("alpha beta beta")});
    ClickLine(0);
    window->Form().body()->setFocus();
    window->Form().body()->moveCursor(QTextCursor::Start);
    QTest::keyClicks(window->Form().body(), "new ");
    EXPECT_EQ(NewSearch(1, "beta"), (Seen{0, "body", "beta", 10}));
    EXPECT_EQ(FindAgain(), (Seen{0, "body", "beta", 15}));

    window->Form().body()->selectAll();
    QTest::keyClicks(window->Form().body(), "one beta");
    EXPECT_EQ(NewSearch(1, "beta"), (Seen{0, "body", "beta", 4}));
    const Seen second = FindAgain();
    EXPECT_EQ(second.field, "body");
    EXPECT_EQ(second.selected, "");
    EXPECT_EQ(window->Form().body()->toPlainText(), "one beta");
    EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace
}  // namespace tarnwick::editor::testing
