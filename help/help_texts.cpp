#include "help_texts.h"

#include <QFile>
#include <QStringList>

namespace {

bool IsBlank(const QString& line) {
    return line.trimmed().isEmpty();
}

// Blank lines only separate: none at the start, none at the end, and a run of them is one
// break, so a stray empty line in the data never shows as a second gap.
QString JoinParagraphs(const QStringList& lines) {
    QStringList paragraphs;
    QStringList current;
    auto close = [&] {
        if (!current.isEmpty()) paragraphs << current.join(QLatin1Char(' '));
        current.clear();
    };
    for (const QString& line : lines) {
        if (IsBlank(line))
            close();
        else
            current << line;
    }
    close();
    return paragraphs.join(ParagraphBreak());
}

}  // namespace

QList<HelpTopic> ParseHelpTopics(const QString& source) {
    QStringList lines = source.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);

    QList<HelpTopic> topics;
    QStringList body;
    bool inTopic = false;
    bool haveTitle = false;
    auto finish = [&] {
        if (inTopic) topics.back().text = JoinParagraphs(body);
        body.clear();
    };
    for (const QString& line : lines) {
        if (line == QLatin1String("%%")) {
            finish();
            topics.append(HelpTopic{});
            inTopic = true;
            haveTitle = false;
        } else if (!inTopic) {
            continue;
        } else if (!haveTitle) {
            if (IsBlank(line)) continue;
            topics.back().title = line;
            haveTitle = true;
        } else {
            body << line;
        }
    }
    finish();
    return topics;
}

QList<HelpTopic> LoadHelpTopics() {
    QFile file(QStringLiteral(":/help/topics.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return ParseHelpTopics(QString::fromUtf8(file.readAll()));
}
