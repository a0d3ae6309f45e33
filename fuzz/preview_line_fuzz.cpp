// Any command line for the checker's preview: split into its three fields, it must give the
// message text behind its five spaces and fields that are UTF-8, whatever the caller sent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "checker_run.h"
#include "utf8.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick::checker;
    using tarnwick::utf8::IsWellFormed;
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
    Require(IsWellFormed(fields.HeaderText) && IsWellFormed(fields.BodyText) &&
            IsWellFormed(fields.TimeText));
    return 0;
}
