#pragma once
// The tray form over the desktop's doubles: a shell with a tray, the NT family of a recent
// kernel, a home directory of fake files, a boot clock moved by hand.

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "perchet_form.h"
#include "settings.h"
#include "test_doubles.h"

namespace tarnwick::tray::testing {

using namespace tarnwick::testing;

// Boxes shown, with a look at the world at the moment each one appears.
class WatchingDialogs : public ScriptedDialogs {
  public:
    int MessageBox(const std::string& text, int code, const std::string& title) override {
        if (onBox) onBox(text);
        return ScriptedDialogs::MessageBox(text, code, title);
    }
    std::function<void(const std::string&)> onBox;
};

class TrayTest : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kIcon = 7;

    Perchet& Make() {
        TrayServices services{dialogs, settings, files,   launcher,
                              guard,   shell,    version, links,
                              boot,    kIcon,    30,      [this](int ms) { pauses.push_back(ms); },
                              60000};
        form.reset();
        form = std::make_unique<Perchet>(services);
        QObject::connect(form.get(), &Perchet::Unloaded, [this] { ++unloads; });
        return *form;
    }

    Perchet& Start() {
        Perchet& f = Make();
        EXPECT_EQ(f.Load(), LoadResult::Running);
        return f;
    }

    // The file present under each spelling the suite asks for it by.
    void Present(std::initializer_list<const char*> names) {
        for (const char* name : names) files.files.insert(name);
    }
    void CheckerPresent() { Present({kCheckerFile}); }

    // How many boxes showed catalogue message number.
    int Shown(int number) const {
        int count = 0;
        for (const ShownBox& b : dialogs.boxes) count += b.text == CatalogueMessage(number).text;
        return count;
    }
    std::vector<std::string> Started() const {
        std::vector<std::string> programs;
        for (const StartedProgram& p : launcher.started) programs.push_back(p.program);
        return programs;
    }
    std::string Setting(const SettingKey& key) const {
        auto value = settings.Value(key.section, key.key);
        return value.value_or("(absent)");
    }
    void Store(const SettingKey& key, const std::string& text) {
        settings.values[{key.section, key.key}] = text;
    }
    std::vector<std::uint32_t> ShellMessages() const {
        std::vector<std::uint32_t> messages;
        for (const ShellRequest& r : shell.requests) messages.push_back(r.message);
        return messages;
    }

    // One tick of the tray's timer, a minute of real time after the previous one.
    void Tick(std::int64_t milliseconds = 60000) {
        boot.now += milliseconds;
        form->Timer_Timer();
    }

    void TearDown() override {
        if (form) form->main->hide();
        form.reset();
    }

    WatchingDialogs dialogs;
    MemorySettings settings;
    FakeFileSystem files;
    RecordingLauncher launcher;
    FakeInstanceGuard guard;
    RecordingNotifyShell shell;
    FakeVersionQuery version;
    RecordingShellLinks links;
    ManualBootClock boot;
    std::vector<int> pauses;
    int unloads = 0;
    std::unique_ptr<Perchet> form;
};

// Runs action once the next modal window is up, and gives up on it after five seconds.
inline void WhenModal(const std::function<void(QWidget*)>& action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

}  // namespace tarnwick::tray::testing
