#include <QApplication>
#include <QStringList>

#include "help_form.h"

// Callers pass the topic as arguments; the title is the text after the program name, words
// joined by one space, however the caller split it. The words are taken before QApplication
// can claim any of them as its own options.
int main(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    QApplication app(argc, argv);
    Lorvane form(words.join(QLatin1Char(' ')));
    form.show();
    return app.exec();
}
