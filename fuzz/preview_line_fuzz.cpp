// Any command line for the checker's preview: split into its three fields, it must give the
// message text behind its five spaces and fields that are UTF-8, whatever the caller sent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "checker_run.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// Every lead byte followed by as many continuation bytes as it announces: text that a box
// can show as it is.
bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick::checker;
    // The arguments as the program receives them: NUL ends each one.
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    const std::string line = CommandLineOf(arguments);
    const PreviewFields fields = SplitPreviewLine(line);
    Require(fields.BodyText.rfind("     ", 0) == 0);
    Require(IsUtf8(fields.HeaderText) && IsUtf8(fields.BodyText) && IsUtf8(fields.TimeText));
    return 0;
}
