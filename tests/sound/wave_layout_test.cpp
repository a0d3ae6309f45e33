// Where a wave's samples lie, read from its headers alone: what can be played straight from
// the file, and what cannot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "wave_data.h"

namespace tarnwick {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The tests build a small wave with EncodeWave, patch single header bytes to turn it into another
// format or a damaged file, and write it to a temporary file. ReadWaveLayout then says from the
// headers where the samples lie, or returns nothing when the wave cannot be streamed. The silence
// tests pass that layout on to HoldsOnlySilence, so a readable header is the precondition for
// them. One test replaces the file with a simulated stream of a gigabyte, to count how much gets
// read.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    // The lowest byte goes first, as RIFF stores its numbers: 1u << 30 becomes 0, 0, 0, 64.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 16-bit mono wave of 100 samples at 8000 Hz, as the suite writes them.
Bytes Plain() {
    return EncodeWave(std::vector<std::int16_t>(100, 1000), 8000);
}

std::optional<WaveLayout> Layout(const Bytes& bytes) {
    // The stream is handed over with its position at the end of what was written, so the reader
    // has to find the start by itself. The temporary file disappears when it is closed.
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::optional<WaveLayout> layout = ReadWaveLayout(file);
    std::fclose(file);
    return layout;
}

TEST(WaveLayout, FindsTheSamplesOfWhatCanBeStreamed) {
    struct Case {
        const char* what;
        std::function<Bytes()> bytes;
        std::optional<WaveLayout::Sample> sample;  // empty: cannot be streamed
        std::uint64_t dataLength;
    };
    // The patches rely on the plain 44-byte header: the format tag is at 20, the block align at
    // 32, the bits per sample at 34, the data chunk at 36 with its length at 40, and the samples
    // from 44. The 100 samples of two bytes make the 200 bytes of data expected below.
    const std::vector<Case> cases = {
        {"16-bit PCM", Plain, WaveLayout::Sample::S16, 200},
        {"8-bit PCM",
         [] {
             Bytes b = Plain();
             b[34] = 8, b[32] = 1;  // bits, block align
             return b;
         },
         WaveLayout::Sample::U8, 200},
        {"32-bit float",
         [] {
             Bytes b = Plain();
             // Tag 3 is IEEE float. The same 200 bytes now count as 50 samples of four bytes.
             b[20] = 3, b[34] = 32;
             return b;
         },
         WaveLayout::Sample::F32, 200},
        {"a chunk before the format, odd-sized and padded",
         [] {
             Bytes b = Plain();
             // The chunk gives its length as 3 but takes 4 bytes, since RIFF chunks start at even
             // offsets. A reader that skipped only 3 would look for the next chunk one byte too
             // early. It goes in at 12, right after "WAVE".
             const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
             b.insert(b.begin() + 12, list.begin(), list.end());
             return b;
         },
         WaveLayout::Sample::S16, 200},
        {"data claiming more than the file holds, ending inside a frame",
         [] {
             Bytes b = Plain();
             // The header now claims a gigabyte while 201 bytes follow it. The length is cut to
             // what is there and then down to whole two-byte frames: 200.
             Put32(b, 40, 1u << 30);
             b.push_back(7);
             return b;
         },
         WaveLayout::Sample::S16, 200},
        {"24-bit PCM",
         [] {
             Bytes b = Plain();
             b[34] = 24;
             return b;
         },
         std::nullopt, 0},
        {"compressed",
         [] {
             Bytes b = Plain();
             b[20] = 2;  // ADPCM
             return b;
         },
         std::nullopt, 0},
        {"no RIFF header", [] { return Bytes(64, 'x'); }, std::nullopt, 0},
        {"data before the format",
         [] {
             Bytes b = Plain();
             // The data chunk has to be copied before the resize drops it; it then goes in at 12,
             // ahead of the format chunk.
             Bytes data(b.begin() + 36, b.end());
             b.resize(36);
             b.insert(b.begin() + 12, data.begin(), data.end());
             return b;
         },
         std::nullopt, 0},
        {"cut off inside its header",
         [] {
             Bytes b = Plain();
             // Byte 30 lies inside the format chunk, whose fields run from 20 to 35.
             b.resize(30);
             return b;
         },
         std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<WaveLayout> layout = Layout(c.bytes());
        ASSERT_EQ(layout.has_value(), c.sample.has_value()) << c.what;
        // Past the check above, an empty layout means that none was expected; this also keeps
        // *c.sample below from being read when it is empty.
        if (!layout) continue;
        EXPECT_EQ(layout->sample, *c.sample) << c.what;
        EXPECT_EQ(layout->channels, 1) << c.what;
        EXPECT_EQ(layout->rate, 8000) << c.what;
        EXPECT_EQ(layout->dataLength, c.dataLength) << c.what;
    }
}

// A gigabyte that starts as a wave and holds nothing but zeros after that (a download cut
// short, a file made to size and never filled): every 8 bytes read as one more empty chunk.
// Read as a user's custom sound before every box, it must be judged from its first chunks.
TEST(WaveLayout, GarbageAfterTheHeaderIsJudgedWithoutWalkingTheWholeFile) {
    // This is the state behind the simulated file: its length, the current position and the number
    // of read calls. The callbacks are plain function pointers and capture nothing, so they reach
    // it through the cookie.
    struct Zeros {
        off64_t size = off64_t{1} << 30;
        off64_t at = 0;
        long reads = 0;
    } zeros;
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        auto& z = *static_cast<Zeros*>(cookie);
        ++z.reads;
        // The count is limited to what remains before the end. The inner max turns a position
        // beyond the end into 0, which stdio takes as end of file.
        const std::size_t n = static_cast<std::size_t>(
            std::min<off64_t>(static_cast<off64_t>(size), std::max<off64_t>(z.size - z.at, 0)));
        static const char header[12] = {'R',    'I',    'F', 'F', '\xff', '\xff',
                                        '\xff', '\xff', 'W', 'A', 'V',    'E'};
        for (std::size_t i = 0; i < n; ++i) {
            const off64_t at = z.at + static_cast<off64_t>(i);
            // The position in the file decides the byte, not the position in the buffer, so reads
            // after a seek stay right.
            buffer[i] = at < 12 ? header[at] : 0;
        }
        z.at += static_cast<off64_t>(n);
        return static_cast<ssize_t>(n);
    };
    io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
        auto& z = *static_cast<Zeros*>(cookie);
        // The base is the start, the current position or the end; the result also goes back
        // through offset, as fopencookie requires.
        z.at = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? z.at : z.size) + *offset;
        *offset = z.at;
        return 0;
    };
    std::FILE* file = fopencookie(&zeros, "r", io);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(ReadWaveLayout(file).has_value());
    std::fclose(file);
    // A gigabyte of zeros makes about 134 million empty chunks of 8 bytes. Even in pieces of 8192
    // bytes, walking through it would take 131,072 reads, far above this bound.
    EXPECT_LT(zeros.reads, 10000);
}

// Whether a program may end without waiting for its last wave: only when none of it can be
// heard, anywhere in the wave, in any sample form.
TEST(WaveSilence, TellsSilenceFromAnythingAudible) {
    const auto wave = [](const std::vector<std::int16_t>& samples) {
        return EncodeWave(samples, 8000);
    };
    // Eight-bit samples are unsigned, so silence is the middle level 128, while 0 is the lowest
    // point of the wave.
    const auto eightBit = [](std::uint8_t level) {
        Bytes b = EncodeWave(std::vector<std::int16_t>(100, 0), 8000);
        b[34] = 8, b[32] = 1;
        std::fill(b.begin() + 44, b.end(), level);
        return b;
    };
    const auto floats = [](float value) {
        Bytes b = EncodeWave(std::vector<std::int16_t>(100, 0), 8000);
        // All three fields change together, so the 200 zero bytes become 50 float samples of 0.0.
        b[20] = 3, b[34] = 32, b[32] = 4;
        std::memcpy(&b[44 + 96], &value, sizeof value);  // the last of 50 samples
        return b;
    };
    std::vector<std::int16_t> lateClick(20000, 0);
    lateClick.back() = 3000;
    struct Case {
        const char* what;
        Bytes bytes;
        bool silent;
    };
    const std::vector<Case> cases = {
        {"zeros", wave(std::vector<std::int16_t>(20000, 0)), true},
        {"a bit of dither", wave({0, 1, -1, 2, -2, 0}), true},
        {"no samples at all", wave({}), true},
        {"a click in its last sample, past the first piece read", wave(lateClick), false},
        {"a quiet tone", wave({0, 200, 0, -200}), false},
        {"8-bit at its middle level", eightBit(128), true},
        {"8-bit at its lowest level", eightBit(0), false},
        {"float zeros", floats(0.0f), true},
        {"a float sample at half scale", floats(0.5f), false},
    };
    for (const Case& c : cases) {
        std::FILE* file = std::tmpfile();
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
        const std::optional<WaveLayout> layout = ReadWaveLayout(file);
        // A wave without samples must still yield a layout here, and it counts as silent.
        ASSERT_TRUE(layout) << c.what;
        // The limit of 1,048,576 bytes is far above the longest wave here, 40,000 bytes, so the
        // samples decide and not the length.
        EXPECT_EQ(HoldsOnlySilence(file, *layout, 1 << 20), c.silent) << c.what;
        std::fclose(file);
    }
}

TEST(WaveSilence, LongerThanTheLimitCountsAsAudible) {
    const Bytes b = EncodeWave(std::vector<std::int16_t>(1000, 0), 8000);
    std::FILE* file = std::tmpfile();
    std::fwrite(b.data(), 1, b.size(), file);
    const std::optional<WaveLayout> layout = ReadWaveLayout(file);
    ASSERT_TRUE(layout);
    // The limit counts bytes: 1000 samples take 2000, which is just allowed. One byte less and the
    // wave counts as audible although it holds nothing but zeros.
    EXPECT_TRUE(HoldsOnlySilence(file, *layout, 2000));
    EXPECT_FALSE(HoldsOnlySilence(file, *layout, 1999));
    std::fclose(file);

    const std::vector<std::int16_t> quiet(10, 1), loud = {0, 0, 5000};
    // This form takes samples in memory and their number, not a number of bytes.
    EXPECT_TRUE(HoldsOnlySilence(quiet.data(), quiet.size()));
    EXPECT_FALSE(HoldsOnlySilence(loud.data(), loud.size()));
}

}  // namespace
}  // namespace tarnwick
