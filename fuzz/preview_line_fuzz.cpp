// Any command line for the checker's preview: split into its three fields, it must give the
// message text behind its five spaces and fields that are UTF-8, whatever the caller sent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "checker_run.h"
#include "fuzz_support.h"
#include "utf8.h"

using tarnwick::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick::checker;
    using tarnwick::utf8::IsWellFormed;
    const std::string line = CommandLineOf(tarnwick::fuzz::Arguments(data, size));
    const PreviewFields fields = SplitPreviewLine(line);
    Require(fields.BodyText.rfind("     ", 0) == 0);
    Require(IsWellFormed(fields.HeaderText) && IsWellFormed(fields.BodyText) &&
            IsWellFormed(fields.TimeText));
    return 0;
}
