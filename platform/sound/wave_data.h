#pragma once
// Waves as bytes: the build's sound generator writes the suite's effects with it, and the
// sound device builds its own fallback tone with it when the desktop has no theme sound.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace tarnwick {

// A complete RIFF wave of 16-bit mono PCM samples at the given rate.
std::vector<std::uint8_t> EncodeWave(const std::vector<std::int16_t>& samples, int rate);

// Turns samples in -1..1 into 16-bit values, clipping anything beyond.
std::vector<std::int16_t> ToPcm16(const std::vector<double>& samples);

// Where the samples of a plain PCM or floating-point wave lie, so that it can be played
// straight from the file, a piece at a time, whatever its size.
struct WaveLayout {
    enum class Sample { U8, S16, S32, F32 };  // little-endian, as waves store them
    Sample sample = Sample::S16;
    int channels = 0;
    int rate = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataLength = 0;  // whole frames only, and no further than the file goes
    int FrameBytes() const;
};

// Reads the header chunks of a wave file; empty when it is no wave or its samples are in a
// form other than 8-, 16- or 32-bit integers or 32-bit floats. Reads only the headers.
std::optional<WaveLayout> ReadWaveLayout(std::FILE* file);

// True when every sample of the wave is too quiet to hear, read from the file as laid out.
// A wave with more than mostBytes of samples counts as audible without being read to its end:
// the answer only lets a program skip waiting for a sound, and a long one is worth the wait.
bool HoldsOnlySilence(std::FILE* file, const WaveLayout& layout, std::uint64_t mostBytes);

// The same for samples already in memory, 16-bit in the machine's own byte order.
bool HoldsOnlySilence(const std::int16_t* samples, std::size_t count);

}  // namespace tarnwick
