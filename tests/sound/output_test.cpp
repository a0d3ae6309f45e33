// Real output: each scenario runs the SDL device under the disk audio driver and the test
// listens to what it wrote. Timings are measured from the first audible sample, so the
// time SDL takes to start does not matter.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio_capture.h"
#include "mci_interpreter.h"
#include "wave_data.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::Capture;
using testing::Report;
using testing::ReportSeconds;
using testing::RunWithDevice;
using testing::SleepSeconds;

constexpr float kSilent = 0.002f;  // a peak below this is silence
constexpr double kAudible = 0.02;  // an RMS above this is a sound

const std::string kStructure = std::string(TARNWICK_TEST_HOME) + "/Structure/";
const std::string kNoBeep = kStructure + "Skelder.017";
const std::string kTune = kStructure + "skelder.003";

// Sends a command and reports its result under tag.
void SendAndReport(SdlSoundDevice& d, const std::string& tag, const std::string& command) {
    std::string buffer;
    Report(tag + " " + std::to_string(d.SendCommand(command, buffer)));
}

std::string OpenTune(const std::string& file) {
    return "open " + file + " type sequencer alias mysound";
}

// Test waves: pure tones whose pitch tells which file was heard.
class SoundOutput : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("tarnwick_sound_waves_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        low_ = tone("low tone.wav", 440, 0.2);
        high_ = tone("high.wav", 1000, 0.2);
        longLow_ = tone("long.wav", 440, 0.3);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    static std::string tone(const std::string& name, double freq, double seconds) {
        constexpr int rate = 22050;
        std::vector<double> s(static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < s.size(); ++i) {
            s[i] = 0.5 * std::sin(2 * M_PI * freq * static_cast<double>(i) / rate);
        }
        return write(name, s, rate);
    }

    static std::string write(const std::string& name, const std::vector<double>& s, int rate) {
        const auto bytes = EncodeWave(ToPcm16(s), rate);
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Seconds of silence, then, when toneAtTheEnd, a tenth of a second of 1000 Hz.
    static std::string silence(const std::string& name, double seconds, bool toneAtTheEnd) {
        constexpr int rate = 22050;
        std::vector<double> s(static_cast<std::size_t>(seconds * rate));
        if (toneAtTheEnd) {
            for (std::size_t i = s.size() - rate / 10; i < s.size(); ++i) {
                s[i] = 0.5 * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / rate);
            }
        }
        return write(name, s, rate);
    }

    // Seconds of silence after the last sound in the capture.
    static double QuietAtTheEnd(const Capture& c) {
        return c.Seconds() - static_cast<double>(c.LastSound(kSilent)) / c.rate;
    }

    static inline fs::path dir_;
    static inline std::string low_, high_, longLow_;
};

TEST_F(SoundOutput, WavePlaysOnceInTheBackground) {
    const Capture c = RunWithDevice([&](SdlSoundDevice& d) {
        ReportSeconds("took", [&] { d.PlaySound(low_, sound::Async); });
        SleepSeconds(0.7);
    });
    ASSERT_TRUE(c.finished) << c.report;
    const long onset = c.FirstSound();
    ASSERT_GE(onset, 0) << "nothing was heard";
    EXPECT_GT(c.Rms(onset, 0.02, 0.15), kAudible);
    EXPECT_NEAR(c.Frequency(onset, 0.02, 0.15), 440, 15);
    EXPECT_LT(c.Peak(onset, 0.3, 10), kSilent) << "a plain play must not repeat";
    EXPECT_LT(c.Number("took"), 0.15) << "the background play waited";
}

// 9 asks for a repeat in the background; 8, the repeat alone, behaves the same, since a
// repeat that waited would never return.
TEST_F(SoundOutput, RepeatedWaveSoundsPastItsLengthWithoutWaiting) {
    for (int flags : {9, 8}) {
        const Capture c = RunWithDevice([&](SdlSoundDevice& d) {
            ReportSeconds("took", [&] { d.PlaySound(low_, flags); });
            SleepSeconds(1.0);
        });
        ASSERT_TRUE(c.finished) << "flags " << flags << c.report;
        const long onset = c.FirstSound();
        ASSERT_GE(onset, 0) << "flags " << flags;
        EXPECT_GT(c.Rms(onset, 0.6, 0.85), kAudible) << "flags " << flags;
        EXPECT_NEAR(c.Frequency(onset, 0.6, 0.85), 440, 15) << "flags " << flags;
        EXPECT_LT(c.Number("took"), 0.15) << "flags " << flags;
    }
}

TEST_F(SoundOutput, WaitingPlayReturnsWhenTheWaveIsDone) {
    const Capture c = RunWithDevice(
        [&](SdlSoundDevice& d) { ReportSeconds("took", [&] { d.PlaySound(longLow_, 0); }); });
    ASSERT_TRUE(c.finished) << c.report;
    EXPECT_GE(c.Number("took"), 0.25);
    EXPECT_LT(c.Number("took"), 1.5);
    EXPECT_GT(c.Rms(c.FirstSound(), 0.02, 0.25), kAudible);
}

// The next wave ends a repeat: an audible one, or the silence "No Beep" loops, which must
// not bring a default sound instead.
TEST_F(SoundOutput, NextWaveEndsARepeatingOne) {
    struct Case {
        std::string next;
        int flags;
        double lastHeard;  // pitch of the last sound in the capture
    };
    const std::vector<Case> cases = {{high_, 1, 1000}, {kNoBeep, 9, 440}};
    for (const Case& k : cases) {
        const Capture c = RunWithDevice([&](SdlSoundDevice& d) {
            d.PlaySound(low_, 9);
            SleepSeconds(0.5);
            d.PlaySound(k.next, k.flags);
            SleepSeconds(0.8);
        });
        ASSERT_TRUE(c.finished) << k.next << c.report;
        const long onset = c.FirstSound();
        ASSERT_GE(onset, 0) << k.next;
        EXPECT_NEAR(c.Frequency(onset, 0.1, 0.3), 440, 15) << k.next;
        EXPECT_NEAR(c.Frequency(c.LastSound(kSilent), -0.1, -0.01), k.lastHeard, 40) << k.next;
        EXPECT_GT(QuietAtTheEnd(c), 0.4) << k.next << ": the repeat went on";
    }
}

TEST_F(SoundOutput, MissingFileGivesTheDefaultSoundOnce) {
    struct Case {
        const char* what;
        testing::Environment env;
        int flags;
    };
    const std::vector<Case> cases = {
        {"the desktop's bell", {}, 1},
        {"our own tone, no theme installed", {{"XDG_DATA_DIRS", "/nonexistent"}}, 9},
    };
    for (const Case& k : cases) {
        const Capture c = RunWithDevice(
            [&](SdlSoundDevice& d) {
                d.PlaySound((dir_ / "no such sound.wav").string(), k.flags);
                SleepSeconds(1.2);
            },
            k.env);
        ASSERT_TRUE(c.finished) << k.what << c.report;
        const long onset = c.FirstSound();
        ASSERT_GE(onset, 0) << k.what << ": nothing was heard";
        EXPECT_LT(c.Peak(onset, 0.7, 10), kSilent) << k.what << ": the default sound repeated";
    }
}

// The size the process holds in memory now, in megabytes.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

// A gigabyte of custom sound, mostly a hole in the file: a wave whose first 0.2 seconds are a
// tone, or no wave at all. Either plays without the file being read into memory.
TEST_F(SoundOutput, HugeFileIsNeverReadWhole) {
    struct Case {
        const char* what;
        bool wave;
        double pitch;  // what is heard first: the tone, or the default sound (any pitch)
    };
    for (const Case& k : {Case{"a wave", true, 1000}, Case{"not a wave", false, 0}}) {
        const fs::path path = dir_ / "huge.wav";
        {
            constexpr std::uint64_t kSize = 1ull << 30;
            std::vector<std::uint8_t> head(64, 'x');
            if (k.wave) {
                std::vector<double> tone(22050 / 5);
                for (std::size_t i = 0; i < tone.size(); ++i)
                    tone[i] = 0.5 * std::sin(2 * M_PI * 1000 * static_cast<double>(i) / 22050);
                head = EncodeWave(ToPcm16(tone), 22050);
                const std::uint32_t dataBytes = static_cast<std::uint32_t>(kSize - 44);
                for (int i = 0; i < 4; ++i)
                    head[40 + i] = static_cast<std::uint8_t>(dataBytes >> (8 * i));
            }
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(head.data()),
                       static_cast<std::streamsize>(head.size()));
            fs::resize_file(path, kSize);
        }
        const Capture c = RunWithDevice([&](SdlSoundDevice& d) {
            d.PlaySound(low_, sound::Async);  // the player and the mixer are up and warm
            SleepSeconds(0.3);
            const double before = ResidentMegabytes();
            ReportSeconds("took", [&] { d.PlaySound(path.string(), sound::Async); });
            SleepSeconds(0.8);
            Report("grew " + std::to_string(ResidentMegabytes() - before));
            d.PlaySound(kNoBeep, sound::Async);
        });
        fs::remove(path);
        ASSERT_TRUE(c.finished) << k.what << c.report;
        EXPECT_LT(c.Number("grew"), 50) << k.what << c.report;
        const long onset = c.FirstSound();
        ASSERT_GE(onset, 0) << k.what;
        // The warm-up tone for 0.2 seconds, then from about 0.3 the huge file's own sound.
        EXPECT_GT(c.Rms(onset, 0.35, 0.45), kAudible) << k.what << ": nothing of it was heard";
        if (k.pitch > 0) {
            EXPECT_NEAR(c.Frequency(onset, 0.35, 0.45), k.pitch, 30) << k.what;
        }
    }
}

// A program that ends right after a sound (the checker after its end sound) still lets it be
// heard to its end; a repeat stops with the program.
TEST_F(SoundOutput, ProgramEndLetsALastSoundFinishButEndsARepeat) {
    const Capture once = RunWithDevice([&](SdlSoundDevice& d) {
        d.PlaySound((dir_ / "no such end sound.wav").string(), sound::Async);
    });
    ASSERT_TRUE(once.finished) << once.report;
    const long onset = once.FirstSound();
    ASSERT_GE(onset, 0) << "the default sound was cut off before it was heard";
    EXPECT_GT(once.Rms(onset, 0.0, 0.1), kAudible);

    const Capture repeat = RunWithDevice([&](SdlSoundDevice& d) { d.PlaySound(low_, 9); });
    ASSERT_TRUE(repeat.finished) << repeat.report;
    EXPECT_LT(repeat.Seconds(), 1.0) << "the program waited for a repeat to end";
}

// A last wave of silence has nothing to be heard, so the program ends without waiting it out
// (and, as the first sound of a run, without starting the device); silence that ends in a
// sound still plays to its end.
TEST_F(SoundOutput, ProgramEndSkipsASilentLastWaveOnly) {
    struct Case {
        const char* what;
        std::string file;
        bool heardAtTheEnd;
    };
    const std::vector<Case> cases = {
        {"two seconds of silence", silence("quiet.wav", 2.0, false), false},
        {"silence ending in a tone", silence("late.wav", 2.0, true), true},
        {"the shipped end sound", kNoBeep, false},
    };
    for (const Case& k : cases) {
        const Capture c =
            RunWithDevice([&](SdlSoundDevice& d) { d.PlaySound(k.file, sound::Async); });
        ASSERT_TRUE(c.finished) << k.what << c.report;
        if (k.heardAtTheEnd) {
            const long last = c.LastSound(kSilent);
            ASSERT_GE(last, 0) << k.what << ": nothing was heard";
            EXPECT_GT(static_cast<double>(last) / c.rate, 1.9) << k.what << ": cut off";
            EXPECT_NEAR(c.Frequency(last, -0.08, -0.01), 1000, 40) << k.what;
        } else {
            EXPECT_LT(c.Seconds(), 1.0) << k.what << ": the program waited for the silence";
            // Nothing was playing that it could stop, so the device need not even start.
            EXPECT_EQ(c.report.find("audio "), std::string::npos) << k.what << c.report;
        }
    }
}

// Starting audio must not make the bus library launch a desktop bus nobody asked for: a
// display without a bus address is where it would try.
TEST_F(SoundOutput, AudioStartLaunchesNoDesktopBus) {
    const fs::path bin = dir_ / "bin";
    const fs::path marker = dir_ / "bus launched";
    fs::create_directories(bin);
    std::ofstream(bin / "dbus-launch") << "#!/bin/sh\ntouch '" << marker.string() << "'\nexit 1\n";
    fs::permissions(bin / "dbus-launch", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    const Capture c = RunWithDevice(
        [&](SdlSoundDevice& d) {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            d.PlaySound(low_, sound::Async);
            Report(std::string("bus after ") +
                   (std::getenv("DBUS_SESSION_BUS_ADDRESS") ? "named" : "unnamed"));
        },
        {{"DISPLAY", ":4242"}, {"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")}});
    ASSERT_TRUE(c.finished) << c.report;
    EXPECT_FALSE(fs::exists(marker)) << "a desktop bus was launched";
    EXPECT_NE(c.report.find("bus after unnamed"), std::string::npos) << c.report;
    EXPECT_GE(c.FirstSound(), 0) << "the sound was not played";
}

// The desktop's settings, as a stand-in gsettings on PATH gives them, choose the theme the
// alerts come from and can turn the event sounds off, the default sound included.
TEST_F(SoundOutput, DesktopSoundSettingsChooseTheThemeOrSilence) {
    const fs::path home = dir_ / "data";
    fs::create_directories(home / "sounds/ocean/stereo");
    std::ofstream(home / "sounds/ocean/index.theme")
        << "[Sound Theme]\nName=Ocean\nInherits=freedesktop\nDirectories=stereo\n";
    fs::copy_file(high_, home / "sounds/ocean/stereo/dialog-error.wav",
                  fs::copy_options::overwrite_existing);
    const char* path = std::getenv("PATH");
    const auto desktop = [&](const std::string& name, const std::string& settings) {
        const fs::path bin = dir_ / name;
        fs::create_directories(bin);
        std::ofstream(bin / "gsettings") << "#!/bin/sh\nprintf '" << settings << "'\n";
        fs::permissions(bin / "gsettings", fs::perms::owner_all);
        return testing::Environment{{"XDG_DATA_HOME", home.string()},
                                    {"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")}};
    };
    const auto ocean = desktop("ocean-desktop",
                               "org.gnome.desktop.sound event-sounds true\\n"
                               "org.gnome.desktop.sound theme-name \\047ocean\\047\\n");
    const auto muted = desktop("muted-desktop", "org.gnome.desktop.sound event-sounds false\\n");

    const Capture themed = RunWithDevice(
        [](SdlSoundDevice& d) {
            d.PlayAlert(AlertKind::Error);
            SleepSeconds(0.4);
        },
        ocean);
    ASSERT_TRUE(themed.finished) << themed.report;
    const long onset = themed.FirstSound();
    ASSERT_GE(onset, 0) << "the theme's alert was not heard";
    EXPECT_NEAR(themed.Frequency(onset, 0.02, 0.15), 1000, 15) << "not the theme's own sound";

    const Capture quiet = RunWithDevice(
        [&](SdlSoundDevice& d) {
            d.PlayAlert(AlertKind::Warning);
            SleepSeconds(0.3);
            d.PlaySound((dir_ / "no such sound.wav").string(), sound::Async);
            SleepSeconds(0.5);
            d.PlaySound(low_, sound::Async);  // a wave of the program's own still plays
            SleepSeconds(0.3);
        },
        muted);
    ASSERT_TRUE(quiet.finished) << quiet.report;
    const long first = quiet.FirstSound();
    ASSERT_GE(first, 0) << "the program's own wave was not heard";
    EXPECT_GT(static_cast<double>(first) / quiet.rate, 0.7) << "an event sound was heard";
    EXPECT_NEAR(quiet.Frequency(first, 0.02, 0.15), 440, 15);
}

TEST_F(SoundOutput, MidiSequenceSounds) {
    const Capture c = RunWithDevice([&](SdlSoundDevice& d) {
        SendAndReport(d, "open", OpenTune(kTune));
        SendAndReport(d, "play", "play mysound from 1");
        SleepSeconds(1.5);
        SendAndReport(d, "stop", "stop mysound");
        SendAndReport(d, "close", "close mysound");
    });
    ASSERT_TRUE(c.finished) << c.report;
    for (const char* step : {"open", "play", "stop", "close"}) {
        EXPECT_EQ(c.Number(step), 0) << step << "\n" << c.report;
    }
    const long onset = c.FirstSound();
    ASSERT_GE(onset, 0) << "the tune was not heard";
    EXPECT_GT(c.Rms(onset, 0, 0.8), kAudible / 2);
}

TEST_F(SoundOutput, WaveFileIsNotASequence) {
    const Capture c =
        RunWithDevice([&](SdlSoundDevice& d) { SendAndReport(d, "open", OpenTune(low_)); });
    ASSERT_TRUE(c.finished) << c.report;
    EXPECT_EQ(c.Number("open"), mci::NotASequence) << c.report;
}

TEST_F(SoundOutput, AlertSoundsOnlyWhenNothingElsePlays) {
    for (AlertKind kind : {AlertKind::Error, AlertKind::Question, AlertKind::Warning,
                           AlertKind::Information, AlertKind::Default}) {
        const Capture c = RunWithDevice([&](SdlSoundDevice& d) {
            d.PlayAlert(kind);
            SleepSeconds(0.6);
        });
        ASSERT_TRUE(c.finished) << c.report;
        EXPECT_GT(c.Peak(0, 0, c.Seconds()), kAudible) << static_cast<int>(kind);
    }
    // What "No Beep" relies on: the silent loop keeps every alert away.
    const Capture quiet = RunWithDevice([&](SdlSoundDevice& d) {
        d.PlaySound(kNoBeep, 9);
        SleepSeconds(0.1);
        d.PlayAlert(AlertKind::Error);
        SleepSeconds(0.6);
    });
    ASSERT_TRUE(quiet.finished) << quiet.report;
    EXPECT_LT(quiet.Peak(0, 0, quiet.Seconds()), kSilent);
}

TEST(ShippedSounds, AreLaidOutAndEachPlays) {
    struct Shipped {
        std::string name;
        bool silent;
    };
    std::vector<Shipped> waves;
    for (int n : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        waves.push_back({"skelder.0" + std::string(n < 10 ? "0" : "") + std::to_string(n), false});
    }
    waves.push_back({"Skelder.017", true});
    for (const Shipped& w : waves) EXPECT_TRUE(fs::is_regular_file(kStructure + w.name)) << w.name;

    // Decoding each through the open mixer is what playing it does; its length and level
    // tell a real effect from silence and from a broken file.
    const Capture c = RunWithDevice([&](SdlSoundDevice& d) {
        SendAndReport(d, "tune", OpenTune(kTune));
        for (const Shipped& w : waves) {
            Mix_Chunk* chunk = Mix_LoadWAV((kStructure + w.name).c_str());
            if (!chunk) continue;
            int frequency = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&frequency, &format, &channels);
            const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
            int peak = 0;
            for (Uint32 i = 0; i < chunk->alen / 2; ++i)
                peak = std::max(peak, std::abs(samples[i] + 0));
            Report("seconds:" + w.name + " " +
                   std::to_string(chunk->alen / 2.0 / channels / frequency));
            Report("peak:" + w.name + " " + std::to_string(peak));
            Mix_FreeChunk(chunk);
        }
    });
    ASSERT_TRUE(c.finished) << c.report;
    EXPECT_EQ(c.Number("tune"), 0) << "skelder.003 is no MIDI sequence";
    for (const Shipped& w : waves) {
        const double seconds = c.Number("seconds:" + w.name);
        EXPECT_GT(seconds, 0.1) << w.name << " did not decode or is too short";
        EXPECT_LT(seconds, 3.0) << w.name;
        if (w.silent) {
            EXPECT_EQ(c.Number("peak:" + w.name), 0) << w.name;
        } else {
            EXPECT_GT(c.Number("peak:" + w.name), 8000) << w.name;
        }
    }
}

TEST(SoundWithoutDevice, ProgramsRunOnSilentlyThroughTheDummyDriver) {
    const Capture c = RunWithDevice(
        [](SdlSoundDevice& d) {
            ReportSeconds("took", [&] {
                d.PlaySound(kStructure + "skelder.001", 0);
                d.PlaySound(kStructure + "skelder.009", 8);
                d.PlayAlert(AlertKind::Warning);
                SendAndReport(d, "open", OpenTune(kTune));
                SendAndReport(d, "play", "play mysound from 1");
                SendAndReport(d, "close", "close mysound");
            });
        },
        {{"SDL_AUDIODRIVER", "no-such-driver"}}, 10.0);
    ASSERT_TRUE(c.finished) << "hung or failed: " << c.report;
    EXPECT_NE(c.report.find("driver dummy"), std::string::npos) << c.report;
    for (const char* step : {"open", "play", "close"}) EXPECT_EQ(c.Number(step), 0) << step;
    EXPECT_LT(c.Number("took"), 3.0);
}

}  // namespace
}  // namespace tarnwick
