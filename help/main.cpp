#include "help_form.h"
#include "suite_application.h"

// Callers pass the topic as arguments; the title is the text after the program name, words
// joined by one space, however the caller split it. Qt is given none of the words: a topic
// such as "-display :1" or "-qwindowtitle X" is a title to look for, never an option.
int main(int argc, char** argv) {
    const QString topic = CommandLineTopic(argc, argv);
    tarnwick::SuiteApplication app(argv);
    Lorvane form(topic);
    form.show();
    return app.exec();
}
