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
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tarnwick::bench {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

pid_t Start(const Program& program, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> command = program.command;
    // The program's own settings replace this process's: the first of two is the one read.
    std::vector<std::string> environment;
    for (const auto* list : {&extra, &program.environment}) {
        for (const std::string& setting : *list) environment.push_back(setting);
    }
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
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    if (WaitEnd(pid, 5) == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::string WindowTitle(xcb_connection_t* x, xcb_window_t window) {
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

XServer::XServer() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("no pipe");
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
    close(fds[1]);
    std::string number;
    char c = 0;
    pollfd ready{fds[0], POLLIN, 0};
    while (!failed && poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (failed || number.empty()) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;
}

XServer::~XServer() {
    if (pid_ > 0) End(pid_);
}

double SecondsToWindow(const XServer& server, const Program& program, const std::string& title) {
    // A server just started on a display another one has only now given up may refuse the
    // first connection.
    xcb_connection_t* x = nullptr;
    for (int attempt = 0;; ++attempt) {
        x = xcb_connect(server.Display().c_str(), nullptr);
        const int error = xcb_connection_has_error(x);
        if (!error) break;
        xcb_disconnect(x);
        if (attempt == 100) {
            throw std::runtime_error("no X connection to " + server.Display() + ": error " +
                                     std::to_string(error));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask));

    const auto start = Clock::now();
    const pid_t pid = Start(program, {"DISPLAY=" + server.Display()});
    double seconds = -1;
    const int fd = xcb_get_file_descriptor(x);
    while (seconds < 0 && Since(start) < 10) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, 10);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const double at = Since(start);
            if (title.empty() || WindowTitle(x, map->window) == title) seconds = at;
        }
        std::free(event);
    }
    End(pid);
    xcb_disconnect(x);
    if (seconds < 0) throw std::runtime_error("no window from " + program.command[0]);
    return seconds;
}

double SecondsToEnd(const Program& program) {
    const auto start = Clock::now();
    const pid_t pid = Start(program);
    const int status = WaitEnd(pid, 60);
    const double seconds = Since(start);
    if (status == -1) End(pid);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program.command[0] + " did not end by itself");
    }
    return seconds;
}

}  // namespace tarnwick::bench
