// Preloaded into a program to stand for a file system without a lock service (a network
// mount whose lock daemon is not running): every lock call fails with ENOLCK, as it does
// there. Everything else reaches the real call.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace {

bool IsLockCommand(int command) {
    switch (command) {
        case F_SETLK:
        case F_SETLKW:
        case F_GETLK:
        case F_OFD_SETLK:
        case F_OFD_SETLKW:
        case F_OFD_GETLK:
            return true;
        default:
            return false;
    }
}

using Fcntl = int (*)(int, int, ...);

int Call(const char* name, int fd, int command, void* argument) {
    if (IsLockCommand(command)) {
        errno = ENOLCK;
        return -1;
    }
    const auto real = reinterpret_cast<Fcntl>(dlsym(RTLD_NEXT, name));
    return real(fd, command, argument);
}

}  // namespace

extern "C" {

int flock(int, int) {
    errno = ENOLCK;
    return -1;
}

int lockf(int, int, off_t) {
    errno = ENOLCK;
    return -1;
}

int fcntl(int fd, int command, ...) {
    va_list list;
    va_start(list, command);
    void* argument = va_arg(list, void*);
    va_end(list);
    return Call("fcntl", fd, command, argument);
}

int fcntl64(int fd, int command, ...) {
    va_list list;
    va_start(list, command);
    void* argument = va_arg(list, void*);
    va_end(list);
    return Call("fcntl64", fd, command, argument);
}

}  // extern "C"
