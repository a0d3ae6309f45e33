// A second process for the platform tests: the services must work between programs, so
// the tests drive them from here as another program of the suite would.
//
//   settings-set SECTION KEY TEXT    write one value
//   settings-get SECTION KEY         print "=TEXT" or "absent"
//   settings-session                 one store for the whole run, driven by stdin lines
//                                    "get<TAB>SECTION<TAB>KEY" (answered as settings-get)
//                                    and "set<TAB>SECTION<TAB>KEY<TAB>TEXT" (answered "ok")
//   settings-told {SECTION KEY TEXT}...
//                                    write the values through one store that has boxes,
//                                    print "box<TAB>CODE<TAB>TITLE<TAB>TEXT" for each box
//                                    shown, then each value as the store reads it after
//   hold-lock NAME [beside]          print "held" and wait to be killed, or print "busy";
//                                    "beside" keeps the lock beside the message file
//   clock                            print "mm/dd/yy hh:mm:ss" and the long date
//   report FILE ARGS...              write the working directory, TARNWICK_WINDOW_STYLE
//                                    and ARGS into FILE, each ended by a NUL byte

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

#include "dialogs.h"
#include "lock_file_instance_guard.h"
#include "qt_settings_store.h"
#include "system_clock.h"

namespace {

void PrintValue(const tarnwick::SettingsStore& store, const std::string& section,
                const std::string& key) {
    const auto value = store.Value(section, key);
    std::cout << (value ? "=" + *value : std::string("absent")) << std::endl;
}

// Boxes as lines on stdout, each answered as its first button.
class PrintedBoxes : public tarnwick::Dialogs {
  public:
    int MessageBox(const std::string& text, int code, const std::string& title) override {
        std::cout << "box\t" << code << "\t" << title << "\t" << text << std::endl;
        return tarnwick::box::AnswerOk;
    }
    std::string InputBox(const std::string&, const std::string&) override { return ""; }
};

int Report(const char* file, int count, char** arguments) {
    QByteArray text = QDir::currentPath().toUtf8() + '\0';
    text += qgetenv("TARNWICK_WINDOW_STYLE") + '\0';
    for (int i = 0; i < count; ++i) text += QByteArray(arguments[i]) + '\0';
    // Written whole and then renamed, so the test never reads half a report.
    const QString path = QString::fromLocal8Bit(file);
    QFile out(path + QStringLiteral(".part"));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) return 1;
    out.close();
    return QFile::rename(out.fileName(), path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";

    if (command == "settings-set" && argc == 5) {
        tarnwick::QtSettingsStore().SetValue(argv[2], argv[3], argv[4]);
        return 0;
    }
    if (command == "settings-get" && argc == 4) {
        PrintValue(tarnwick::QtSettingsStore(), argv[2], argv[3]);
        return 0;
    }
    if (command == "settings-session" && argc == 2) {
        tarnwick::QtSettingsStore store;
        for (std::string line; std::getline(std::cin, line);) {
            const QStringList parts = QString::fromStdString(line).split(QLatin1Char('\t'));
            if (parts.size() == 3 && parts[0] == QLatin1String("get")) {
                PrintValue(store, parts[1].toStdString(), parts[2].toStdString());
            } else if (parts.size() == 4 && parts[0] == QLatin1String("set")) {
                store.SetValue(parts[1].toStdString(), parts[2].toStdString(),
                               parts[3].toStdString());
                std::cout << "ok" << std::endl;
            } else {
                std::cout << "?" << std::endl;
            }
        }
        return 0;
    }
    if (command == "settings-told" && argc >= 5 && (argc - 2) % 3 == 0) {
        PrintedBoxes boxes;
        tarnwick::QtSettingsStore store(&boxes);
        for (int i = 2; i < argc; i += 3) store.SetValue(argv[i], argv[i + 1], argv[i + 2]);
        for (int i = 2; i < argc; i += 3) PrintValue(store, argv[i], argv[i + 1]);
        return 0;
    }
    if (command == "hold-lock" && (argc == 3 || argc == 4)) {
        tarnwick::LockFileInstanceGuard guard(argc == 4 ? tarnwick::GuardScope::MessageFile
                                                        : tarnwick::GuardScope::Session);
        if (!guard.TryAcquire(argv[2])) {
            std::cout << "busy" << std::endl;
            return 2;
        }
        std::cout << "held" << std::endl;
        for (;;) pause();
    }
    if (command == "clock" && argc == 2) {
        const tarnwick::SystemClock clock;
        const tarnwick::DateTime now = clock.Now();
        std::printf("%s %02d:%02d:%02d\n%s\n", tarnwick::FormatDate(now.date).c_str(), now.hour,
                    now.minute, now.second, clock.LongDate(now.date).c_str());
        return 0;
    }
    if (command == "report" && argc >= 3) return Report(argv[2], argc - 3, argv + 3);

    std::cerr << "platform_helper: unknown command\n";
    return 64;
}
