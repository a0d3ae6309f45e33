// The main window as a whole: start-up, the count, commit, Auto-Save and shut-down.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

#include <QFileInfo>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "editor_fixture.h"
#include "rec_counter.h"
#include "settings.h"

// Runs after every positioned write while a test has set it, with the write complete.
static std::function<void()> g_afterWrite;
// Positioned writes to fail with EIO while a test counts it above zero.
static int g_failWrites = 0;

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset) {
    static const auto real =
        reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pwrite"));
    if (g_failWrites > 0) {
        --g_failWrites;
        errno = EIO;
        return -1;
    }
    const ssize_t written = real(fd, buffer, length, offset);
    if (g_afterWrite) g_afterWrite();
    return written;
}

// A read of one whole message block at this offset fails with EIO while a test sets it.
static std::atomic<off_t> g_failBlockReadAt{-1};
// Reads of whole blocks from this offset on wait while a test sets it, until the gate opens
// or five seconds have passed.
static std::atomic<off_t> g_holdBlockReadsFrom{-1};
static std::atomic<bool> g_readGateOpen{false};

extern "C" ssize_t pread(int fd, void* buffer, size_t length, off_t offset) {
    static const auto real =
        reinterpret_cast<ssize_t (*)(int, void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pread"));
    if (length == static_cast<size_t>(tarnwick::BlockLength)) {
        if (offset == g_failBlockReadAt.load()) {
            errno = EIO;
            return -1;
        }
        const off_t held = g_holdBlockReadsFrom.load();
        for (int waited = 0; held >= 0 && offset >= held && !g_readGateOpen; ++waited) {
            if (waited == 5000) g_readGateOpen = true;
            usleep(1000);
        }
    }
    return real(fd, buffer, length, offset);
}

namespace tarnwick::editor::testing {
namespace {

using MainWindowTest = EditorTest;

// The messages the file holds, read as raw bytes: the writer holds its lock right now.
std::vector<std::string> BodiesOnDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    const int count = file.size() < 2 ? 0 : static_cast<std::int16_t>(file[0] | (file[1] << 8));
    std::vector<std::string> bodies;
    for (int k = 1; k <= count; ++k) {
        const auto from = file.begin() + std::min<std::size_t>(file.size(), k * BlockLength);
        const auto to = file.begin() + std::min<std::size_t>(file.size(), (k + 1) * BlockLength);
        bodies.push_back(DecodeBlock({from, to}).Body);
    }
    return bodies;
}

TEST_F(MainWindowTest, StartsOnAMissingDatabaseWithAnEmptyDisabledList) {
    Start();
    EXPECT_EQ(window->windowTitle(), "Tarnwick - Editor");
    EXPECT_EQ(window->Panels(2)->text(), " 0 of  0 Total");
    EXPECT_FALSE(window->list()->isEnabled());
    for (Command i : kMessageCommands) EXPECT_FALSE(window->Button(i)->isEnabled()) << i;
    for (Command i : kAlwaysCommands) EXPECT_TRUE(window->Button(i)->isEnabled()) << i;
    EXPECT_EQ(ReadText(settings, keys::AppDirectory), files.currentDirectory);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    EXPECT_EQ(window->Progress(), nullptr);
    EXPECT_FALSE(window->Menus().MenuCalendar->isVisible());
    EXPECT_FALSE(window->Menus().AutoSave->isChecked());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MainWindowTest, ASecondCopyEndsWritingNothing) {
    guard.alreadyRunning = true;
    database = std::make_unique<MessageDatabase>(path);
    window = std::make_unique<Main>(
        EditorServices{{dialogs, settings, clock, files, launcher, guard}, nullptr, *database});
    EXPECT_EQ(window->Load(), LoadResult::AlreadyRunning);
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MainWindowTest, LoadsEveryMessageWithNothingSelected) {
    settings.values[{"Settings", "AutoSave"}] = "True";
    tool = ToolCommand{"/usr/bin/datetime-settings", {}};
    Start({Message("one"), Message("two"), Message("three")});
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(window->ListIndex(), -1);
    EXPECT_EQ(window->CurrentMessage, 0);
    EXPECT_TRUE(window->list()->isEnabled());
    for (Command i : kMessageCommands) EXPECT_FALSE(window->Button(i)->isEnabled()) << i;
    EXPECT_EQ(window->Panels(2)->text(), " 0 of  3 Total");
    EXPECT_TRUE(window->Menus().AutoSave->isChecked());
    EXPECT_TRUE(window->Menus().MenuCalendar->isVisible());

    ClickLine(2);
    EXPECT_EQ(window->Panels(2)->text(), " 3 of  3 Total");
}

TEST_F(MainWindowTest, ExitSweepMovesTheLastMessageIntoEachExpiredSlot) {
    // The count panel is left as the last deletion set it: its slot and the new total.
    struct Case {
        std::vector<int> expired;
        std::vector<std::string> kept;
        const char* count;
    } cases[] = {
        // 5 moves into slot 2 and goes, then 4 does, then 3 moves there and stays.
        {{2, 4, 5}, {"1", "3"}, " 2 of  2 Total"},
        {{2}, {"1", "5", "3", "4"}, " 2 of  4 Total"},
        // The first slot is looked at again too once a message moved into it.
        {{1, 5}, {"4", "2", "3"}, " 1 of  3 Total"},
        {{1, 2, 3, 4, 5}, {}, " 1 of  0 Total"},
        {{}, {"1", "2", "3", "4", "5"}, " 0 of  5 Total"},
    };
    for (const Case& c : cases) {
        std::vector<MessageRecord> five;
        for (int k = 1; k <= 5; ++k) {
            const std::string body = std::to_string(k);
            const bool expired =
                std::find(c.expired.begin(), c.expired.end(), k) != c.expired.end();
            five.push_back(expired ? Expiring(body, "03/06/25") : Message(body));
        }
        Start(five);
        Close();
        EXPECT_EQ(Bodies(ReadDatabase(path)), c.kept) << c.expired.size();
        EXPECT_EQ(window->Panels(2)->text().toStdString(), c.count) << c.expired.size();
        const bool any = !c.kept.empty();
        EXPECT_EQ(window->list()->isEnabled(), any) << c.expired.size();
        // A deletion enables the commands while messages remain; none leaves them as they were.
        for (Command i : kMessageCommands)
            EXPECT_EQ(window->Button(i)->isEnabled(), any && !c.expired.empty()) << i;
        window.reset();
    }
}

TEST_F(MainWindowTest, ExitSweepDeletesOnlyWhatHasExpired) {
    auto single = [](const std::string& start) {
        MessageRecord m = Expiring("single", "12/31/99");
        m.Checkmarks[2] = 1;
        m.StartDate = start;
        return m;
    };
    MessageRecord notMarked = Message("not marked");
    notMarked.EndDate = "01/01/24";
    MessageRecord neverWritten = Expiring("never written", "");
    neverWritten.EndDate = std::string(8, '\0');
    struct Case {
        const char* what;
        MessageRecord message;
        bool kept;
    } cases[] = {
        {"single date yesterday", single("03/06/25"), false},
        {"single date today", single("03/07/25"), true},
        {"end date today", Expiring("today", "03/07/25"), true},
        {"wildcard month past", Expiring("feb", "02/**/25"), false},
        {"wildcard days of this month", Expiring("march", "03/**/25"), true},
        {"every day", Expiring("always", "**/**/**"), true},
        {"Delete On Expire unticked", notMarked, true},
        // Records that never passed the check: no real date, so nothing to expire.
        {"month thirteen", Expiring("thirteen", "13/**/25"), true},
        {"end date never written", neverWritten, true},
        {"end date garbage", Expiring("garbage", "ab/cd/ef"), true},
    };
    for (const Case& c : cases) {
        Start({c.message});
        Close();
        EXPECT_EQ(ReadDatabase(path).size(), c.kept ? 1u : 0u) << c.what;
        EXPECT_TRUE(dialogs.boxes.empty()) << c.what;
        window.reset();
    }
}

TEST_F(MainWindowTest, ExitSweepKeepsRecurringMessagesWhateverTheYear) {
    // Past 2099 expiry is judged in the stored dates' own years; a clock reset to before 2000
    // expires nothing.
    struct Case {
        const char* what;
        Date today;
        MessageRecord message;
        bool kept;
    } cases[] = {
        {"every day, 2100", {2100, 1, 1}, Expiring("always", "**/**/**"), true},
        {"every December, 2100", {2100, 1, 1}, Expiring("december", "12/**/**"), true},
        {"this month, 2100", {2100, 1, 1}, Expiring("january", "01/**/00"), true},
        {"yesterday, 2100", {2100, 1, 2}, Expiring("yesterday", "01/01/00"), false},
        {"every day, 1997", {1997, 3, 7}, Expiring("always", "**/**/**"), true},
        // Before 2000 the clock is wrong for every date the file can hold: nothing has
        // expired, whichever century its two digits are read in.
        {"yesterday, 1997", {1997, 3, 7}, Expiring("yesterday", "03/06/97"), true},
        {"today, 1997", {1997, 3, 7}, Expiring("today", "03/07/97"), true},
        {"written in 2025, 1997", {1997, 3, 7}, Expiring("until 2026", "12/31/26"), true},
        {"every Christmas, 1999", {1999, 12, 31}, Expiring("christmas", "12/25/**"), true},
        {"every Christmas, 2099", {2099, 12, 31}, Expiring("christmas", "12/25/**"), false},
    };
    for (const Case& c : cases) {
        clock.Set({c.today, 10, 0, 0});
        Start({c.message});
        Close();
        EXPECT_EQ(ReadDatabase(path).size(), c.kept ? 1u : 0u) << c.what;
        window.reset();
    }
}

TEST_F(MainWindowTest, EachSweepStepLeavesAFileWhoseCountCoversItsMessages) {
    // Every expired message goes with its own move, and the count follows a batch of moves
    // once they are on the disk, so the file as it stands after any single write holds each
    // kept message, at most the moves of one batch twice.
    std::vector<MessageRecord> six;
    for (int k = 1; k <= 6; ++k) {
        const std::string body = std::to_string(k);
        six.push_back(k % 2 ? Expiring(body, "03/06/25") : Message(body));
    }
    Start(six);
    std::vector<std::vector<std::string>> seen;
    g_afterWrite = [&] { seen.push_back(BodiesOnDisk(path)); };
    window->ShutDown();
    g_afterWrite = nullptr;
    ASSERT_GE(seen.size(), 4u);  // three moves, then their count
    for (const std::vector<std::string>& bodies : seen) {
        SCOPED_TRACE(::testing::PrintToString(bodies));
        for (const char* kept : {"2", "4", "6"})
            EXPECT_GE(std::count(bodies.begin(), bodies.end(), kept), 1) << kept;
        std::vector<std::string> sorted = bodies;
        std::sort(sorted.begin(), sorted.end());
        const auto distinct = std::unique(sorted.begin(), sorted.end()) - sorted.begin();
        EXPECT_LE(bodies.size() - static_cast<std::size_t>(distinct),
                  static_cast<std::size_t>(MessageDatabase::kMovesPerBarrier));
        for (const std::string& body : bodies)
            EXPECT_LE(std::count(bodies.begin(), bodies.end(), body), 2) << body;
    }
    EXPECT_EQ(seen.back(), (std::vector<std::string>{"6", "2", "4"}));
}

TEST_F(MainWindowTest, AWriteThatFailsInTheSweepIsReportedWithTheFileLeftFreeForOthers) {
    Start({Expiring("old", "03/06/25"), Message("kept")});
    // While the user reads the box, a check started by the clock must still get at the file.
    std::optional<short> heldThen;
    dialogs.whileShown = [&](const ShownBox&) {
        const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct flock probe {};
        probe.l_type = F_RDLCK;
        probe.l_whence = SEEK_SET;
        if (::fcntl(other, F_OFD_GETLK, &probe) == 0) heldThen = probe.l_type;
        ::close(other);
    };
    g_failWrites = 1;
    window->ShutDown();
    g_failWrites = 0;
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("cannot be written"), std::string::npos);
    EXPECT_EQ(heldThen, std::optional<short>(F_UNLCK));
    // The message that could not be moved is kept, and so is the one that should have moved.
    EXPECT_EQ(Bodies(ReadDatabase(path)), (std::vector<std::string>{"old", "kept"}));
}

// Check and Print commit through WriteChanges, whose reset starts with the Auto-Save step.
// Clearing the fields of the still selected message must not count as an edit that the focus
// leaving the list would then offer to save as an empty message.
TEST_F(MainWindowTest, CommittingWithAutoSaveAsksNothingWhenNothingWasEdited) {
    settings.values[{"Settings", "AutoSave"}] = "True";
    Start({Message("one"), Message("two")});
    ClickLine(0);
    window->list()->setFocus();
    ASSERT_TRUE(window->list()->hasFocus());
    window->WriteChanges();
    EXPECT_TRUE(dialogs.boxes.empty()) << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(window->CurrentMessage, 0);
    EXPECT_EQ(Bodies(ReadDatabase(path)), (std::vector<std::string>{"one", "two"}));
}

// A check run by the tray's clock while the editor stays open ends a suspension on disk; the
// editor's own copy still has it. Moving that message into a gap must not suspend it again,
// or it would be skipped for a whole further occurrence. Both ways a message is moved.
TEST_F(MainWindowTest, AMovedMessageKeepsTheSuspensionEndedByACheckMeanwhile) {
    for (const bool bySweep : {false, true}) {
        SCOPED_TRACE(bySweep ? "exit sweep" : "Delete");
        MessageRecord suspended = Message("kept");
        suspended.Checkmarks[4] = 1;
        suspended.SuspendCount = 2;
        Start({bySweep ? Expiring("gone", "03/06/25") : Message("gone"), suspended});
        EndSuspensionAsACheckDoes(path, 2);
        if (bySweep) {
            window->ShutDown();
        } else {
            ClickLine(0);
            window->Button(Command::Delete)->click();
        }
        const std::vector<MessageRecord> onDisk = ReadDatabase(path);
        ASSERT_EQ(Bodies(onDisk), (std::vector<std::string>{"kept"}));
        EXPECT_EQ(onDisk[0].Checkmarks[4], 0);
    }
}

TEST_F(MainWindowTest, ShutDownWhenToldToEndAsksNothing) {
    settings.values[{"Settings", "AutoSave"}] = "True";
    Start({Message("one"), Expiring("old", "03/06/25")});
    ClickLine(0);
    TypeBody(" edited");
    window->ShutDown();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(Bodies(ReadDatabase(path)), (std::vector<std::string>{"one"}));
    EXPECT_FALSE(database->IsOpen());
}

// A negative count, and one that reaches past the blocks the file holds.
TEST_F(MainWindowTest, ADamagedCountIsRecoveredOnlyWhenTheUserSaysSo) {
    for (const QByteArray& count : {QByteArray("\xFF\xFF", 2), QByteArray("\x05\x00", 2)})
        for (const int answer : {box::AnswerYes, box::AnswerNo}) {
            SCOPED_TRACE(count.toHex().toStdString() + " " + std::to_string(answer));
            WriteDatabase(path, {Message("one"), Message("two"), Message("three")});
            QFile file(QString::fromStdString(path));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.write(count);
            file.close();
            const QByteArray before = [&] {
                file.open(QIODevice::ReadOnly);
                return file.readAll();
            }();
            file.close();

            dialogs.boxes.clear();
            dialogs.answers = {answer};
            database = std::make_unique<MessageDatabase>(path);
            window = std::make_unique<Main>(EditorServices{
                {dialogs, settings, clock, files, launcher, guard}, nullptr, *database});
            const LoadResult loaded = window->Load();
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            const std::string& text = dialogs.boxes[0].text;
            EXPECT_NE(text.find(QFileInfo(file).absoluteFilePath().toStdString()),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("holds 3 whole message blocks."), std::string::npos) << text;
            EXPECT_NE(text.find("deleted ones"), std::string::npos) << text;
            EXPECT_EQ(box::ButtonsOf(dialogs.boxes[0].code), box::YesNo);
            if (answer == box::AnswerYes) {
                ASSERT_EQ(loaded, LoadResult::Shown);
                EXPECT_EQ(ListLines(), (std::vector<std::string>{"one", "two", "three"}));
                EXPECT_EQ(Bodies(ReadDatabase(path)), ListLines());
            } else {
                EXPECT_EQ(loaded, LoadResult::NotRecovered);
                EXPECT_FALSE(window->isVisible());
                EXPECT_FALSE(database->IsOpen());
                file.open(QIODevice::ReadOnly);
                EXPECT_EQ(file.readAll(), before);
                file.close();
            }
            window.reset();
        }
}

TEST_F(MainWindowTest, ClosingSavesEditsOnlyWithAutoSave) {
    struct Case {
        bool autoSave;
        bool quitButton;
        bool edited;
        bool saved;
    } cases[] = {
        {true, true, true, true},
        {true, false, true, true},  // the close box loses nothing either
        {false, true, true, false},
        {false, false, true, false},
        // Walking through the fields without changing them is no edit.
        {true, true, false, false},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        settings.values[{"Settings", "AutoSave"}] = c.autoSave ? "True" : "False";
        dialogs.boxes.clear();
        MessageRecord m = Message("original");
        m.ToWhom = "bob, jim";
        Start({m});
        ClickLine(0);
        if (c.edited) {
            TypeBody(" edited");
        } else {
            window->Form().towhom()->setFocus();
            for (int i = 0; i < 8; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        if (c.quitButton) {
            window->Button(Command::Quit)->click();
        } else {
            Close();
        }
        EXPECT_FALSE(window->isVisible());
        const std::string expected = c.saved ? "original edited" : "original";
        EXPECT_EQ(Bodies(ReadDatabase(path)), std::vector<std::string>{expected})
            << c.autoSave << c.quitButton << c.edited;
        EXPECT_EQ(BoxTexts(), c.saved ? std::vector<std::string>{"Do you want to save the "
                                                                 "changes to message 1?"}
                                      : std::vector<std::string>{})
            << c.autoSave << c.quitButton << c.edited;
        window.reset();
    }
}

TEST_F(MainWindowTest, AutoSaveItemTurnsOverAndIsStored) {
    Start();
    window->Menus().AutoSave->trigger();
    EXPECT_TRUE(window->Menus().AutoSave->isChecked());
    EXPECT_EQ(ReadText(settings, keys::AutoSave), "True");
    window->Menus().AutoSave->trigger();
    EXPECT_FALSE(window->Menus().AutoSave->isChecked());
    EXPECT_EQ(ReadText(settings, keys::AutoSave), "False");
}

TEST_F(MainWindowTest, WriteChangesCommitsRereadsAndResets) {
    Start({Message("one")});
    TypeBody("two");
    window->Button(Command::Add)->click();
    ASSERT_EQ(window->CurrentMessage, 2);
    // The count follows the Add at once: a kill now would lose nothing.
    EXPECT_EQ(Bodies(ReadDatabase(path)), (std::vector<std::string>{"one", "two"}));

    window->WriteChanges();
    EXPECT_EQ(Bodies(ReadDatabase(path)), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(ListLines(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(window->ListIndex(), -1);
    EXPECT_EQ(window->CurrentMessage, 0);
    EXPECT_EQ(window->Form().body()->toPlainText(), "");
    for (Command i : kMessageCommands) EXPECT_FALSE(window->Button(i)->isEnabled()) << i;
    EXPECT_EQ(window->Panels(2)->text(), " 0 of  2 Total");
}

TEST_F(MainWindowTest, ADatabaseThatCannotBeOpenedIsReportedAndNothingShows) {
    path = dir.filePath("gone/Tarnwick.Rec").toStdString();  // in a folder that is not there
    database = std::make_unique<MessageDatabase>(path);
    window = std::make_unique<Main>(
        EditorServices{{dialogs, settings, clock, files, launcher, guard}, nullptr, *database});
    EXPECT_EQ(window->Load(), LoadResult::DatabaseFailed);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("cannot be opened"), std::string::npos);
    EXPECT_EQ(box::IconOf(dialogs.boxes[0].code), box::Critical);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, AMessageThatCannotBeReadIsReportedAndNothingShows) {
    WriteDatabase(path, {Message("one"), Message("two"), Message("three")});
    const auto fileBytes = [&] {
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    const QByteArray before = fileBytes();
    bool progressShown = false;
    bool fileLocked = true;
    dialogs.whileShown = [&](const ShownBox&) {
        progressShown = window->Progress() && window->Progress()->isVisible();
        // Another program may take the file while the box waits for the user.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        fileLocked = fd < 0 || ::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
        if (fd >= 0) ::close(fd);
    };
    g_failBlockReadAt = BlockStart(2);
    database = std::make_unique<MessageDatabase>(path);
    window = std::make_unique<Main>(
        EditorServices{{dialogs, settings, clock, files, launcher, guard}, nullptr, *database});
    const LoadResult loaded = window->Load();
    g_failBlockReadAt = -1;
    EXPECT_EQ(loaded, LoadResult::DatabaseFailed);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("Message 2 cannot be read"), std::string::npos)
        << dialogs.boxes[0].text;
    EXPECT_EQ(box::IconOf(dialogs.boxes[0].code), box::Critical);
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(fileLocked);
    EXPECT_EQ(window->Progress(), nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(database->IsOpen());
    EXPECT_EQ(fileBytes(), before);
}

// Records what the progress window's caption says each time it is painted; the first count
// painted lets the held reads go on.
class ProgressPaints : public QObject {
  public:
    std::vector<std::string> texts;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == "Label1") {
            texts.push_back(static_cast<QLabel*>(watched)->text().toStdString());
            if (texts.back().starts_with("Processing")) g_readGateOpen = true;
        }
        return false;
    }
};

TEST_F(MainWindowTest, TheProgressWindowCountsWhileTheMessagesAreRead) {
    constexpr int kCount = 200;
    WriteDatabase(path, std::vector<MessageRecord>(kCount, Message("m")));
    // The reading stops halfway until a count has been painted.
    g_readGateOpen = false;
    g_holdBlockReadsFrom = BlockStart(kCount / 2);
    ProgressPaints paints;
    qApp->installEventFilter(&paints);
    Start();
    qApp->removeEventFilter(&paints);
    g_holdBlockReadsFrom = -1;

    ASSERT_FALSE(paints.texts.empty());
    EXPECT_EQ(paints.texts.front(), "Opening File. . .");
    std::vector<int> counts;
    for (const std::string& text : paints.texts) {
        int n = 0;
        if (std::sscanf(text.c_str(), "Processing %d Records", &n) == 1) counts.push_back(n);
    }
    ASSERT_FALSE(counts.empty());
    EXPECT_LT(counts.front(), kCount) << "no count was shown before the reading ended";
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_LE(counts.back(), kCount);
    EXPECT_EQ(window->list()->count(), kCount);
    EXPECT_EQ(window->Panels(2)->text(), " 0 of  200 Total");
}

TEST_F(MainWindowTest, AFailedWriteIsReportedAndTheMessageIsNotCounted) {
    Start();
    TypeBody("lost");
    {
        const WritesFailFrom full(BlockStart(1));  // the disk is full
        window->Button(Command::Add)->click();
    }
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("cannot be written"), std::string::npos);
    EXPECT_EQ(database->MessageCount, 0);
    EXPECT_EQ(window->list()->count(), 0);
    EXPECT_EQ(window->Panels(2)->text(), " 0 of  0 Total");
}

TEST_F(MainWindowTest, AFailedAddLeavesTheSelectionAndItsButtonsAsTheyWere) {
    for (const int line : {-1, 1}) {
        dialogs.boxes.clear();
        Start({Message("1"), Message("2"), Message("3")});
        if (line >= 0) ClickLine(line);
        TypeBody(" new");
        {
            const WritesFailFrom full(BlockStart(4));
            window->Button(Command::Add)->click();
        }
        ASSERT_EQ(dialogs.boxes.size(), 1u) << line;
        EXPECT_NE(dialogs.boxes[0].text.find("cannot be written"), std::string::npos);
        EXPECT_EQ(ListLines(), (std::vector<std::string>{"1", "2", "3"})) << line;
        EXPECT_EQ(window->ListIndex(), line);
        for (Command i : kMessageCommands)
            EXPECT_EQ(window->Button(i)->isEnabled(), line >= 0) << i;
        EXPECT_EQ(window->Panels(2)->text().toStdString(),
                  line >= 0 ? " 2 of  3 Total" : " 0 of  3 Total");
        Close();
        EXPECT_EQ(Bodies(ReadDatabase(path)), (std::vector<std::string>{"1", "2", "3"})) << line;
        window.reset();
    }
}

TEST_F(MainWindowTest, AFullDatabaseRefusesAnotherMessage) {
    {
        // The count and blocks of zeros, every one of them an empty message.
        std::ofstream file(path, std::ios::binary);
        const char count[2] = {'\xFF', '\x7F'};  // 32767
        file.write(count, 2);
    }
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(BlockStart(kMaxMessages + 1)));
    Start();
    ASSERT_EQ(database->MessageCount, kMaxMessages);
    TypeBody("one too many");
    window->Button(Command::Add)->click();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find("32767"), std::string::npos);
    EXPECT_EQ(database->MessageCount, kMaxMessages);
    EXPECT_EQ(window->list()->count(), kMaxMessages);
    Close();
    MessageDatabase reread(path);
    ASSERT_EQ(reread.Open(), OpenStatus::Ok);
    EXPECT_EQ(reread.MessageCount, kMaxMessages);
}

TEST(RecCounterTest, CountsRecordsAndCannotBeClosedByTheUser) {
    RecCounter progress;
    progress.Load(12);
    EXPECT_EQ(progress.windowTitle(), "Tarnwick");
    EXPECT_TRUE(progress.windowFlags() & Qt::Tool);
    progress.counter(7);
    EXPECT_EQ(progress.Label1->text(), "Processing 7 Records");
    EXPECT_EQ(progress.bar->value(), 7);
    EXPECT_EQ(progress.bar->maximum(), 12);
    EXPECT_FALSE(progress.close());
    EXPECT_TRUE(progress.isVisible());
    progress.Unload();
    EXPECT_FALSE(progress.isVisible());
}

}  // namespace
}  // namespace tarnwick::editor::testing
