#include <QApplication>

#include "help_form.h"
#include "immediate_shortcuts.h"

// Callers pass the topic as arguments; the title is the text after the program name, words
// joined by one space, however the caller split it. Qt is given none of the words: a topic
// such as "-display :1" or "-qwindowtitle X" is a title to look for, never an option.
int main(int argc, char** argv) {
    const QString topic = CommandLineTopic(argc, argv);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    tarnwick::PressButtonsAtOnce(app);
    Lorvane form(topic);
    form.show();
    return app.exec();
}
