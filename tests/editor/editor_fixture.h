#pragma once
// The editor's main window over a real record file in a temporary folder, with the desktop
// replaced by doubles and "today" fixed at Friday, March 7, 2025, 10:00 in the morning.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue.h"
#include "main_window.h"
#include "masked_field.h"
#include "message_form.h"
#include "message_list.h"
#include "message_store.h"
#include "record_file.h"
#include "test_doubles.h"
#include "writes_fail_from.h"

namespace tarnwick::editor {
// Where a test names a command in its message.
inline std::ostream& operator<<(std::ostream& out, Command command) {
    return out << static_cast<int>(command);
}
}  // namespace tarnwick::editor

namespace tarnwick::editor::testing {

using namespace tarnwick::testing;

// The commands that act on the selected message, and those that are always there.
inline constexpr Command kMessageCommands[] = {Command::Change, Command::Delete, Command::Preview};
inline constexpr Command kAlwaysCommands[] = {Command::New, Command::Add, Command::Quit};

// A message as the editor composes it by default, with the given text.
inline MessageRecord Message(const std::string& body) {
    MessageRecord m;
    m.Body = body;
    m.StartDate = "03/07/25";
    m.EndDate = "03/07/25";
    m.StartTime = "10:00 am";
    m.EndTime = "10:00 am";
    m.TimeOfDay[1] = -1;
    m.TimeOfDay[5] = -1;
    m.DayOfWeek[8] = 1;
    return m;
}

// The same, deleted at exit once endDate has passed.
inline MessageRecord Expiring(const std::string& body, const std::string& endDate) {
    MessageRecord m = Message(body);
    m.StartDate = "01/01/25";
    m.EndDate = endDate;
    m.Checkmarks[1] = 1;
    return m;
}

inline void WriteDatabase(const std::string& path, const std::vector<MessageRecord>& messages) {
    std::string error;
    ASSERT_EQ(StoreMessages(path, messages, &error), RecordStatus::Ok) << error;
}

// What any program of the suite reads from the file.
inline std::vector<MessageRecord> ReadDatabase(const std::string& path) {
    MessageDatabase db(path);
    EXPECT_EQ(db.Open(), OpenStatus::Ok);
    EXPECT_EQ(db.ReadAll(), RecordStatus::Ok);
    std::vector<MessageRecord> messages;
    for (int k = 1; k <= db.MessageCount; ++k) messages.push_back(db.Messages(k));
    db.Close();
    return messages;
}

inline std::vector<std::string> Bodies(const std::vector<MessageRecord>& messages) {
    std::vector<std::string> bodies;
    for (const MessageRecord& m : messages) bodies.push_back(m.Body);
    return bodies;
}

// Message k's suspension ended on disk as a check run meanwhile (the tray's clock) ends it.
inline void EndSuspensionAsACheckDoes(const std::string& path, int k) {
    MessageDatabase checker(path);
    ASSERT_EQ(checker.Open(), OpenStatus::Ok);
    ASSERT_EQ(checker.ReadAll(), RecordStatus::Ok);
    const MessageRecord asRead = checker.Messages(k);
    checker.Messages(k).Checkmarks[4] = 0;
    checker.Messages(k).SuspendCount = 0;
    ASSERT_EQ(checker.RewriteSuspension(k, asRead), RecordStatus::Ok);
}

// Where message k starts in the file.
inline off_t BlockStart(int k) {
    return static_cast<off_t>(k) * BlockLength;
}

// Boxes scripted as ScriptedDialogs does; with takeFocus, each box is also a window of its
// own that takes the focus from the editor while it is up, as a real box does, and the
// editor stays inactive after it until the test gives the focus back (Reactivate).
class DesktopDialogs : public ScriptedDialogs {
  public:
    int MessageBox(const std::string& text, int code, const std::string& title) override {
        if (!takeFocus) return ScriptedDialogs::MessageBox(text, code, title);
        QWidget box;
        box.show();
        QApplication::setActiveWindow(&box);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        return ScriptedDialogs::MessageBox(text, code, title);
    }
    bool takeFocus = false;
};

class EditorTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (window) window->close();
        window.reset();
        database.reset();
    }

    // Opens the editor on the file and waits until its window is active.
    void Start() {
        database = std::make_unique<MessageDatabase>(path);
        window = std::make_unique<Main>(
            EditorServices{{dialogs, settings, clock, files, launcher, guard},
                           [this] { return tool; },
                           *database});
        ASSERT_EQ(window->Load(), LoadResult::Shown);
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void Start(const std::vector<MessageRecord>& messages) {
        WriteDatabase(path, messages);
        Start();
    }

    // The window manager hands the focus back to the editor once a box has gone.
    void Reactivate() {
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Closes the window as the close box does, which runs shut-down.
    void Close() { window->close(); }

    std::vector<std::string> ListLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < window->list()->count(); ++i) {
            lines.push_back(window->list()->LineText(i).toStdString());
        }
        return lines;
    }

    // A user's click on list line i.
    void ClickLine(int line) {
        MessageList* list = window->list();
        list->doItemsLayout();
        const QRect r = list->LineRect(line);
        ASSERT_FALSE(r.isEmpty()) << "line " << line;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Types at the end of the message text.
    void TypeBody(const QString& text) {
        window->Form().body()->setFocus();
        window->Form().body()->moveCursor(QTextCursor::End);
        QTest::keyClicks(window->Form().body(), text);
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const ShownBox& b : dialogs.boxes) texts.push_back(b.text);
        return texts;
    }

    QTemporaryDir dir;
    std::string path = dir.filePath("Tarnwick.Rec").toStdString();
    DesktopDialogs dialogs;
    MemorySettings settings;
    FixedClock clock{2025, 3, 7, 10, 0};
    FakeFileSystem files;
    RecordingLauncher launcher;
    FakeInstanceGuard guard;
    std::optional<ToolCommand> tool;
    std::unique_ptr<MessageDatabase> database;
    std::unique_ptr<Main> window;
};

}  // namespace tarnwick::editor::testing
