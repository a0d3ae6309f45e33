/*
 * Writes 16-bit mono waves and examines existing ones. ToPcm16 prepares samples for EncodeWave,
 * which puts a 44-byte header before them. For reading, ReadWaveLayout walks the chunks to find
 * the format and the place of the samples, and HoldsOnlySilence uses that layout to test them a
 * piece at a time. The file functions seek before they read, so they work from any file position
 * and leave it changed.
 */
#include "wave_data.h"

#include <sys/types.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tarnwick {

namespace {
void put(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}
// Wave headers are little-endian whatever the machine.
void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    // The lowest byte goes first: 0x1234 in two bytes is written as 34, then 12.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> EncodeWave(const std::vector<std::int16_t>& samples, int rate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    put(out, "RIFF");
    // The RIFF size leaves out its own first eight bytes, hence 44 - 8 = 36. Two samples make 4
    // data bytes, a size of 40 and a file of 48.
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
        // Clamping comes first so that the result fits 16 bits. The scale is the same on both
        // sides: 1 gives 32767, -1 gives -32767, and 0.5 rounds to 16384.
        out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
    }
    return out;
}

// A frame is one sample for each channel, so 16-bit stereo gives 4. It is zero until channels is
// set, and other code here divides by it.
int WaveLayout::FrameBytes() const {
    const int bytes = sample == Sample::U8 ? 1 : sample == Sample::S16 ? 2 : 4;
    return bytes * channels;
}

namespace {

// Starts at the highest byte and shifts down to the first, which gives the same number on any
// machine. Four bytes are the most that fit.
std::uint32_t le(const unsigned char* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

// A short read is a failure too, and the buffer may then be partly filled.
bool readAt(std::FILE* file, std::uint64_t offset, unsigned char* buffer, std::size_t length) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
           std::fread(buffer, 1, length, file) == length;
}

}  // namespace

std::optional<WaveLayout> ReadWaveLayout(std::FILE* file) {
    if (!file || fseeko(file, 0, SEEK_END) != 0) return std::nullopt;
    const off_t end = ftello(file);
    // This also catches the -1 that ftello returns on failure.
    if (end < 12) return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(end);
    unsigned char riff[12];
    if (!readAt(file, 0, riff, sizeof riff) ||
        std::string_view(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff + 8), 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<WaveLayout> layout;
    bool haveFormat = false;
    // A wave is a list of chunks, each an id, a length and its bytes padded to an even count.
    // Real waves put their samples within a handful of chunks; a file that goes on past that
    // (zeros read as endless empty chunks) is no wave, and is not walked to its end.
    constexpr int kMostChunks = 256;
    int chunks = 0;
    // Offsets are 64-bit, so adding a chunk length of up to 4 GiB cannot wrap round. The condition
    // guarantees that the eight header bytes lie within the file.
    for (std::uint64_t at = 12; at + 8 <= fileSize && chunks < kMostChunks; ++chunks) {
        unsigned char chunk[8];
        if (!readAt(file, at, chunk, sizeof chunk)) return std::nullopt;
        const std::string_view id(reinterpret_cast<char*>(chunk), 4);
        const std::uint64_t length = le(chunk + 4, 4);
        const std::uint64_t body = at + 8;
        if (id == "fmt ") {
            unsigned char fmt[26] = {};
            // The basic format block is 16 bytes. At most 26 are read, enough to reach the
            // extensible form's inner tag, and anything longer is skipped by its length.
            if (length < 16 || !readAt(file, body, fmt, std::min<std::uint64_t>(length, 26))) {
                return std::nullopt;
            }
            unsigned tag = le(fmt, 2);
            // In the extensible form the true format tag is the first two bytes of the sub-format
            // identifier, at offset 24.
            if (tag == 0xFFFE && length >= 26) tag = le(fmt + 24, 2);  // the extensible form
            const int channels = static_cast<int>(le(fmt + 2, 2));
            const int rate = static_cast<int>(le(fmt + 4, 4));
            const unsigned bits = le(fmt + 14, 2);
            WaveLayout found;
            if (tag == 1 && bits == 8) {
                found.sample = WaveLayout::Sample::U8;
            } else if (tag == 1 && bits == 16) {
                found.sample = WaveLayout::Sample::S16;
            } else if (tag == 1 && bits == 32) {
                found.sample = WaveLayout::Sample::S32;
            } else if (tag == 3 && bits == 32) {
                found.sample = WaveLayout::Sample::F32;
            } else {
                return std::nullopt;
            }
            // At least one channel also keeps FrameBytes above zero for the remainder taken below.
            // A rate too large for an int turns negative and is refused here.
            if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) return std::nullopt;
            found.channels = channels;
            found.rate = rate;
            layout = found;
            haveFormat = true;
        } else if (id == "data") {
            // Samples that come before their format cannot be interpreted, so such a file is
            // refused.
            if (!haveFormat) return std::nullopt;
            // A header may claim more bytes than the file holds, so the length is cut to what is
            // there and then to whole frames: 1003 bytes of 16-bit stereo become 1000.
            const std::uint64_t present = std::min(length, fileSize - body);
            layout->dataOffset = body;
            layout->dataLength =
                present - present % static_cast<std::uint64_t>(layout->FrameBytes());
            return layout;
        }
        // The length field does not count the padding byte: a chunk of length 5 moves on by 8 + 5
        // + 1 = 14.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

namespace {

// Quieter than this (about -72 dB of full scale) is silence: the last bit or two of dither
// that a sound editor may leave in a "silent" file is never heard.
constexpr double kLoudestSilence = 1.0 / 4096;

// The limit scales with the format: 16-bit samples pass from -8 to 8 (32768 / 4096), while 8-bit
// ones, centred on 128, pass only at exactly 128.
bool quiet(const unsigned char* at, WaveLayout::Sample sample) {
    switch (sample) {
        case WaveLayout::Sample::U8:
            return std::abs(static_cast<int>(at[0]) - 128) <= 128 * kLoudestSilence;
        case WaveLayout::Sample::S16:
            return std::abs(static_cast<std::int16_t>(le(at, 2))) <= 32768 * kLoudestSilence;
        case WaveLayout::Sample::S32:
            // Converted to double before abs, because the lowest 32-bit integer has no positive
            // counterpart.
            return std::abs(static_cast<double>(static_cast<std::int32_t>(le(at, 4)))) <=
                   2147483648.0 * kLoudestSilence;
        case WaveLayout::Sample::F32: {
            const std::uint32_t bits = le(at, 4);
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            // Not a number is no silence a file would hold on purpose.
            return std::fabs(value) <= kLoudestSilence;
        }
    }
    return false;
}

}  // namespace

// A failed read answers false, so a wave that cannot be checked counts as audible. One with no
// samples is silent.
bool HoldsOnlySilence(std::FILE* file, const WaveLayout& layout, std::uint64_t mostBytes) {
    if (!file || layout.dataLength > mostBytes) return false;
    // The width of one sample, so each channel is tested by itself and one loud channel is enough
    // to end the search.
    const int width = layout.FrameBytes() / layout.channels;
    // The buffer is cut to whole frames so that no sample is split between two reads: with 6-byte
    // frames, 65536 becomes 65532.
    std::vector<unsigned char> piece(64 * 1024 - (64 * 1024) % layout.FrameBytes());
    for (std::uint64_t at = 0; at < layout.dataLength;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), layout.dataLength - at));
        if (!readAt(file, layout.dataOffset + at, piece.data(), want)) return false;
        for (std::size_t i = 0; i + width <= want; i += width) {
            if (!quiet(piece.data() + i, layout.sample)) return false;
        }
        at += want;
    }
    return true;
}

// A count of zero gives true, as an empty wave does above.
bool HoldsOnlySilence(const std::int16_t* samples, std::size_t count) {
    return std::all_of(samples, samples + count, [](std::int16_t s) {
        return std::abs(static_cast<int>(s)) <= 32768 * kLoudestSilence;
    });
}

}  // namespace tarnwick
