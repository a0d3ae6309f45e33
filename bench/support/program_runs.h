#pragma once
// Runs the suite's programs as a user starts them, on an X server of the benchmark's own (Xvfb,
// no window manager, nothing else drawing on it), and times what the user waits for: the first
// window on the screen, or the program's end.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tarnwick::bench {

// What runs on the server beside the programs timed.
enum class Desktop {
    Bare,      // nothing: a window is on the screen once it is mapped
    TrayHost,  // a window manager with a notification area (icewm), its own settings
};

class XServer {
  public:
    // Starts Xvfb on a free display, and the window manager when asked, waiting until its
    // notification area has taken the tray selection; throws when either cannot start.
    explicit XServer(Desktop desktop = Desktop::Bare);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    pid_t windowManager_ = -1;
    std::string display_;
    std::string settings_;  // the window manager's own settings folder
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

// Seconds from starting the program to the first window of its own (one that carries its
// process id) mapped anywhere: at the top or inside another program's window, as a tray icon
// is inside the notification area's. The program is then told to end and waited for,
// untimed. Throws when no such window comes within ten seconds.
double SecondsToOwnWindow(const XServer& server, const Program& program);

// Seconds from starting the program to its end; throws unless it ends by itself with status 0
// within a minute.
double SecondsToEnd(const Program& program);

}  // namespace tarnwick::bench
