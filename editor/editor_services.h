#pragma once
// Everything the editor asks of the desktop, handed in by main() so that the windows run
// unchanged against the test doubles.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "program_services.h"
#include "record_file.h"

namespace tarnwick::editor {

// A program of the desktop with its arguments, started without a shell.
struct ToolCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// Looks for the desktop's date and time settings; empty when none is installed, and the
// Calendar menu then stays hidden.
using DateTimeToolFinder = std::function<std::optional<ToolCommand>()>;

struct EditorServices : ProgramServices {
    DateTimeToolFinder findDateTimeTool;
    MessageDatabase& database;
};

}  // namespace tarnwick::editor
