#pragma once

#include <QList>
#include <QString>

// One topic of the help viewer. Its title doubles as the help tag that the other programs put
// on the viewer's command line, so titles are part of the suite's vocabulary.
struct HelpTopic {
    QString title;
    QString text;
};

// The break between two paragraphs of a topic's text: an empty line, written the way the
// texts have always been stored.
inline QString ParagraphBreak() {
    return QStringLiteral("\r\n\r\n");
}

// Reads topics from the text format of topics.txt: a line holding only "%%" starts a topic,
// the next non-blank line is its title, and the lines after it are its text, blank lines
// ending paragraphs. Lines before the first topic are the file's own comments.
QList<HelpTopic> ParseHelpTopics(const QString& source);

// The topics compiled into the program.
QList<HelpTopic> LoadHelpTopics();
