/*
 * Runs the checker from start to end on a real message file in a temporary folder, with doubles
 * for the clock, boxes, settings, files, instance guard and sound. A test writes its messages and
 * settings, scripts the typed name and the answers, calls Run, then compares the returned end with
 * the boxes, sounds and stored settings left in the doubles. The doubles keep their records
 * between runs, so tests that loop over cases clear them first. The last tests call the preview
 * line's splitting and joining functions directly.
 */
#include "checker_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "catalogue.h"
#include "message_fixtures.h"
#include "settings.h"
#include "test_doubles.h"

namespace tarnwick::checker {
namespace {

namespace fs = std::filesystem;
using fixtures::Active;
using fixtures::Inactive;
using fixtures::SuspendedPast;
using tarnwick::testing::RecordingSoundDevice;

// Built on the AppDirectory that SetUp stores, "/home/t"; changing one means changing the other.
constexpr const char* kEndSound = "/home/t/Structure/Skelder.017";

// Notes how many sounds had been started when each box came up, so a test can tell a sound
// that announces a box from one that follows it.
class OrderedDialogs : public tarnwick::testing::ScriptedDialogs {
  public:
    // Keeps a reference, so the sound device has to outlive the dialogs; the fixture declares it
    // first for that reason.
    explicit OrderedDialogs(const RecordingSoundDevice& sound) : sound_(sound) {}
    int MessageBox(const std::string& text, int code, const std::string& title) override {
        // Taken before the box is answered: a sound that announces the first box gives 1 here,
        // while an end sound played after it leaves 0.
        soundsBefore.push_back(sound_.played.size());
        int answer = ScriptedDialogs::MessageBox(text, code, title);
        // Runs once the box has been recorded and its answer taken, but before the caller gets
        // that answer. A change made here is therefore in force when the run resumes, and can't
        // alter the box just shown.
        if (whileOpen) whileOpen();
        return answer;
    }
    // Clears the script as well as the record, so typed, answers and whileOpen must be set after
    // this call, not before.
    void Reset() {
        boxes.clear();
        inputs.clear();
        answers.clear();
        typed.clear();
        soundsBefore.clear();
        whileOpen = nullptr;
    }
    std::vector<std::size_t> soundsBefore;
    std::function<void()> whileOpen;  // what another program does while a box is open

  private:
    const RecordingSoundDevice& sound_;
};

// Empty lines are kept, which matters because a general message starts with one: "\nGeneral
// one\n\nAt 09:30 AM" gives "", "General one", "" and "At 09:30 AM". A newline at the very end
// adds no further line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class CheckerRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "checker_run_XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so pattern holds the real
        // folder afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir + "/Tarnwick.Rec";
        Set(keys::AppDirectory, "/home/t");
    }
    void TearDown() override { fs::remove_all(dir); }

    // A failed assertion here leaves this helper but not the test that called it; the test is
    // marked failed and goes on.
    void Write(const std::vector<MessageRecord>& all) {
        ASSERT_EQ(fixtures::WriteDatabase(path, all), RecordStatus::Ok);
    }
    // Puts the value straight into the map, bypassing the list of writes, so that list shows what
    // the run itself stored.
    void Set(const SettingKey& key, const std::string& text) {
        settings.values[{key.section, key.key}] = text;
    }
    std::optional<std::string> Stored(const SettingKey& key) {
        return settings.Value(key.section, key.key);
    }
    // Each call opens the file anew and builds a new run. What carries over from one call to the
    // next is the file, the settings and the doubles.
    RunEnd Run(const std::vector<std::string>& arguments = {}) {
        MessageDatabase db(path);
        CheckerRun run({clock, dialogs, settings, files, guard, player}, db);
        return run.Run(arguments);
    }
    // A message box as "first line|message text"; any other box by its whole text.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& b : dialogs.boxes) {
            auto lines = Lines(b.text);
            // The buttons tell a message from a notice: messages offer OK and Cancel, while the
            // notices in these tests offer OK alone. For a general message the first line is
            // empty, hence results such as "|General one".
            bool message = box::ButtonsOf(b.code) == box::OkCancel && lines.size() >= 2;
            shown.push_back(message ? lines[0] + "|" + lines[1] : b.text);
        }
        return shown;
    }
    // Joins file and flags as "file#flags", so one comparison covers which sound was played, how,
    // and in what order.
    std::vector<std::string> Played() const {
        std::vector<std::string> played;
        for (const auto& p : sound.played) played.push_back(p.file + "#" + std::to_string(p.flags));
        return played;
    }

    std::string dir;
    std::string path;
    // These are handed to the run by reference or copied into it per call; the sound device stands
    // before the dialogs and the player, which both need it.
    tarnwick::testing::FixedClock clock{2025, 3, 7, 15, 5};  // a Friday, 03:05 PM
    RecordingSoundDevice sound;
    OrderedDialogs dialogs{sound};
    tarnwick::testing::MemorySettings settings;
    tarnwick::testing::FakeFileSystem files;
    tarnwick::testing::FakeInstanceGuard guard;
    MMPlayerCls player{sound, dialogs};
};

TEST_F(CheckerRunTest, ShowsGeneralMessagesInFileOrderThenTheLoginsAndErasesAnEndedSuspension) {
    // Bob should see messages 1 and 6, then 2. Message 3 has its suspension ended but is not shown
    // in this run, 4 is not due, and 5 and 7 belong to Joe.
    Write({Active("General one"), Active("For Bob and Alice", "Bob, Alice"),
           SuspendedPast("Suspended, its range over"), Inactive("Not today"),
           Active("For Joe", "JOE"), Active("General two"),
           SuspendedPast("For Joe, suspended, its range over", "JOE")});
    // Read back from the file rather than taken from the list above, so both sides of the final
    // comparison have been through the same record format.
    auto before = fixtures::ReadDatabase(path);
    dialogs.typed = {"bob"};

    EXPECT_EQ(Run(), RunEnd::Finished);

    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].text,
              "Enter your name for your personalized messages.\nThis is not case sensitive.");
    EXPECT_EQ(dialogs.inputs[0].title, "Tarnwick");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"|General one", "|General two",
                                                 "Message To: Bob, Alice|For Bob and Alice"}));
    ASSERT_EQ(dialogs.boxes.size(), 3u);
    EXPECT_EQ(dialogs.boxes[0].text,
              "\nGeneral one\n\nAt 09:30 AM\nIt is currently 03:05 PM on LongDate 03/07/25 ");
    for (const auto& b : dialogs.boxes) {
        EXPECT_EQ(b.code, box::Critical + box::OkCancel);  // a fresh store means Critical
        EXPECT_EQ(b.title, "Tarnwick");
    }
    EXPECT_EQ(Played(), (std::vector<std::string>{std::string(kEndSound) + "#1"}));
    // No sound had started when any of the three boxes came up, so the one sound played must be
    // the end sound.
    EXPECT_EQ(dialogs.soundsBefore, (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_EQ(Stored(keys::Login), "BOB");

    // Only the ended suspension is written back; the count and every other block stay. Joe's
    // suspension is not Bob's to end: a message for someone else is never tested.
    auto after = fixtures::ReadDatabase(path);
    auto expected = before;
    expected[2].Checkmarks[4] = 0;
    expected[2].SuspendCount = 0;
    EXPECT_EQ(after, expected);
}

// One way for a run to end: what is in the file, what the user types and answers, and what must be
// seen, heard and stored afterwards. An empty typed name stands for Cancel at the prompt.
struct EndCase {
    const char* name;
    std::vector<MessageRecord> messages;
    std::deque<std::string> typed;
    std::deque<int> answers;
    RunEnd end;
    std::vector<std::string> shown;
    std::vector<std::string> played;
    std::string login;  // the stored Login afterwards; "ALICE" beforehand
};

TEST_F(CheckerRunTest, EndsEachWayWithTheRightBoxesAndSounds) {
    const std::string endSound = std::string(kEndSound) + "#1";
    // Name checks come before any box: "zed" and the unaddressed "bob" end the run with notice 23
    // alone, although a general message is waiting. Cancel in a box differs from both, since it
    // still plays the end sound.
    const std::vector<EndCase> cases = {
        {"an empty database ends before the prompt, without the end sound",
         {},
         {},
         {},
         RunEnd::EmptyDatabase,
         {},
         {},
         "ALICE"},
        {"all inactive: the end sound and nothing else",
         {Inactive("a"), Inactive("b", "BOB")},
         {"bob"},
         {},
         RunEnd::Finished,
         {},
         {endSound},
         "BOB"},
        {"a name no message addresses ends before the general messages",
         {Active("general"), Active("personal", "BOB")},
         {"zed"},
         {},
         RunEnd::UnknownLogin,
         {CatalogueMessage(23, "ZED").text},
         {},
         "ALICE"},
        {"a typed name ends the run even when no message is personal",
         {Active("general")},
         {"bob"},
         {},
         RunEnd::UnknownLogin,
         {CatalogueMessage(23, "BOB").text},
         {},
         "ALICE"},
        {"Cancel at the prompt: only general messages, Login untouched",
         {Active("general"), Active("personal", "ALICE")},
         {""},
         {},
         RunEnd::Finished,
         {"|general"},
         {endSound},
         "ALICE"},
        {"Cancel in the second of three boxes: the third never shows, one end sound",
         {Active("one"), Active("two"), Active("three")},
         {""},
         {box::AnswerOk, box::AnswerCancel},
         RunEnd::Cancelled,
         {"|one", "|two"},
         {endSound},
         "ALICE"},
        {"an accented name is matched and stored in upper case",
         {Active("hola", "Jos\xC3\xA9")},
         {"jos\xC3\xA9"},
         {},
         RunEnd::Finished,
         {"Message To: Jos\xC3\xA9|hola"},
         {endSound},
         "JOS\xC3\x89"},
        {"Cancel in a personal box ends the run too",
         {Active("to bob", "BOB"), Active("again", "BOB")},
         {"Bob"},
         {box::AnswerCancel},
         RunEnd::Cancelled,
         {"Message To: BOB|to bob"},
         {endSound},
         "BOB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file left by the case before, so a case without messages starts with no file
        // at all.
        fs::remove(path);
        if (!c.messages.empty()) Write(c.messages);
        dialogs.Reset();
        dialogs.typed = c.typed;
        dialogs.answers = c.answers;
        sound.played.clear();
        // Stored again for each case, so "ALICE" afterwards means the run left the login alone.
        Set(keys::Login, "ALICE");

        EXPECT_EQ(Run(), c.end);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Played(), c.played);
        EXPECT_EQ(Stored(keys::Login), c.login);
        // One prompt per run at most, and none for the empty database, which ends before asking.
        EXPECT_EQ(dialogs.inputs.size(), c.messages.empty() ? 0u : 1u);
    }
}

// Counts how often the time of day is asked for.
class CountingClock : public tarnwick::testing::FixedClock {
  public:
    using FixedClock::FixedClock;
    // The base method is const, so the counter has to be mutable to be raised here.
    DateTime Now() const override {
        ++reads;
        return FixedClock::Now();
    }
    mutable int reads = 0;
};

// A run that read the clock for each message could change its idea of today halfway through the
// scan, and one that read it a single time would miss midnight. This test pins the middle way by
// letting midnight pass while a box is open.
TEST(CheckerRunToday, IsReadOnceAndAgainAfterEachBoxWhichSaysTheTimeItself) {
    const std::string dir = (fs::temp_directory_path() / "checker_today").string();
    fs::create_directories(dir);
    const std::string path = dir + "/Tarnwick.Rec";
    MessageRecord tomorrow = Active("Saturday only");
    // One day after the clock's date, so this message is not due until the first box has been
    // closed.
    tomorrow.StartDate = "03/08/25";
    std::vector<MessageRecord> all = {Active("Shown at 11:59 PM"), tomorrow};
    // Padding that makes a reading per message obvious: the file holds 503 messages, yet the
    // expected count is 7.
    for (int i = 0; i < 500; ++i) all.push_back(Inactive("not today"));
    all.push_back(tomorrow);
    ASSERT_EQ(fixtures::WriteDatabase(path, all), RecordStatus::Ok);

    CountingClock clock{2025, 3, 7, 23, 59};
    RecordingSoundDevice sound;
    OrderedDialogs dialogs{sound};
    tarnwick::testing::MemorySettings settings;
    // With a stored login there is no prompt, so the count below covers the scan and the boxes
    // alone.
    settings.values[{keys::AutoEnter.section, keys::AutoEnter.key}] = "True";
    settings.values[{keys::Login.section, keys::Login.key}] = "BOB";
    tarnwick::testing::FakeFileSystem files;
    tarnwick::testing::FakeInstanceGuard guard;
    MMPlayerCls player{sound, dialogs};
    // The first box is left open past midnight.
    dialogs.whileOpen = [&] {
        clock.Set({{2025, 3, 8}, 0, 1, 0});
        dialogs.whileOpen = nullptr;
    };
    MessageDatabase db(path);
    CheckerRun run({clock, dialogs, settings, files, guard, player}, db);
    EXPECT_EQ(run.Run({}), RunEnd::Finished);

    // The first message and both copies of the Saturday one; the second copy, after 500 others,
    // shows that the new date holds to the end of the file.
    ASSERT_EQ(dialogs.boxes.size(), 3u);
    EXPECT_NE(dialogs.boxes[0].text.find("It is currently 11:59 PM"), std::string::npos);
    // The box before midnight held the scan at message 1: message 2 is judged by Saturday.
    EXPECT_NE(dialogs.boxes[1].text.find("Saturday only"), std::string::npos);
    EXPECT_NE(dialogs.boxes[1].text.find("It is currently 12:01 AM"), std::string::npos);
    EXPECT_NE(dialogs.boxes[2].text.find("Saturday only"), std::string::npos);
    // Once for the scan, once after each box, once in each box: never once a message.
    EXPECT_EQ(clock.reads, 1 + 3 + 3);
    fs::remove_all(dir);
}

TEST_F(CheckerRunTest, AutoEnterTakesTheStoredLoginAndAsksOnlyWhenItIsEmpty) {
    Write({Active("general"), Active("for bob", "BOB")});
    struct {
        const char* stored;
        std::size_t prompts;
        std::vector<std::string> shown;
        const char* after;  // the stored Login once the run is over
    } cases[] = {
        {"BOB", 0, {"|general", "Message To: BOB|for bob"}, "BOB"},
        {"", 1, {"|general", "Message To: BOB|for bob"}, "BOB"},
        // Only a typed name is checked against the file; a stored one is simply used.
        {"NOBODY", 0, {"|general"}, "NOBODY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        dialogs.Reset();
        // Offered in every case, but needed just where the stored login is empty; the prompt count
        // shows whether it was asked for.
        dialogs.typed = {"bob"};
        Set(keys::AutoEnter, "True");
        Set(keys::Login, c.stored);
        EXPECT_EQ(Run(), RunEnd::Finished);
        EXPECT_EQ(dialogs.inputs.size(), c.prompts);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Stored(keys::Login), c.after);
    }
}

TEST_F(CheckerRunTest, AnotherCheckerRunningEndsWithoutAWordOrTouchingTheFile) {
    guard.alreadyRunning = true;
    EXPECT_EQ(Run(), RunEnd::AlreadyRunning);
    EXPECT_EQ(guard.asked, (std::vector<std::string>{"Wardell"}));
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_TRUE(sound.played.empty());
    // A run that gets as far as opening a missing database creates it, so the absent file shows
    // that the guard was asked first.
    EXPECT_FALSE(fs::exists(path));
}

// Sets the stored count and cuts the file to the given length (none: as it is).
void Damage(const std::string& path, std::int16_t count, std::uintmax_t size = 0) {
    if (size) fs::resize_file(path, size);
    // Opened for update, since opening for plain writing would empty the file and lose the blocks
    // behind the count.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    // The count is stored low byte first: -3 is 0xFFFD, written as FD and then FF.
    const unsigned char bytes[2] = {static_cast<unsigned char>(count & 0xFF),
                                    static_cast<unsigned char>((count >> 8) & 0xFF)};
    std::fwrite(bytes, 1, 2, file);
    std::fclose(file);
}

TEST_F(CheckerRunTest, ADamagedFileIsToldAndItsWholeBlocksAreShown) {
    struct Case {
        const char* name;
        std::int16_t count;
        std::uintmax_t size;
        std::vector<std::string> shown;
    };
    // The stored count is wrong in each case, so the number of messages must come from the file's
    // length. Two whole blocks give two messages whether the count says -3 or 3; cut to 100 bytes,
    // the file has no whole block left.
    const std::vector<Case> cases = {
        {"negative count", -3, 0, {"|First", "|Second"}},
        {"count past the blocks", 3, 0, {"|First", "|Second"}},
        {"negative count, no whole block", -1, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Reset();
        // Written anew each time, because the damage of the previous case is still in the file.
        Write({Active("First"), Active("Second")});
        Damage(path, c.count, c.size);
        const auto before = fs::file_size(path);
        EXPECT_EQ(Run(), c.shown.empty() ? RunEnd::EmptyDatabase : RunEnd::Finished);
        ASSERT_FALSE(dialogs.boxes.empty());
        // The notice names the full path, the count as stored and the number of whole blocks
        // found.
        EXPECT_EQ(dialogs.boxes[0].text, DamagedFileText(fs::absolute(path).string(), c.count,
                                                         c.shown.size() == 2 ? 2 : 0));
        EXPECT_EQ(dialogs.boxes[0].code, box::Exclamation + box::Ok);
        std::vector<std::string> shown = Shown();
        // Takes off the damage notice, which has been checked already and comes before the
        // messages.
        shown.erase(shown.begin());
        EXPECT_EQ(shown, c.shown);
        // The run must not cut or pad a damaged file to suit its count.
        EXPECT_EQ(fs::file_size(path), before);
    }
}

TEST_F(CheckerRunTest, AMessageFileThatIsNoFileIsNamedAndNothingIsWritten) {
    // The link gives the path an existing target that is a device, so this tests the refusal of a
    // wrong kind of file, not of a missing one.
    fs::create_symlink("/dev/null", path);
    EXPECT_EQ(Run(), RunEnd::DatabaseUnavailable);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find(path), std::string::npos) << dialogs.boxes[0].text;
    EXPECT_NE(dialogs.boxes[0].text.find("a device"), std::string::npos) << dialogs.boxes[0].text;
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(CheckerRunTest, AnUnreadableDatabaseIsReportedAndEndsTheRun) {
    // The folder is missing too, so the file can't be created; a missing file in an existing
    // folder would simply be made empty.
    path = dir + "/no such folder/Tarnwick.Rec";
    EXPECT_EQ(Run(), RunEnd::DatabaseUnavailable);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].text.find(path), std::string::npos);
    EXPECT_EQ(dialogs.boxes[0].code, box::Critical + box::Ok);
    EXPECT_EQ(dialogs.boxes[0].title, "Tarnwick");
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(CheckerRunTest, MissingCustomSoundIsAnnouncedResetAndStillHandedToThePlayer) {
    struct {
        const char* name;
        std::string selected;
        std::string custom;
        bool exists;
        bool reset;
    } cases[] = {
        {"custom sound missing", "3", "/snd/gone.wav", false, true},
        {"custom sound never chosen", "3", "", false, true},
        {"custom sound present", "3", "/snd/ding.wav", true, false},
        {"missing file but another sound chosen", "1", "/snd/gone.wav", false, false},
    };
    Write({Active("general")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Reset();
        dialogs.typed = {""};
        sound.played.clear();
        // Cleared so that the check for no writes looks at this case alone.
        settings.writes.clear();
        Set(keys::SelectedSound, c.selected);
        Set(keys::CustomSound, c.custom);
        // The fake file system knows the custom sound only in the case where it exists.
        files.files = c.exists ? std::set<std::string>{c.custom} : std::set<std::string>{};

        EXPECT_EQ(Run(), RunEnd::Finished);
        std::vector<std::string> shown;
        if (c.reset) shown.push_back(CatalogueMessage(24, c.custom).text);
        shown.push_back("|general");
        EXPECT_EQ(Shown(), shown);
        if (c.reset) {
            EXPECT_EQ(Stored(keys::CustomSound), "");
            EXPECT_EQ(Stored(keys::SelectedSound), "1");
        } else {
            EXPECT_TRUE(settings.writes.empty());
        }
        // The choice read at the start stays in force for this run's boxes.
        bool customPlayed = !sound.played.empty() && sound.played[0].file == c.custom;
        EXPECT_EQ(customPlayed, c.selected == "3");
    }
}

TEST_F(CheckerRunTest, TheCustomSoundIsCheckedBeforeTheDatabaseIsOpened) {
    Set(keys::SelectedSound, "3");
    Set(keys::CustomSound, "/snd/gone.wav");

    // An empty database ends the run early, so the notice about the sound can only have come from
    // a check made before that.
    EXPECT_EQ(Run(), RunEnd::EmptyDatabase);  // no file yet: it is made empty

    EXPECT_EQ(Shown(), (std::vector<std::string>{CatalogueMessage(24, "/snd/gone.wav").text}));
    EXPECT_EQ(Stored(keys::CustomSound), "");
    EXPECT_EQ(Stored(keys::SelectedSound), "1");
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(CheckerRunTest, PreviewShowsTheLineAloneWithoutDatabaseLoginOrSettingChanges) {
    Set(keys::SelectedSound, "3");
    Set(keys::CustomSound, "/snd/gone.wav");  // missing: a check would reset it

    // The four arguments are joined with spaces before splitting, giving the body "Staff meeting"
    // and the time text "At 09:30 am". The literal is broken before "At" because A is a hex digit
    // and would otherwise be read as part of the escape.
    EXPECT_EQ(Run({"\xC3\xBFStaff",
                   "meeting\xC3\xBF"
                   "At",
                   "09:30", "am"}),
              RunEnd::PreviewClosed);

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(
        dialogs.boxes[0].text,
        "\n     Staff meeting\n\nAt 09:30 am\nIt is currently 03:05 PM on LongDate 03/07/25 ");
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_FALSE(fs::exists(path));
    // The custom sound announces the box; an answered preview plays no end sound.
    EXPECT_EQ(Played(), (std::vector<std::string>{"/snd/gone.wav#1"}));
    // The single sound had started before the box came up, so it announced the box rather than
    // followed it.
    EXPECT_EQ(dialogs.soundsBefore, (std::vector<std::size_t>{1}));
}

TEST_F(CheckerRunTest, CancelledPreviewPlaysTheEndSoundOnce) {
    dialogs.answers = {box::AnswerCancel};
    // No sound is selected here, so nothing announces the box and the one sound played belongs to
    // the cancelling.
    EXPECT_EQ(Run({"bob,\xC3\xBFhi\xC3\xBF"}), RunEnd::PreviewCancelled);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"bob,|     hi"}));
    EXPECT_EQ(Played(), (std::vector<std::string>{std::string(kEndSound) + "#1"}));
}

TEST_F(CheckerRunTest, IconAndSoundFollowTheSettingsForEveryBox) {
    // Whole box codes, icon and buttons together, written as plain numbers so that a changed
    // constant would show. Icon "1" gives 17, which the next test spells as Critical plus
    // OkCancel; "3" gives 65, Information plus OkCancel.
    struct {
        std::string icon;
        int code;
    } icons[] = {{"1", 17}, {"2", 49}, {"3", 65}, {"4", 33}, {"5", 1}, {"0", 1}, {"7", 8}};
    for (const auto& c : icons) {
        SCOPED_TRACE("SelectedIcon " + c.icon);
        Set(keys::SelectedIcon, c.icon);
        Run({"\xC3\xBFhi\xC3\xBF"});
        // Boxes pile up over the loop, so the last one belongs to this setting.
        EXPECT_EQ(dialogs.boxes.back().code, c.code);
    }

    struct {
        std::string selected;
        std::vector<std::string> beforeBox;
    } sounds[] = {
        {"1", {}},                               // the box sounds its own alert
        {"2", {std::string(kEndSound) + "#9"}},  // silent loop while the box is open
        {"3", {"/snd/ding.wav#1"}},              // the custom wave, once
        {"9", {}},                               // unknown: as Default Beep
    };
    Set(keys::CustomSound, "/snd/ding.wav");
    for (const auto& c : sounds) {
        SCOPED_TRACE("SelectedSound " + c.selected);
        sound.played.clear();
        Set(keys::SelectedSound, c.selected);
        Run({"\xC3\xBFhi\xC3\xBF"});
        EXPECT_EQ(Played(), c.beforeBox);
        // Equal sizes mean that every sound of the run had started before its box, and none came
        // after the answer.
        EXPECT_EQ(dialogs.soundsBefore.back(), c.beforeBox.size());
    }
}

TEST_F(CheckerRunTest, AnIconChosenInTheEditorMeanwhileReachesTheNextBox) {
    Write({Active("one"), Active("two")});
    dialogs.typed = {""};
    Set(keys::SelectedIcon, "1");
    // The first box has already been recorded with icon "1" when this runs. The second must show
    // icon "3", so the icon is read again for each box, unlike the sound choice, which holds for
    // the whole run.
    dialogs.whileOpen = [&] { Set(keys::SelectedIcon, "3"); };
    EXPECT_EQ(Run(), RunEnd::Finished);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].code, box::Critical + box::OkCancel);
    EXPECT_EQ(dialogs.boxes[1].code, box::Information + box::OkCancel);
}

// A raw preview line and the three fields it must split into; the body always carries five leading
// spaces.
struct SplitCase {
    const char* name;
    std::string line;
    PreviewFields fields;
};

TEST(SplitPreviewLine, SplitsAtTheSeparatorAndShowsWhatThereIsOtherwise) {
    // The separator is character 255, either as the UTF-8 pair C3 BF or as a lone byte FF. Byte 10
    // hex before it makes it plain text, and two such bytes give one. A field that is not valid
    // UTF-8 is read one byte per character: ED A0 80 becomes C3 AD, C2 A0 and E2 82 AC. The first
    // two separators split the line, and later ones stay in the time text, always written as C3
    // BF.
    const std::vector<SplitCase> cases = {
        {"personal message",
         "bob, jim,\xC3\xBFStaff meeting\xC3\xBF"
         "At 09:30 am",
         {"bob, jim,", "     Staff meeting", "At 09:30 am"}},
        {"general message without time text",
         "\xC3\xBF"
         "Body\xC3\xBF",
         {"", "     Body", ""}},
        {"lone byte separators from a single-byte caller",
         "Ann,\xFF"
         "Caf\xE9 at noon\xFF"
         "At 12:00 PM",
         {"Ann,", "     Caf\xC3\xA9 at noon", "At 12:00 PM"}},
        {"no separator: the whole line is the text",
         "just some text",
         {"", "     just some text", ""}},
        {"one separator: no time text", "Ann,\xC3\xBFtext", {"Ann,", "     text", ""}},
        {"further separators stay in the time text",
         "a\xC3\xBF"
         "b\xC3\xBF"
         "c\xC3\xBF"
         "d",
         {"a", "     b",
          "c\xC3\xBF"
          "d"}},
        {"further lone byte separators too",
         "a\xFF"
         "b\xFF"
         "c\xFF"
         "d \xC3\xA9",
         {"a", "     b",
          "c\xC3\xBF"
          "d \xC3\xA9"}},
        {"an encoded surrogate is no UTF-8: the field is read byte by byte",
         "\xC3\xBF"
         "x\xED\xA0\x80y\xC3\xBF",
         {"", "     x\xC3\xAD\xC2\xA0\xE2\x82\xACy", ""}},
        {"other accented letters are not separators",
         "\xC3\xA9\xC3\xBF\xC3\xBE",
         {"\xC3\xA9", "     \xC3\xBE", ""}},
        {"escaped characters 255 and escapes belong to the text",
         "Ha\x10\xC3\xBF,\xC3\xBFL'Ha\x10\xC3\xBF \x10\x10\xC3\xBF"
         "At \x10\xC3\xBF",
         {"Ha\xC3\xBF,", "     L'Ha\xC3\xBF \x10", "At \xC3\xBF"}},
        {"an escape before anything else is itself",
         "\x10"
         "a\xC3\xBF\x10\xC3\xBF"
         "b\x10",
         {"\x10"
          "a",
          "     \xC3\xBF"
          "b\x10",
          ""}},
        {"shell characters are plain text",
         "\xC3\xBF$(rm -rf ~); `id` | 'q' \"d\" &\xC3\xBF*",
         {"", "     $(rm -rf ~); `id` | 'q' \"d\" &", "*"}},
    };
    for (const auto& c : cases) {
        // Names the failing case, since the three comparisons below look alike in all of them.
        SCOPED_TRACE(c.name);
        PreviewFields f = SplitPreviewLine(c.line);
        EXPECT_EQ(f.HeaderText, c.fields.HeaderText);
        EXPECT_EQ(f.BodyText, c.fields.BodyText);
        EXPECT_EQ(f.TimeText, c.fields.TimeText);
    }
}

// An empty argument still gets its space, so the third line ends in one; dropping it would change
// the text that is split.
TEST(CommandLineOf, JoinsTheArgumentsWithOneSpace) {
    EXPECT_EQ(CommandLineOf({}), "");
    EXPECT_EQ(CommandLineOf({"a"}), "a");
    EXPECT_EQ(CommandLineOf({"bob,\xC3\xBFStaff", "meeting\xC3\xBF", ""}),
              "bob,\xC3\xBFStaff meeting\xC3\xBF ");
}

}  // namespace
}  // namespace tarnwick::checker
