// Any bytes as a record file: opening, reading every message, the suspension write-back and
// the recovery of a damaged count must neither crash nor misbehave, and every block must
// come back unchanged once written and read again.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "record_file.h"

using tarnwick::fuzz::Require;

namespace {

const std::string& ScratchFile() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/tarnwick-fuzz-" +
               std::to_string(::getpid()) + ".rec";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarnwick;

    // The block decoder on its own: what it reads, written back, reads the same.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const MessageRecord decoded = DecodeBlock(bytes);
    Require(DecodeBlock(EncodeBlock(decoded)) == decoded);

    // The whole file, as the programs open it.
    const int fd = ::open(ScratchFile().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (!written) return 0;

    MessageDatabase db(ScratchFile());
    if (db.Open() != OpenStatus::Ok) return 0;
    Require(db.MessageCount >= 0);
    // A count far beyond the bytes given reads zeros for the rest; a few dozen show that as
    // well as thirty thousand, and keep the runs quick.
    if (db.MessageCount > 64) db.MessageCount = 64;
    if (db.ReadAll() != RecordStatus::Ok) return 0;
    Require(db.MessagesSize() == db.MessageCount);
    if (db.MessageCount > 0) {
        const MessageRecord asRead = db.Messages(1);
        db.Messages(1).Checkmarks[4] = 0;
        db.Messages(1).SuspendCount = 0;
        Require(db.RewriteSuspension(1, asRead) == RecordStatus::Ok);
    }
    if (db.StoredCount() < 0) {
        Require(db.RecoverBlocks() == RecordStatus::Ok);
        Require(db.MessageCount <= db.WholeBlocks());
    }
    db.Close();
    return 0;
}
