// The sound player against a recording device and scripted boxes: which commands go out, in
// which order, and what the user sees when one fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mm_player.h"
#include "test_doubles.h"

namespace tarnwick {
namespace {

using testing::RecordingSoundDevice;
using testing::ScriptedDialogs;
using Strings = std::vector<std::string>;

// Each test drives an MMPlayerCls built on a device that records what it is sent and dialogs that
// record the boxes shown, then reads both back together with the player's public LastCommand,
// LastResult and ReturnBuffer. A test scripts the device first: results holds one code per command
// in the order they go out, errorTexts the text for a code, reply the answer to a command. With
// nothing scripted, a command yields 0. MIDI operations arrive as text in commands, waves as file
// and flags in played.
constexpr int kNotOpen = 263;
const std::string kNotOpenText = "Nothing is open under that name.";

// The order of the members matters: player is built from the other two, so they must be declared
// before it, and they are then destroyed after it.
struct Player {
    RecordingSoundDevice device;
    ScriptedDialogs dialogs;
    MMPlayerCls player{device, dialogs};
};

TEST(SoundPlayer, StartsWithABufferOfSpacesAndSendsNothingOfItsOwn) {
    RecordingSoundDevice device;
    ScriptedDialogs dialogs;
    {
        // The inner block destroys the player before the device is looked at, so a command sent by
        // the destructor would be caught as well.
        MMPlayerCls player(device, dialogs);
        EXPECT_EQ(player.ReturnBuffer, std::string(128, ' '));
    }
    EXPECT_TRUE(device.commands.empty());
    EXPECT_TRUE(device.played.empty());
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The expected list must not be empty, because its last entry is compared with LastCommand.
struct CommandCase {
    const char* name;
    std::function<void(MMPlayerCls&)> call;
    Strings expected;
};

class SoundPlayerCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SoundPlayerCommands, SendsExactlyTheseStringsInOrder) {
    Player p;
    GetParam().call(p.player);
    EXPECT_EQ(p.device.commands, GetParam().expected);
    EXPECT_EQ(p.player.LastCommand, GetParam().expected.back());
    EXPECT_EQ(p.player.LastResult, "0");
}

// The path goes into the command as it stands, with its space and without quotes. Later commands
// reach the file through the alias, not through the path.
const std::string kOpen = "open C:\\My Music\\tune one.mid type sequencer alias mysound";

INSTANTIATE_TEST_SUITE_P(
    Operations, SoundPlayerCommands,
    ::testing::Values(
        CommandCase{
            "Load", [](MMPlayerCls& m) { m.LoadMIDI("C:\\My Music\\tune one.mid"); }, {kOpen}},
        CommandCase{"LoadPlay",
                    [](MMPlayerCls& m) { m.LoadPlayMIDI("C:\\My Music\\tune one.mid"); },
                    {kOpen, "play mysound from 1"}},
        CommandCase{"Play", [](MMPlayerCls& m) { m.PlayMIDI(); }, {"play mysound from 1"}},
        CommandCase{"Stop", [](MMPlayerCls& m) { m.StopMIDI(); }, {"stop mysound"}},
        CommandCase{"StopClose",
                    [](MMPlayerCls& m) { m.StopCloseMIDI(); },
                    {"stop mysound", "close mysound"}},
        CommandCase{"Close", [](MMPlayerCls& m) { m.CloseMIDI(); }, {"close mysound"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SoundPlayer, SecondCommandGoesOutAfterAFailedFirst) {
    struct Case {
        std::function<void(MMPlayerCls&)> call;
        Strings expected;
        std::string lastResult;  // of the second command
    };
    const std::vector<Case> cases = {
        {[](MMPlayerCls& m) { m.LoadPlayMIDI("a.mid"); },
         {"open a.mid type sequencer alias mysound", "play mysound from 1"},
         "0"},
        {[](MMPlayerCls& m) { m.StopCloseMIDI(); }, {"stop mysound", "close mysound"}, "0"},
    };
    for (const Case& c : cases) {
        Player p;
        // The codes are used up in order: the first command fails with 263, the second succeeds.
        // LastResult therefore ends as "0", with no trace of the first failure.
        p.device.results = {kNotOpen, 0};
        c.call(p.player);
        EXPECT_EQ(p.device.commands, c.expected);
        EXPECT_EQ(p.player.LastResult, c.lastResult);
        EXPECT_TRUE(p.dialogs.boxes.empty()) << "failures are silent unless asked for";
    }
}

TEST(SoundPlayer, StopCloseWithNothingOpenShowsOneBoxPerFailedCommand) {
    Player p;
    p.device.results = {kNotOpen, kNotOpen};
    p.device.errorTexts[kNotOpen] = kNotOpenText;
    // The argument true asks for a box per failure; without it the same two failures stay silent,
    // as the next test checks.
    p.player.StopCloseMIDI(true);

    ASSERT_EQ(p.dialogs.boxes.size(), 2u);
    for (const auto& shown : p.dialogs.boxes) {
        EXPECT_EQ(shown.text, kNotOpenText);
        EXPECT_EQ(shown.code, 48);
        EXPECT_EQ(shown.title, "MCI Error Returned");
    }
    EXPECT_EQ(p.player.LastResult, "1") << "the answer of the box replaces the error code";
    EXPECT_EQ(p.player.LastCommand, "close mysound");
}

TEST(SoundPlayer, FailureWithoutReportingLeavesTheCodeInLastResult) {
    Player p;
    p.device.results = {kNotOpen, kNotOpen};
    p.device.errorTexts[kNotOpen] = kNotOpenText;
    p.player.StopCloseMIDI();
    EXPECT_TRUE(p.dialogs.boxes.empty());
    EXPECT_EQ(p.player.LastResult, std::to_string(kNotOpen));
}

// Both loads open under the same alias and the player does not close the first by itself, so it is
// the device that refuses the second one.
TEST(SoundPlayer, SecondLoadFailsSilentlyByDefault) {
    constexpr int kAliasInUse = 289;
    Player p;
    p.device.results = {0, kAliasInUse};
    p.device.errorTexts[kAliasInUse] = "That name is already in use.";
    p.player.LoadMIDI("a.mid");
    p.player.LoadMIDI("b.mid");
    EXPECT_EQ(p.device.commands.size(), 2u);
    EXPECT_EQ(p.player.LastResult, std::to_string(kAliasInUse));
    EXPECT_TRUE(p.dialogs.boxes.empty());
}

TEST(SoundPlayer, ErrorBoxShowsTheAnswerAndTheTextUpToItsEnd) {
    Player p;
    p.dialogs.answers = {2};
    // A text longer than the buffer is cut where the buffer ends, as the fixed buffer did.
    p.device.errorTexts[7] = std::string(200, 'x');
    p.player.ReturnMCIError(7);
    ASSERT_EQ(p.dialogs.boxes.size(), 1u);
    // The buffer holds 128 characters and one goes to the terminating null, which leaves 127 of
    // the 200.
    EXPECT_EQ(p.dialogs.boxes[0].text, std::string(127, 'x'));
    EXPECT_EQ(p.player.LastResult, "2");
    EXPECT_EQ(p.player.ReturnBuffer.size(), 128u);
}

TEST(SoundPlayer, CodeWithoutATextShowsNothing) {
    Player p;
    p.player.LastResult = "before";
    p.player.ReturnMCIError(12345);
    EXPECT_TRUE(p.dialogs.boxes.empty());
    EXPECT_EQ(p.player.LastResult, "before");
}

TEST(SoundPlayer, AnswerIsCopiedIntoTheBufferWithoutChangingItsLength) {
    Player p;
    p.device.reply = "stopped";
    p.player.StopMIDI();
    EXPECT_EQ(p.player.ReturnBuffer.size(), 128u);
    // The seven letters and their null take the first 8 places; the other 120 keep the spaces they
    // started with. The explicit length 8 is needed to get the null into the expected string.
    EXPECT_EQ(p.player.ReturnBuffer.substr(0, 8), std::string("stopped\0", 8));
    EXPECT_EQ(p.player.ReturnBuffer.substr(8), std::string(120, ' '));
}

TEST(SoundPlayer, PlayWaveHandsFileAndFlagsOnUnchanged) {
    Player p;
    p.player.PlayWave("C:\\Sounds\\my tune.wav");
    p.player.PlayWave("Structure\\Skelder.017", 9);
    p.player.PlayWave("skelder.009", 8);
    ASSERT_EQ(p.device.played.size(), 3u);
    EXPECT_EQ(p.device.played[0].file, "C:\\Sounds\\my tune.wav");
    // The first call gives no flags, so this is the default value.
    EXPECT_EQ(p.device.played[0].flags, 1);
    EXPECT_EQ(p.device.played[1].file, "Structure\\Skelder.017");
    EXPECT_EQ(p.device.played[1].flags, 9);
    EXPECT_EQ(p.device.played[2].flags, 8);
    EXPECT_TRUE(p.device.commands.empty());
}

}  // namespace
}  // namespace tarnwick
