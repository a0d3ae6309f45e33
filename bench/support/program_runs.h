#pragma once
// Runs the suite's programs as a user starts them, on an X server of the benchmark's own (Xvfb,
// no window manager, nothing else drawing on it), and times what the user waits for: the first
// window on the screen, or the program's end.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tarnwick::bench {

class XServer {
  public:
    XServer();  // starts Xvfb on a free display; throws when it cannot
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Program {
    std::vector<std::string> command;      // the file to run first, then its arguments
    std::string folder;                    // its working directory
    std::vector<std::string> environment;  // NAME=value, on top of this process's own
};

// Seconds from starting the program to the first of its windows mapped on the server, or to
// the first one titled title when it is not empty. The program is then told to end (SIGTERM)
// and waited for, untimed. Throws when no such window comes within ten seconds.
double SecondsToWindow(const XServer& server, const Program& program, const std::string& title);

// Seconds from starting the program to its end; throws unless it ends by itself with status 0
// within a minute.
double SecondsToEnd(const Program& program);

}  // namespace tarnwick::bench
