// The least a program of the suite can do to open its first window: a Qt application that
// shows one label in the font that window uses, under the title the benchmark waits for.
//   one_label_window [FAMILY [TITLE]]
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QLabel label(QStringLiteral("Tarnwick"));
    if (argc > 1 && *argv[1]) label.setFont(QFont(QString::fromUtf8(argv[1]), 10));
    if (argc > 2) label.setWindowTitle(QString::fromUtf8(argv[2]));
    label.show();
    return app.exec();
}
