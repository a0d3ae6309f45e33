#include "wave_data.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tarnwick {

namespace {
void put(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}
// Wave headers are little-endian whatever the machine.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> EncodeWave(const std::vector<std::int16_t>& samples, int rate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    put(out, "RIFF");
    put(out, 36 + dataBytes, 4);
    put(out, "WAVE");
    put(out, "fmt ");
    put(out, 16, 4);  // size of the PCM format block
    put(out, 1, 2);   // PCM
    put(out, 1, 2);   // mono
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate) * 2, 4);  // bytes per second
    put(out, 2, 2);                                     // bytes per frame
    put(out, 16, 2);                                    // bits per sample
    put(out, "data");
    put(out, dataBytes, 4);
    for (std::int16_t s : samples) put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

std::vector<std::int16_t> ToPcm16(const std::vector<double>& samples) {
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    for (double s : samples) {
        out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
    }
    return out;
}

}  // namespace tarnwick
