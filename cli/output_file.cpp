/*
 * Replaces a file by one rename, and writes to a descriptor through a large buffer. Begin leaves
 * an empty, closed temporary file beside the target; the caller fills it by its path, then calls
 * Commit, which sets group and mode, syncs, keeps the backup and renames, in that order. While
 * temporary_ is not empty the object still owns that file, and its destructor deletes it.
 * DescriptorOutput shares no state with this.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

std::string Reason(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

// fsync acts on the file, not on the descriptor that wrote it, so one opened afresh here also
// flushes what the caller wrote and closed.
bool SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A backup made as a second name of the old file costs nothing; where the file system has no
// such names, a copy.
bool KeepAs(const std::string& target, const std::string& backup, std::string& error) {
    // link refuses a name that exists, so an earlier backup goes first; finding none (ENOENT) is
    // no failure.
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        error = Reason("cannot replace the backup", backup);
        return false;
    }
    // Both names now lead to the same old file. Commit's rename gives only the target's name to
    // the new one, so the backup keeps the old content.
    if (::link(target.c_str(), backup.c_str()) == 0) return true;
    std::error_code failed;
    fs::copy_file(target, backup, fs::copy_options::overwrite_existing, failed);
    if (failed) {
        error = "cannot keep \"" + target + "\" as \"" + backup + "\": " + failed.message();
        return false;
    }
    return SyncPath(backup, O_RDONLY);
}

}  // namespace

std::optional<ReplacingFile> ReplacingFile::Begin(const std::string& target, std::string& error) {
    std::string real = target;
    std::error_code failed;
    if (fs::is_symlink(target, failed) && fs::exists(target, failed))
        real = fs::canonical(target, failed).string();
    fs::path folder = fs::path(real).parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern =
        (folder / ("." + fs::path(real).filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = Reason("cannot write beside", real);
        return std::nullopt;
    }
    ::close(fd);
    return ReplacingFile(real, pattern);
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)) {
    // A moved-from string may still hold text, and a name left in it would let other's destructor
    // delete the file this object now owns.
    other.temporary_.clear();
}

ReplacingFile::~ReplacingFile() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool ReplacingFile::Commit(std::string& error, const std::string& backup) {
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    mode_t mode;
    if (replacing) {
        mode = old.st_mode & 07777;
        // A shared home keeps the file in its group; only the owner or root may say so.
        if (::chown(temporary_.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0) {
            errno = 0;
        }
    } else {
        // umask tells the old mask only while setting a new one, so it is put back at once. A mask
        // of 022 gives a new file 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // Comes after the chown, which can clear the set-id bits.
    if (::chmod(temporary_.c_str(), mode) != 0) {
        error = Reason("cannot set the permissions of", temporary_);
        return false;
    }
    if (!SyncPath(temporary_, O_RDONLY)) {
        error = Reason("cannot put on the disk", temporary_);
        return false;
    }
    if (replacing && !backup.empty() && !KeepAs(target_, backup, error)) return false;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = Reason("cannot replace", target_);
        return false;
    }
    temporary_.clear();
    // The rename itself is on the disk only once the folder is.
    fs::path folder = fs::path(target_).parent_path();
    SyncPath(folder.empty() ? "." : folder.string(), O_RDONLY | O_DIRECTORY);
    return true;
}

namespace {

constexpr std::size_t kOutputBuffer = std::size_t{1} << 20;

}  // namespace

// Not cleared first: a short answer touches only the pages it writes.
DescriptorOutput::DescriptorOutput(int fd)
    : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(kOutputBuffer)) {
    setp(buffer_.get(), buffer_.get() + kOutputBuffer);
}

// A failed write goes unreported here, so a caller who must know flushes first. The descriptor
// stays open.
DescriptorOutput::~DescriptorOutput() {
    drain();
}

bool DescriptorOutput::drain() {
    const char* at = pbase();
    while (at < pptr()) {
        // write may take less than it is given: if 65536 of 1048576 bytes go, the next turn offers
        // the other 983040.
        const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            setp(buffer_.get(), buffer_.get() + kOutputBuffer);
            return false;
        }
        at += n;
    }
    setp(buffer_.get(), buffer_.get() + kOutputBuffer);
    return true;
}

// c is stored only once drain has made room for it. An eof c asks for the flush alone, and not_eof
// turns it into a value that means success.
DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int DescriptorOutput::sync() {
    return drain() ? 0 : -1;
}

}  // namespace tarnwick::cli
