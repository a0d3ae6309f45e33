#pragma once
// Test doubles for the desktop services: they record what the code asked for and give the
// answers a test scripted. Standard C++ only, so engine tests need no display.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "boot_clock.h"
#include "clock.h"
#include "dialogs.h"
#include "files.h"
#include "launcher.h"
#include "notify_shell.h"
#include "settings_store.h"
#include "shell_links.h"
#include "sound_device.h"
#include "version_query.h"

namespace tarnwick::testing {

class FixedClock : public Clock {
  public:
    explicit FixedClock(DateTime now) : now_(now) {}
    FixedClock(int year, int month, int day, int hour = 10, int minute = 0)
        : now_{{year, month, day}, hour, minute, 0} {}
    DateTime Now() const override { return now_; }
    std::string LongDate(const Date& d) const override { return "LongDate " + FormatDate(d); }
    void Set(DateTime now) { now_ = now; }

  private:
    DateTime now_;
};

struct ShownBox {
    std::string text;
    int code;
    std::string title;
};

// Answers boxes from a script; an unscripted box gets the first button's answer (OK or Yes).
class ScriptedDialogs : public Dialogs {
  public:
    int MessageBox(const std::string& text, int code, const std::string& title) override {
        boxes.push_back({text, code, title});
        if (whileShown) whileShown(boxes.back());
        if (!answers.empty()) {
            int a = answers.front();
            answers.pop_front();
            return a;
        }
        return box::ButtonsOf(code) == box::YesNo ? box::AnswerYes : box::AnswerOk;
    }
    std::string InputBox(const std::string& prompt, const std::string& title) override {
        inputs.push_back({prompt, 0, title});
        if (typed.empty()) return "";
        std::string t = typed.front();
        typed.pop_front();
        return t;
    }

    std::vector<ShownBox> boxes;    // every message box, in order
    std::vector<ShownBox> inputs;   // every input box (code unused)
    std::deque<int> answers;        // scripted answers for message boxes
    std::deque<std::string> typed;  // scripted texts for input boxes ("" is Cancel)
    // Runs while a message box is up, before it is answered: what the program holds then.
    std::function<void(const ShownBox&)> whileShown;
};

class MemorySettings : public SettingsStore {
  public:
    std::optional<std::string> Value(const std::string& section,
                                     const std::string& key) const override {
        auto it = values.find({section, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void SetValue(const std::string& section, const std::string& key,
                  const std::string& text) override {
        values[{section, key}] = text;
        writes.push_back({section, key});
    }
    std::map<std::pair<std::string, std::string>, std::string> values;
    std::vector<std::pair<std::string, std::string>> writes;
};

// A file system of names: exact paths that exist as files or folders.
class FakeFileSystem : public FileSystem {
  public:
    std::optional<std::string> Resolve(const std::string& path) const override {
        if (files.count(path) || folders.count(path)) return path;
        return std::nullopt;
    }
    bool IsFile(const std::string& path) const override {
        asked.push_back(path);
        return files.count(path) > 0;
    }
    std::string CurrentDirectory() const override { return currentDirectory; }

    std::set<std::string> files;
    std::set<std::string> folders;
    std::string currentDirectory = "/home/user/.local/share/tarnwick";
    mutable std::vector<std::string> asked;
};

class FakeSystemFolders : public SystemFolders {
  public:
    std::string WindowsFolder() const override { return windows; }
    std::string SystemFolder() const override { return system; }
    std::string windows;
    std::string system;
};

struct StartedProgram {
    std::string program;
    std::vector<std::string> arguments;
    WindowStyle style;
};

class RecordingLauncher : public Launcher {
  public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               WindowStyle style) override {
        started.push_back({program, arguments, style});
        return succeed;
    }
    std::vector<StartedProgram> started;
    bool succeed = true;
};

class FakeInstanceGuard : public InstanceGuard {
  public:
    bool TryAcquire(const std::string& programName) override {
        asked.push_back(programName);
        return !alreadyRunning;
    }
    bool alreadyRunning = false;
    std::vector<std::string> asked;
};

struct PlayedSound {
    std::string file;
    int flags;
};

// Records every sound call; media commands answer from a script (default 0, success).
class RecordingSoundDevice : public SoundDevice {
  public:
    void PlaySound(const std::string& file, int flags) override { played.push_back({file, flags}); }
    int SendCommand(const std::string& command, std::string& returnBuffer) override {
        commands.push_back(command);
        returnBuffer = reply;
        if (results.empty()) return 0;
        int r = results.front();
        results.pop_front();
        return r;
    }
    bool ErrorText(int code, std::string& text) override {
        auto it = errorTexts.find(code);
        if (it == errorTexts.end()) return false;
        text = it->second;
        return true;
    }
    void PlayAlert(AlertKind kind) override { alerts.push_back(kind); }

    std::vector<PlayedSound> played;
    std::vector<std::string> commands;
    std::vector<AlertKind> alerts;
    std::deque<int> results;
    std::map<int, std::string> errorTexts;
    std::string reply;
};

struct ShellRequest {
    std::uint32_t message;  // shell::NimAdd, NimModify or NimDelete
    NotifyIconData data;    // the record exactly as it was handed over
};

// Records every request to the notification area; the task bar is there while taskbar is
// true, or from the given question on (1 is the first) while it is not.
class RecordingNotifyShell : public NotifyShell {
  public:
    void ShellNotifyIcon(std::uint32_t message, const NotifyIconData& data) override {
        requests.push_back({message, data});
    }
    std::uint32_t AppBarMessage(std::uint32_t message, AppBarData& data) override {
        appBarRequests.push_back({message, data.cbSize});
        const bool there =
            taskbar || (taskbarFromQuestion > 0 &&
                        static_cast<int>(appBarRequests.size()) >= taskbarFromQuestion);
        return there ? 1 : 0;
    }
    void SetMessageReceiver(std::function<void(const WindowMessage&)> r) override {
        receiver = std::move(r);
    }
    // The user acting on the icon that the last add request put up.
    void Act(std::uint32_t mouseMessage) {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->message != shell::NimAdd) continue;
            if (receiver)
                receiver({it->data.hWnd, it->data.uCallbackMessage, it->data.uID, mouseMessage});
            return;
        }
    }

    std::vector<ShellRequest> requests;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> appBarRequests;  // message, cbSize
    bool taskbar = true;
    int taskbarFromQuestion = 0;
    std::function<void(const WindowMessage&)> receiver;
};

class FakeVersionQuery : public VersionQuery {
  public:
    OsVersionInfo GetVersionEx() const override { return info; }
    OsVersionInfo info{148, 6, 1, 0, platform_id::NtFamily, ""};
};

struct LinkRequest {
    bool create;
    std::string folder, linkName, target, arguments;
};

class RecordingShellLinks : public ShellLinks {
  public:
    LinkResult CreateShellLink(const std::string& folder, const std::string& linkName,
                               const std::string& target, const std::string& arguments) override {
        requests.push_back({true, folder, linkName, target, arguments});
        return result;
    }
    LinkResult RemoveShellLink(const std::string& folder, const std::string& linkName) override {
        requests.push_back({false, folder, linkName, "", ""});
        return result;
    }
    std::vector<LinkRequest> requests;
    LinkResult result;
};

// A boot clock the test moves by hand.
class ManualBootClock : public BootClock {
  public:
    std::int64_t Milliseconds() const override { return now; }
    std::int64_t now = 1000000;
};

}  // namespace tarnwick::testing
