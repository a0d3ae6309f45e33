#include "message_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

// The suite's programs take a "TARNWICK.REC" brought over from a desktop that ignored letter
// case for the database: the exact name first, else the smallest of the other spellings.
std::optional<fs::path> FindDatabase(const fs::path& home) {
    std::error_code error;
    const fs::path exact = home / kDatabaseFileName;
    if (fs::is_regular_file(exact, error)) return exact;
    const std::string wanted = UpperCase(kDatabaseFileName);
    std::optional<std::string> found;
    for (fs::directory_iterator it(home, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code notAFile;
        if (UpperCase(name) != wanted || !it->is_regular_file(notAFile)) continue;
        if (!found || name < *found) found = name;
    }
    if (!found) return std::nullopt;
    return home / *found;
}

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

// The suite's programs lock the file for each read and write (open-file-description locks).
// A shared lock held over the whole read gives one moment's picture: the count and the
// blocks it covers as one writer left them, never a block half written. Where the file
// system cannot lock, the file is read unlocked rather than not at all.
class ReadLock {
  public:
    explicit ReadLock(int fd) : fd_(fd) {
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        int result;
        do {
            result = ::fcntl(fd_, F_OFD_SETLKW, &lock);
        } while (result < 0 && errno == EINTR);
        held_ = result == 0;
    }
    ~ReadLock() {
        if (!held_) return;
        struct flock lock {};
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        ::fcntl(fd_, F_OFD_SETLK, &lock);
    }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

  private:
    int fd_;
    bool held_ = false;
};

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
    const std::optional<fs::path> found = FindDatabase(home);
    result.path = (found ? *found : fs::path(home) / kDatabaseFileName).string();
    auto fail = [&](ReadStatus status, const std::string& why) {
        result.status = status;
        result.error = why;
        result.messages.clear();
        return result;
    };
    if (!found) return fail(ReadStatus::Missing, "no message file \"" + result.path + "\"");

    const Descriptor fd(::open(result.path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return fail(ReadStatus::CannotRead,
                    "cannot read \"" + result.path + "\": " + std::strerror(errno));
    }
    const ReadLock lock(fd.get());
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
