// The floor of a whole check: a Qt application started as the checker starts its own, one
// positioned read of every block of the message file, and the end.
//   qt_start_floor FILE BLOCKS BLOCK_LENGTH
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    const long blocks = std::atol(argv[2]);
    const long length = std::atol(argv[3]);
    std::vector<char> block(static_cast<std::size_t>(length));
    for (long k = 1; k <= blocks; ++k) {
        if (::pread(fd, block.data(), block.size(), static_cast<off_t>(k * length)) <= 0) return 1;
    }
    ::close(fd);
    return 0;
}
