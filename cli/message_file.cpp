#include "message_file.h"

#include "file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

ssize_t ReadAt(int fd, void* buffer, std::size_t len, off_t offset) {
    std::size_t done = 0;
    while (done < len) {
        const ssize_t n = ::pread(fd, static_cast<char*>(buffer) + done, len - done,
                                  offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// The file reaches far enough for message k when it holds its block up to the last field,
// the one byte of DayOfWeek(8) in the block's last slot.
off_t EndOfMessage(int k) {
    return static_cast<off_t>(k) * BlockLength +
           static_cast<off_t>(RecordsPerMessage - 1) * RecordLength + 1;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

MessageFile ReadMessageFile(const std::string& home) {
    MessageFile result;
    // The spelling the suite's programs take, "TARNWICK.REC" from an old desktop included.
    result.path = ExistingSpelling((fs::path(home) / kDatabaseFileName).string());
    auto fail = [&](ReadStatus status, const std::string& why) {
        result.status = status;
        result.error = why;
        result.messages.clear();
        return result;
    };
    std::error_code notThere;
    if (!fs::is_regular_file(result.path, notThere)) {
        return fail(ReadStatus::Missing, "no message file \"" + result.path + "\"");
    }

    const Descriptor fd(::open(result.path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return fail(ReadStatus::CannotRead,
                    "cannot read \"" + result.path + "\": " + std::strerror(errno));
    }
    // A shared lock over the whole read gives one moment's picture: the count and the blocks
    // it covers as one writer left them, never a block half written.
    const FileLock lock(fd.get(), F_RDLCK);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return fail(ReadStatus::CannotRead,
                    "cannot read \"" + result.path + "\": " + std::strerror(errno));
    }
    std::uint8_t countBytes[2] = {0, 0};
    if (ReadAt(fd.get(), countBytes, sizeof countBytes, 0) < 0) {
        return fail(ReadStatus::CannotRead,
                    "cannot read \"" + result.path + "\": " + std::strerror(errno));
    }
    const auto count = static_cast<std::int16_t>(countBytes[0] | (countBytes[1] << 8));
    if (count < 0) {
        return fail(ReadStatus::Damaged,
                    "the message file \"" + result.path + "\" is damaged: its message count is " +
                        std::to_string(count) + " (the editor offers to recover its messages)");
    }
    if (count > 0 && info.st_size < EndOfMessage(count)) {
        int whole = 0;
        while (whole < count && info.st_size >= EndOfMessage(whole + 1)) ++whole;
        return fail(ReadStatus::Damaged, "the message file \"" + result.path +
                                             "\" is damaged: it counts " + std::to_string(count) +
                                             " messages but holds " + std::to_string(whole));
    }
    result.messages.reserve(static_cast<std::size_t>(count));
    std::vector<std::uint8_t> block(BlockLength);
    for (int k = 1; k <= count; ++k) {
        const ssize_t n =
            ReadAt(fd.get(), block.data(), block.size(), static_cast<off_t>(k) * BlockLength);
        if (n < 0) {
            return fail(ReadStatus::CannotRead, "cannot read message " + std::to_string(k) +
                                                    " of \"" + result.path +
                                                    "\": " + std::strerror(errno));
        }
        result.messages.push_back(
            DecodeBlock(std::vector<std::uint8_t>(block.begin(), block.begin() + n)));
    }
    return result;
}

}  // namespace tarnwick::cli
