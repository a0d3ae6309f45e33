// The media-command rules on a fake sequencer: which commands succeed in which state, what a
// failure returns, and that every failure can be put into words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "mci_interpreter.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// Records what the interpreter asked of the sequencer; files whose name holds "notmidi"
// are refused as a real one would refuse a wave.
class FakeSequencer : public SequencerBackend {
  public:
    // The attempt is logged before the name is judged, so a refused file still leaves a "load"
    // entry. Only the file name goes into the log, which keeps the expected lists free of the
    // temporary directory.
    std::optional<int> Load(const std::string& file) override {
        log.push_back("load " + fs::path(file).filename().string());
        if (file.find("notmidi") != std::string::npos) return std::nullopt;
        // Handles count up from 1 and are never reused, so a tune loaded again after a release
        // gets a new number.
        live.insert(next);
        return next++;
    }
    bool Play(int handle) override {
        log.push_back("play " + std::to_string(handle));
        return playable;
    }
    void Stop(int handle) override { log.push_back("stop " + std::to_string(handle)); }
    void Release(int handle) override {
        log.push_back("release " + std::to_string(handle));
        live.erase(handle);
    }

    std::vector<std::string> log;
    // Handles loaded and not yet released; whatever is left here at the end was leaked by the
    // interpreter.
    std::set<int> live;
    int next = 1;
    bool playable = true;
};

// Gives each test real files in a directory of its own and an interpreter on a fresh fake. The
// interpreter's answers are checked through send(), and what reached the sequencer through
// backend.log.
class MciCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name in the path keeps tests of this fixture out of each other's files.
        dir_ =
            fs::temp_directory_path() /
            ("tarnwick_mci_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "My Tunes");
        // The space in the directory name makes every test that opens this tune cover unquoted
        // names with spaces. Four bytes are enough, since the fake judges a file by its name and
        // not by its content.
        tune_ = write("My Tunes/happy tune.mid", "MThd");
        notMidi_ = write("notmidi.wav", "RIFF");
        empty_ = write("empty.mid", "");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to a test.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }

    // The buffer starts out filled to prove that Send empties it, whether the command succeeds or
    // fails.
    int send(const std::string& command) {
        std::string buffer = "left over";
        int result = mci.Send(command, buffer);
        EXPECT_EQ(buffer, "") << command;
        return result;
    }

    static std::string openCommand(const std::string& file, const std::string& alias = "mysound") {
        return "open " + file + " type sequencer alias " + alias;
    }

    fs::path dir_;
    std::string tune_, notMidi_, empty_;
    FakeSequencer backend;
    // Declared after backend, which it refers to: members are destroyed in reverse order, so the
    // fake is still there when the interpreter releases its open aliases.
    MciInterpreter mci{backend};
};

TEST_F(MciCommands, FollowsTheLifecycleOfOneAlias) {
    struct Step {
        std::string command;
        int expected;
    };
    // One interpreter takes all the steps in order, so each expected code depends on the steps
    // before it. MySound clashing with mysound and the capital STOP show that case does not matter
    // in aliases or command words.
    const std::vector<Step> steps = {
        {"play mysound from 1", mci::NotOpen},
        {"stop mysound", mci::NotOpen},
        {"close mysound", mci::NotOpen},
        {openCommand(tune_), mci::Success},
        {openCommand(tune_), mci::AliasInUse},
        {"open " + tune_ + " type sequencer alias MySound", mci::AliasInUse},
        {"play mysound from 1", mci::Success},
        {"stop mysound", mci::Success},
        {"play mysound", mci::Success},
        {"STOP MYSOUND", mci::Success},
        {"close mysound", mci::Success},
        {"close mysound", mci::NotOpen},
        {"play mysound from 1", mci::NotOpen},
        {openCommand(tune_), mci::Success},
    };
    for (const Step& s : steps) EXPECT_EQ(send(s.command), s.expected) << s.command;
    // Fourteen commands make only seven calls: those answered NotOpen or AliasInUse never reach
    // the sequencer, so an alias in use is noticed before the file is loaded. The last tune is
    // still open here, so its release is not in the list.
    EXPECT_EQ(backend.log,
              (std::vector<std::string>{"load happy tune.mid", "play 1", "stop 1", "play 1",
                                        "stop 1", "release 1", "load happy tune.mid"}));
}

TEST_F(MciCommands, RefusesWhatCannotBeOpened) {
    struct Case {
        std::string command;
        int expected;
    };
    // A missing file, an empty one and a directory all count as not found. The two spaces after
    // "open" in one case leave the file name empty.
    const std::vector<Case> cases = {
        {openCommand((dir_ / "missing.mid").string()), mci::FileNotFound},
        {openCommand(empty_), mci::FileNotFound},
        {openCommand(dir_.string()), mci::FileNotFound},
        {openCommand(notMidi_), mci::NotASequence},
        {"open " + tune_ + " type waveaudio alias mysound", mci::UnsupportedType},
        {"open " + tune_ + " alias mysound", mci::MissingParameter},
        {"open " + tune_ + " type sequencer", mci::MissingParameter},
        {"open  type sequencer alias mysound", mci::MissingParameter},
        {openCommand(tune_) + " wait", mci::UnexpectedWord},
        {"", mci::UnknownCommand},
        {"pause mysound", mci::UnknownCommand},
    };
    for (const Case& c : cases) EXPECT_EQ(send(c.command), c.expected) << c.command;
    // None of them took the alias.
    EXPECT_EQ(send(openCommand(tune_)), mci::Success);
}

TEST_F(MciCommands, FileNameMayHoldSpacesAndTheWordType) {
    // The name itself holds " type ", so cutting the command at the first one would give a file
    // ending in "the" and a type starting with "of".
    const std::string odd = write("the type of tune.mid", "MThd");
    EXPECT_EQ(send(openCommand(tune_, "a")), mci::Success);
    EXPECT_EQ(send(openCommand(odd, "b")), mci::Success);
    // The log must show the plain name again, so the quotes are stripped before the file is
    // loaded.
    EXPECT_EQ(send(openCommand("\"" + tune_ + "\"", "c")), mci::Success);
    EXPECT_EQ(backend.log,
              (std::vector<std::string>{"load happy tune.mid", "load the type of tune.mid",
                                        "load happy tune.mid"}));
}

TEST_F(MciCommands, FindsAFileWrittenWithBackslashesAndOtherCase) {
    // Only the part below dir_ is altered; the log must then hold the name as it is spelled on
    // disk, not as it was sent.
    const std::string windowsStyle = dir_.string() + "\\MY TUNES\\Happy Tune.MID";
    EXPECT_EQ(send(openCommand(windowsStyle)), mci::Success);
    EXPECT_EQ(backend.log, (std::vector<std::string>{"load happy tune.mid"}));
}

TEST_F(MciCommands, PlayAndStopCheckTheirWords) {
    ASSERT_EQ(send(openCommand(tune_)), mci::Success);
    EXPECT_EQ(send("play"), mci::MissingParameter);
    EXPECT_EQ(send("play mysound from"), mci::UnexpectedWord);
    EXPECT_EQ(send("play mysound to 5"), mci::UnexpectedWord);
    EXPECT_EQ(send("stop mysound now"), mci::UnexpectedWord);
    EXPECT_EQ(send("close"), mci::MissingParameter);
    // Comes last because it makes every later play fail. Getting CannotPlay rather than NotOpen
    // also shows that the rejected commands above left the alias open.
    backend.playable = false;
    EXPECT_EQ(send("play mysound from 1"), mci::CannotPlay);
}

TEST_F(MciCommands, AliasesAreIndependentAndAllReleasedAtTheEnd) {
    {
        // A separate interpreter in its own block, so that its destructor runs before the final
        // check while the fake lives on.
        MciInterpreter own(backend);
        std::string buffer;
        EXPECT_EQ(own.Send(openCommand(tune_, "first"), buffer), mci::Success);
        EXPECT_EQ(own.Send(openCommand(tune_, "second"), buffer), mci::Success);
        EXPECT_EQ(own.Send("close first", buffer), mci::Success);
        EXPECT_EQ(own.Send("play second from 1", buffer), mci::Success);
        EXPECT_EQ(own.Send(openCommand(tune_, "third"), buffer), mci::Success);
        // The three opens got handles 1, 2 and 3, and closing "first" released 1, which leaves 2
        // and 3.
        EXPECT_EQ(backend.live.size(), 2u);
    }
    EXPECT_TRUE(backend.live.empty());
}

TEST(MciErrorTexts, EveryFailureHasATextAndUnknownCodesHaveNone) {
    for (int code :
         {mci::UnknownCommand, mci::MissingParameter, mci::UnexpectedWord, mci::UnsupportedType,
          mci::FileNotFound, mci::NotASequence, mci::AliasInUse, mci::NotOpen, mci::CannotPlay}) {
        std::string text;
        EXPECT_TRUE(MciInterpreter::ErrorText(code, text)) << code;
        EXPECT_FALSE(text.empty()) << code;
        // At most 127 characters, which leaves room for the terminating null in a buffer of 128.
        EXPECT_LT(text.size(), 128u) << "the player's buffer holds 127 characters";
    }
    // An unknown code must return false and leave the caller's text as it was.
    std::string text = "unchanged";
    EXPECT_FALSE(MciInterpreter::ErrorText(12345, text));
    EXPECT_FALSE(MciInterpreter::ErrorText(-1, text));
    EXPECT_EQ(text, "unchanged");
}

}  // namespace
}  // namespace tarnwick
