/*
 * Checks the help topics on two levels: how ParseHelpTopics turns small sources written here into
 * titles and texts, and what LoadHelpTopics returns for the real data. The data tests each load
 * the topics anew and share no state. They check number, uniqueness and shape first, then that
 * titles can be told apart while typing, and last the wording, either whole or by the opening of
 * each paragraph. Wording tests look topics up by exact title, so renaming a topic breaks them
 * too.
 */
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "help_texts.h"

namespace {

// The result points into the caller's list, so that list must outlive it and stay unchanged; the
// tests keep it in a const local. The match is case-sensitive, and a missing title gives nullptr,
// which callers assert on before they read the text.
const HelpTopic* FindTopic(const QList<HelpTopic>& topics, const QString& title) {
    for (const HelpTopic& topic : topics)
        if (topic.title == title) return &topic;
    return nullptr;
}

// split keeps empty parts, so a text that begins or ends with a break yields an empty paragraph,
// and an empty text yields one empty paragraph instead of none. The data test relies on this to
// notice both.
QStringList Paragraphs(const QString& text) {
    return text.split(ParagraphBreak());
}

struct ParseCase {
    const char* what;
    const char* source;
    // Title and text of each topic, in the order in which the source holds them.
    std::vector<std::pair<QString, QString>> expected;
};

TEST(HelpTopicFormat, ReadsTitlesAndParagraphs) {
    const ParseCase cases[] = {
        {"paragraphs are joined by an empty line",
         "%%\nTitle\nOne.\n\nTwo.\n",
         {{"Title", "One.\r\n\r\nTwo."}}},
        {"comments above the first topic are skipped, trailing blank lines leave no break",
         "# a note\n\n%%\nA\nText.\n\n\n",
         {{"A", "Text."}}},
        {"a run of blank lines is one break, wrapped lines are one paragraph",
         "%%\nA\nfirst half\nsecond half\n\n\n\nNext.",
         {{"A", "first half second half\r\n\r\nNext."}}},
        {"carriage returns of the file do not reach the text",
         "%%\r\nA\r\nOne.\r\n\r\nTwo.\r\n%%\r\nB\r\nThree.\r\n",
         {{"A", "One.\r\n\r\nTwo."}, {"B", "Three."}}},
        {"blank lines between marker and title are skipped", "%%\n\nA\n\nText.", {{"A", "Text."}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<HelpTopic> topics = ParseHelpTopics(QString::fromUtf8(c.source));
        // An ASSERT, because the loop below indexes expected by the position in topics; with more
        // topics than expected it would read past the end.
        ASSERT_EQ(topics.size(), qsizetype(c.expected.size()));
        for (qsizetype i = 0; i < topics.size(); ++i) {
            EXPECT_EQ(topics[i].title, c.expected[i].first);
            EXPECT_EQ(topics[i].text, c.expected[i].second);
        }
    }
}

TEST(HelpTopicData, FiftyThreeTopicsWithUniqueTitlesAndCleanParagraphs) {
    const QList<HelpTopic> topics = LoadHelpTopics();
    ASSERT_EQ(topics.size(), 53);
    QSet<QString> titles;
    for (const HelpTopic& topic : topics) {
        SCOPED_TRACE(topic.title.toStdString());
        EXPECT_FALSE(topic.title.trimmed().isEmpty());
        // The set drops repeats, so a single duplicated title leaves 52 entries and fails the
        // final size check.
        titles.insert(topic.title);
        const QStringList paragraphs = Paragraphs(topic.text);
        EXPECT_LE(paragraphs.size(), 3);
        for (const QString& paragraph : paragraphs) {
            // An empty paragraph would mean a text that starts or ends with a line break.
            EXPECT_FALSE(paragraph.trimmed().isEmpty());
            // Line wraps of the source must have become spaces by now, so a paragraph still
            // holding a carriage return or line feed was not joined properly.
            EXPECT_FALSE(paragraph.contains(QLatin1Char('\r')) ||
                         paragraph.contains(QLatin1Char('\n')));
        }
    }
    EXPECT_EQ(titles.size(), 53);
}

// Typing a whole title must land on that title, so no title sorting before it may begin
// with it.
TEST(HelpTopicData, TypingAWholeTitleFindsThatTitleFirst) {
    QStringList sorted;
    for (const HelpTopic& topic : LoadHelpTopics()) sorted << topic.title;
    // Ignores case, as the prefix check below does. In this order a title comes before any longer
    // one that begins with it, as "Cancel" does before "Cancel, Button".
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Compares each title with all those sorted before it. Since a shorter title sorts ahead of
    // its extensions, what fails here is a pair equal apart from case, which the case-sensitive
    // set in the test above lets through.
    for (qsizetype later = 0; later < sorted.size(); ++later)
        for (qsizetype earlier = 0; earlier < later; ++earlier)
            EXPECT_FALSE(sorted[earlier].startsWith(sorted[later], Qt::CaseInsensitive))
                << sorted[earlier].toStdString() << " begins with " << sorted[later].toStdString();
}

// The wording users have always read, slips included.
TEST(HelpTopicData, QuotedTextsStandAsWritten) {
    // Compared character for character, paragraph breaks included, so correcting a spelling in the
    // data fails this test.
    const std::pair<QString, QString> cases[] = {
        {"Change, Button",
         "The 'Change' button will take the data in the Editor's fields, verify if they are "
         "correct, and then save them to the message that is currently selected in the message "
         "database.\r\n\r\nNOTE: this feature is not available if there is no message selected "
         "in the message database.\r\n\r\nIMPORTANT: if you change the contents of a message, "
         "remember to save the changes or turn the Auto-Save feature on."},
        {"Message Database",
         "The message database is a list of all the currently save messages. You can find the "
         "message database in the Editor."},
        {"Inactive Messages",
         "Inactive messages are just the opposite of active messages. Inactive messages are the "
         "messages that dont appear on the current date."},
        {"All Messages, Checkbox",
         "Set the 'All Messages' option to print all message with or without a personal "
         "address."},
        {"Cancel, Button - Message Options Menu", "Cancels the 'Message Options' Menu."},
        {"Whom To Be Reminded, Field",
         "The 'Whom To Be Reminded' field personalizes the message to a single person or "
         "multiple persons. See Personal Address for more information."},
    };
    const QList<HelpTopic> topics = LoadHelpTopics();
    for (const auto& [title, text] : cases) {
        SCOPED_TRACE(title.toStdString());
        const HelpTopic* topic = FindTopic(topics, title);
        ASSERT_NE(topic, nullptr);
        EXPECT_EQ(topic->text, text);
    }
}

// The longest texts are known by how each paragraph opens; the rest is ours, and must be
// there: a paragraph that stops after its opening sentence is unfinished.
TEST(HelpTopicData, LongTextsOpenAsQuotedAndGoOn) {
    struct Case {
        QString title;
        // The number of openings is also the exact number of paragraphs the topic must have.
        QStringList openings;   // one per paragraph
        // When set, the final paragraph must equal this in full, and its entry in openings can be
        // as short as "NOTE:".
        QString lastParagraph;  // empty when ours too
    };
    const Case cases[] = {
        {"Auto-Clock, Menu",
         {"The Auto-Clock is a feature in Tarnwick that counts down from a selected number of "
          "hours."},
         {}},
        {"Day Of Week, Checkbox",
         {"The 'Day Of Week' checkbox restricts a messge to what days it may appear on."},
         {}},
        {"Delete On Expire, Checkbox",
         {"When a message is set to delete on expire, the message will be deleted from the "
          "message database when its date frame has past."},
         {}},
        {"Paper Saver, Checkbox",
         {"When 'Paper Saver' is checked, Tarnwick will prompt you to prepare a new printer "
          "page after the current page has finished printing."},
         {}},
        {"Personal Address",
         {"A personal address is a users name that was added to the 'Whom To Be Reminded' "
          "field in a message.",
          "Tarnwick, 3.5 and higher now, supports multiple addressing."},
         {}},
        {"Single Date Frame, Checkbox",
         {"The 'Single Date Frame' toggles from a single date frame to a date range."},
         {}},
        {"Sound Options",
         {"Under the 'Sound Options' list, there are 3 option buttons.", "NOTE:"},
         "NOTE: the Windows default beep varies depending on what 'Icon Option' you have "
         "selected."},
        {"Suspend For 1 Revolution, Checkbox",
         {"If the 'Suspend For 1 Revolution' option is set while a message is in its active "
          "state, the message will be turned off temorarily.",
          "NOTE:"},
         "NOTE: this option is only 100% accurate when your Tarnwick messages are checked "
         "every day."},
        {"Time Of Day, Checkbox",
         {"The 'Time Of Day' checkboxes are a way of letting the user now what general time "
          "of the day the message is supposed to take place.",
          "NOTE:"},
         "NOTE: this feature does not control what time of the day the message will appear. "
         "It is only an informative notice to the user of when they should be aware of the "
         "message."},
    };
    const QList<HelpTopic> topics = LoadHelpTopics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const HelpTopic* topic = FindTopic(topics, c.title);
        ASSERT_NE(topic, nullptr);
        const QStringList paragraphs = Paragraphs(topic->text);
        // Keeps openings[i] within range below, and catches a paragraph added to or dropped from
        // the data.
        ASSERT_EQ(paragraphs.size(), c.openings.size());
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            EXPECT_TRUE(paragraphs[i].startsWith(c.openings[i])) << paragraphs[i].toStdString();
            // Only the final paragraph can be quoted whole. In "Sound Options" paragraph 0 is
            // checked by its opening and length, and paragraph 1 against lastParagraph.
            const bool quotedWhole = i == paragraphs.size() - 1 && !c.lastParagraph.isEmpty();
            // A paragraph not quoted whole must run more than 40 characters past its opening. The
            // second opening of "Personal Address" has 59 characters, so that paragraph needs at
            // least 100.
            if (quotedWhole)
                EXPECT_EQ(paragraphs[i], c.lastParagraph);
            else
                EXPECT_GT(paragraphs[i].size(), c.openings[i].size() + 40);
        }
    }
}

}  // namespace
