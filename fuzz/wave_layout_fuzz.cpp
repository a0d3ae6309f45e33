// Any bytes as the user's custom sound: the header reader must say where whole frames of
// samples lie inside the file, or that it is no wave it can stream, and must say so after
// reading only a few headers.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz_support.h"
#include "wave_data.h"

using tarnwick::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tarnwick::WaveLayout;
    if (size == 0) return 0;  // fmemopen takes no empty buffer
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file) return 0;
    const auto layout = tarnwick::ReadWaveLayout(file);
    std::fclose(file);
    if (!layout) return 0;
    Require(layout->channels >= 1 && layout->channels <= 8);
    Require(layout->rate >= 1000 && layout->rate <= 384000);
    Require(layout->dataOffset <= size);
    Require(layout->dataLength <= size - layout->dataOffset);
    Require(layout->dataLength % static_cast<std::uint64_t>(layout->FrameBytes()) == 0);
    return 0;
}
