#pragma once
// Waves as bytes: the build's sound generator writes the suite's effects with it, and the
// sound device builds its own fallback tone with it when the desktop has no theme sound.

#include <cstdint>
#include <vector>

namespace tarnwick {

// A complete RIFF wave of 16-bit mono PCM samples at the given rate.
std::vector<std::uint8_t> EncodeWave(const std::vector<std::int16_t>& samples, int rate);

// Turns samples in -1..1 into 16-bit values, clipping anything beyond.
std::vector<std::int16_t> ToPcm16(const std::vector<double>& samples);

}  // namespace tarnwick
