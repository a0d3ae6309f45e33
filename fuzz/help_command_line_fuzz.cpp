// Any arguments for the help viewer: it opens on the one topic whose title equals them
// without regard to case, or on none, and never takes a word for an option of its own.

#include <QApplication>
#include <QListWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "help_form.h"

using tarnwick::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "Lorvane.hlp";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The arguments after the program name.
    const std::vector<std::string> words = tarnwick::fuzz::Arguments(data, size);
    std::vector<const char*> argv = {"Lorvane.hlp"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    const QString topic = CommandLineTopic(static_cast<int>(argv.size()), argv.data());

    const Lorvane form(topic);
    const QList<QListWidgetItem*> selected = form.HelpTopics->selectedItems();
    Require(selected.size() <= 1);
    if (!selected.isEmpty()) {
        Require(selected.first()->text().toUpper() == topic.toUpper());
    } else {
        for (int row = 0; row < form.HelpTopics->count(); ++row)
            Require(form.HelpTopics->item(row)->text().toUpper() != topic.toUpper());
    }
    return 0;
}
