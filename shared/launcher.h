#pragma once
// Starting another program of the suite: a file and an argument list, never a shell line.

#include <string>
#include <vector>

namespace tarnwick {

enum class WindowStyle { Normal, Maximized };

class Launcher {
  public:
    virtual ~Launcher() = default;
    // Starts program (a path, relative ones from the current directory) with the arguments
    // and does not wait. False when it could not be started.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                       WindowStyle style) = 0;
};

// Held by a program for its whole run; a second copy of the same program for the same user
// fails to acquire it.
class InstanceGuard {
  public:
    virtual ~InstanceGuard() = default;
    virtual bool TryAcquire(const std::string& programName) = 0;
};

}  // namespace tarnwick
