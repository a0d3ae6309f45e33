/*
 * Starts child programs with posix_spawn and times, on a steady clock, how long they take to map a
 * window or to exit. XServer gives them a private display and keeps it, with the window manager if
 * one was asked for, until the object is destroyed, so it must outlive the runs timed on it. The
 * two window timers open a connection of their own, select events on the root before the program
 * starts, and let Await pass events to a callback until it has recorded a time. SecondsToEnd needs
 * no display and polls the process instead. A timed run that passes its limit ends its child
 * before it throws.
 */
#include "program_runs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tarnwick::bench {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Builds the null-terminated array that the spawn calls take. The pointers borrow the strings' own
// buffers, so texts must outlive the result and must not grow after this call.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Returns as soon as the child is spawned; the caller owns the pid and must reap it through
// WaitEnd or End. command[0] is used as a path, since posix_spawn does not search PATH.
pid_t Start(const Program& program, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> command = program.command;
    // The program's own settings replace this process's: the first of two is the one read.
    std::vector<std::string> environment;
    // extra goes in first, so a DISPLAY given by the timing code comes before one in the program's
    // own settings.
    for (const auto* list : {&extra, &program.environment}) {
        for (const std::string& setting : *list) environment.push_back(setting);
    }
    // The name is compared with its '=' included: "DISPLAY=:0" is looked up as "DISPLAY=", so a
    // setting such as "DISPLAYFD=3" does not count as the same name.
    const auto named = [&](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        for (const std::string& setting : environment) {
            if (setting.compare(0, name.size(), name) == 0) return true;
        }
        return false;
    };
    for (char** e = environ; *e; ++e) {
        if (!named(*e)) environment.emplace_back(*e);
    }
    // Taken only now that both vectors are complete: another push_back could move the strings and
    // leave these pointers dangling.
    std::vector<char*> argv = Pointers(command), envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, program.folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + program.command[0]);
    return pid;
}

// Waits for the process to end, for at most the given seconds; its status, or -1 on timeout.
int WaitEnd(pid_t pid, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (Clock::now() < deadline) {
        // WNOHANG gives 0 while the child still runs. Once the pid comes back the child is reaped,
        // and the pid must not be waited for or signalled again.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        // This pause is also the resolution of SecondsToEnd: an exit is noticed up to about a
        // millisecond late.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

// Asks politely, waits up to five seconds, then kills, and reaps the child either way so that no
// zombie stays. The pid must be a real, unreaped child: kill with -1 would signal every process
// the user may signal.
void End(pid_t pid) {
    kill(pid, SIGTERM);
    if (WaitEnd(pid, 5) == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// Another connection to the server, to watch it. A server just started on a display another
// one has only now given up may refuse the first connection.
xcb_connection_t* Connect(const std::string& display) {
    for (int attempt = 0;; ++attempt) {
        xcb_connection_t* x = xcb_connect(display.c_str(), nullptr);
        const int error = xcb_connection_has_error(x);
        if (!error) return x;
        // xcb_connect returns an object even when it fails, and that object has to be released
        // too. With 100 pauses of 20 ms between the attempts, the waiting adds up to about two
        // seconds before the throw.
        xcb_disconnect(x);
        if (attempt == 100) {
            throw std::runtime_error("no X connection to " + display + ": error " +
                                     std::to_string(error));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

xcb_window_t Root(xcb_connection_t* x) {
    return xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
}

void Watch(xcb_connection_t* x, xcb_window_t window, uint32_t mask) {
    // The checked request waits for the server's answer, so the mask is in force on return.
    // Unchecked, it could still sit in the output buffer while the program starts and maps its
    // window unseen.
    xcb_request_check(x, xcb_change_window_attributes_checked(x, window, XCB_CW_EVENT_MASK, &mask));
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    // The 0 has the server create the atom when nobody has used the name yet, so it can be fetched
    // before the program that will set it is running.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The process id a window's owner wrote on it, 0 when none.
uint32_t WindowProcess(xcb_connection_t* x, xcb_window_t window, xcb_atom_t pidAtom) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    uint32_t pid = 0;
    // The request asks for one 32-bit unit, hence 4 bytes. A missing property or one of another
    // type has no value here and leaves 0, which matches no child's pid.
    if (reply && xcb_get_property_value_length(reply) == 4) {
        std::memcpy(&pid, xcb_get_property_value(reply), 4);
    }
    std::free(reply);
    return pid;
}

bool Mapped(xcb_connection_t* x, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr);
    // A window that is mapped under an unmapped parent counts as mapped too. One already destroyed
    // gives no reply and counts as unmapped.
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

// Hands each event of the server to seen until it returns true or ten seconds have passed;
// false on the timeout.
template <typename Seen>
bool Await(xcb_connection_t* x, Clock::time_point start, Seen seen) {
    const int fd = xcb_get_file_descriptor(x);
    while (Since(start) < 10) {
        // The queue is emptied before poll is used, because xcb may have read events off the
        // socket while seen waited for a reply, and poll would not report those. The 10 ms limit
        // lets the deadline be checked on a silent server.
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, 10);
            continue;
        }
        const bool done = seen(*event);
        std::free(event);
        if (done) return true;
    }
    return false;
}

std::string WindowTitle(xcb_connection_t* x, xcb_window_t window) {
    // The length is in 32-bit units, so at most 1024 bytes of the title are read; a longer one
    // comes back cut and cannot equal its full text.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(x, cookie, nullptr);
    if (!reply) return "";
    std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                      static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return title;
}

}  // namespace

XServer::XServer(Desktop desktop) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe");
    // With -displayfd the server picks a free display itself and writes its number and a newline
    // to the inherited end of the pipe.
    std::vector<std::string> command = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                        "-screen",   "0",          "1280x1024x24",
                                        "-nolisten", "tcp"};
    std::vector<char*> argv = Pointers(command);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end closed, a server that dies early gives end of file at once;
    // otherwise the loop below would sit out its ten seconds.
    close(fds[1]);
    std::string number;
    char c = 0;
    pollfd ready{fds[0], POLLIN, 0};
    // Reads byte by byte up to the newline: '9', '9', '\n' gives "99" and the display ":99". A
    // timeout or end of file before the first digit leaves number empty, which is treated as a
    // failed start.
    while (!failed && poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (failed || number.empty()) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;
    if (desktop == Desktop::TrayHost) {
        // Settings of its own, so that none of the user's can take the notification area away.
        char folder[] = "/tmp/tarnwick-bench-wm.XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("no folder for the window manager");
        settings_ = folder;
        windowManager_ = Start({{"/usr/bin/icewm"}, settings_, {"ICEWM_PRIVCFG=" + settings_}},
                               {"DISPLAY=" + display_});
        xcb_connection_t* x = Connect(display_);
        const xcb_atom_t tray = Atom(x, "_NET_SYSTEM_TRAY_S0");
        const auto start = Clock::now();
        bool hosted = false;
        // The tray selection has no owner until the notification area is ready. A program timed
        // before that would find nowhere to put its icon.
        while (!hosted && Since(start) < 10) {
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, tray), nullptr);
            hosted = owner && owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
            if (!hosted) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        xcb_disconnect(x);
        if (!hosted) throw std::runtime_error("the window manager shows no notification area");
    }
}

XServer::~XServer() {
    // The window manager goes first, while its display still exists, and its settings folder is
    // removed only after it has ended and can no longer write there.
    if (windowManager_ > 0) End(windowManager_);
    if (pid_ > 0) End(pid_);
    if (!settings_.empty()) std::filesystem::remove_all(settings_);
}

double SecondsToWindow(const XServer& server, const Program& program, const std::string& title) {
    xcb_connection_t* x = Connect(server.Display());
    Watch(x, Root(x), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);

    const auto start = Clock::now();
    const pid_t pid = Start(program, {"DISPLAY=" + server.Display()});
    double seconds = -1;
    Await(x, start, [&](const xcb_generic_event_t& event) {
        // The top bit only marks events sent by another client, so it is masked off before the
        // type is compared.
        if ((event.response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
        const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        // Read before the title is fetched, so that round trip is not charged to the program. The
        // title is looked at only when the map event is handled; one set later does not count for
        // that event.
        const double at = Since(start);
        if (title.empty() || WindowTitle(x, map.window) == title) seconds = at;
        return seconds >= 0;
    });
    End(pid);
    xcb_disconnect(x);
    if (seconds < 0) throw std::runtime_error("no window from " + program.command[0]);
    return seconds;
}

double SecondsToOwnWindow(const XServer& server, const Program& program) {
    xcb_connection_t* x = Connect(server.Display());
    // Every window made at the top is watched from its making on, wherever it goes: a window
    // manager puts a top-level one into its frame and a tray icon into the notification area,
    // and the root hears of neither being mapped there.
    Watch(x, Root(x), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    const xcb_atom_t pidAtom = Atom(x, "_NET_WM_PID");

    const auto start = Clock::now();
    const pid_t pid = Start(program, {"DISPLAY=" + server.Display()});
    const auto own = [&](xcb_window_t window) {
        return WindowProcess(x, window, pidAtom) == static_cast<uint32_t>(pid);
    };
    double seconds = -1;
    Await(x, start, [&](const xcb_generic_event_t& event) {
        const double at = Since(start);
        switch (event.response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const xcb_window_t window =
                    reinterpret_cast<const xcb_create_notify_event_t&>(event).window;
                // Watching first and asking Mapped second leaves no gap: a window mapped earlier
                // is found by the question, one mapped later sends an event.
                Watch(x, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                // Mapped before it was watched: then it is on the screen already.
                if (Mapped(x, window) && own(window)) seconds = Since(start);
                break;
            }
            case XCB_MAP_NOTIFY:
                if (own(reinterpret_cast<const xcb_map_notify_event_t&>(event).window)) {
                    seconds = at;
                }
                break;
            default:
                break;
        }
        return seconds >= 0;
    });
    End(pid);
    xcb_disconnect(x);
    if (seconds < 0) throw std::runtime_error("no window from " + program.command[0]);
    return seconds;
}

double SecondsToEnd(const Program& program) {
    const auto start = Clock::now();
    const pid_t pid = Start(program);
    const int status = WaitEnd(pid, 60);
    // Taken before End, so stopping a program that overran is not timed. A death by signal or a
    // nonzero exit status throws as well, so a failed run never passes for a fast one.
    const double seconds = Since(start);
    if (status == -1) End(pid);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program.command[0] + " did not end by itself");
    }
    return seconds;
}

}  // namespace tarnwick::bench
