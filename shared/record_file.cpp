#include "record_file.h"

#include "catalogue.h"
#include "file_access.h"
#include "utf8.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

namespace tarnwick {

namespace {

// Windows-1252 0x80..0x9F. The five bytes the code page leaves undefined map to the C1
// control of the same number, as the Windows conversion does, so any byte survives a round
// trip through memory.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

constexpr char32_t kInvalid = utf8::kInvalid;

char32_t NextCodePoint(const std::string& text, std::size_t& i) {
    return utf8::Next(text, i);
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    utf8::Append(out, cp);
}

namespace {

// The Windows-1252 byte of a code point, or '?' when the code page has none.
char ToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int n = 0; n < 32; ++n) {
        if (kHighTable[n] == cp) return static_cast<char>(0x80 + n);
    }
    return '?';
}

char32_t UpperCodePoint(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    // Latin-1 lower-case letters sit 0x20 above their capitals; the division sign does not
    // pair with anything and the sharp s has no single capital.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    switch (cp) {
        case 0x0161:
            return 0x0160;  // š
        case 0x0153:
            return 0x0152;  // œ
        case 0x017E:
            return 0x017D;  // ž
        case 0x00FF:
            return 0x0178;  // ÿ
        default:
            return cp;
    }
}

// The UTF-8 form of every Windows-1252 byte, worked out once.
struct Utf8Form {
    std::uint8_t length = 0;
    char bytes[3] = {};
};

const std::array<Utf8Form, 256>& Cp1252Forms() {
    static const std::array<Utf8Form, 256> forms = [] {
        std::array<Utf8Form, 256> all{};
        for (int b = 0; b < 256; ++b) {
            std::string utf8;
            AppendUtf8(utf8, b >= 0x80 && b < 0xA0 ? kHighTable[b - 0x80] : char32_t(b));
            all[b].length = static_cast<std::uint8_t>(utf8.size());
            std::copy(utf8.begin(), utf8.end(), all[b].bytes);
        }
        return all;
    }();
    return forms;
}

// Plain ASCII, which most fields are, reads the same in both; it is looked for eight bytes at
// a time. A field of a slot's length is converted in one pass into a buffer on the stack and
// then copied once into a string of its exact size, which keeps a full file's texts as small
// in memory as they are on disk.
std::size_t AsciiPrefix(const std::uint8_t* bytes, std::size_t length) {
    std::size_t ascii = 0;
    for (std::uint64_t word = 0; ascii + sizeof word <= length; ascii += sizeof word) {
        std::memcpy(&word, bytes + ascii, sizeof word);
        if (word & 0x8080808080808080ull) break;
    }
    while (ascii < length && bytes[ascii] < 0x80) ++ascii;
    return ascii;
}

std::string Cp1252ToUtf8(const std::uint8_t* bytes, std::size_t length) {
    const std::size_t ascii = AsciiPrefix(bytes, length);
    if (ascii == length) return std::string(reinterpret_cast<const char*>(bytes), length);

    const std::array<Utf8Form, 256>& forms = Cp1252Forms();
    // Accented letters are few in a text: the runs of plain ASCII between them are copied
    // eight bytes at a time. Each other byte's form is written whole, three bytes, and the end
    // moved on by its length; the buffers have room for that.
    const auto fill = [&](char* out) {
        std::memcpy(out, bytes, ascii);
        char* at = out + ascii;
        std::size_t i = ascii;
        while (i < length) {
            std::uint64_t word = 0;
            if (i + sizeof word <= length) {
                std::memcpy(&word, bytes + i, sizeof word);
                if (!(word & 0x8080808080808080ull)) {
                    std::memcpy(at, &word, sizeof word);
                    at += sizeof word;
                    i += sizeof word;
                    continue;
                }
            }
            const Utf8Form& form = forms[bytes[i++]];
            std::memcpy(at, form.bytes, sizeof form.bytes);
            at += form.length;
        }
        return static_cast<std::size_t>(at - out);
    };
    if (length <= RecordLength) {
        char buffer[3 * RecordLength + 3];
        return std::string(buffer, fill(buffer));
    }
    std::size_t size = 0;
    for (std::size_t i = 0; i < length; ++i) size += forms[bytes[i]].length;
    std::string out(size + 3, '\0');
    out.resize(fill(out.data()));
    return out;
}

constexpr std::size_t kMaxText = RecordLength - 2;

std::uint8_t* Slot(std::vector<std::uint8_t>& block, int field) {
    return block.data() + (field - 1) * RecordLength;
}

void PutInt16(std::uint8_t* at, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(bits & 0xFF);
    at[1] = static_cast<std::uint8_t>(bits >> 8);
}

std::uint16_t GetUInt16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

void PutText(std::uint8_t* at, const std::string& utf8) {
    std::string bytes = Utf8ToCp1252(utf8);
    // A longer text would spill into the next field's slot.
    if (bytes.size() > kMaxText) bytes.resize(kMaxText);
    PutInt16(at, static_cast<std::int16_t>(bytes.size()));
    // A length-prefixed text, never read up to a terminator.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(at + 2, bytes.data(), bytes.size());
}

// A field read into its place in a record: a plain ASCII one, as most are, without a string
// made on the way.
void AssignCp1252(std::string& field, const std::uint8_t* bytes, std::size_t length) {
    if (AsciiPrefix(bytes, length) == length) {
        field.assign(reinterpret_cast<const char*>(bytes), length);
    } else {
        field = Cp1252ToUtf8(bytes, length);
    }
}

void GetText(const std::uint8_t* at, std::string& field) {
    AssignCp1252(field, at + 2, std::min<std::size_t>(GetUInt16(at), kMaxText));
}

void PutFixed(std::uint8_t* at, const std::string& utf8) {
    std::string bytes = Utf8ToCp1252(Fixed8(utf8));
    bytes.resize(8, ' ');
    std::memcpy(at, bytes.data(), 8);
}

void GetFixed(const std::uint8_t* at, std::string& field) {
    AssignCp1252(field, at, 8);
}

// Field numbers of the block, in their stored order.
enum Field {
    kBody = 1,
    kToWhom,
    kStartTime,
    kEndTime,
    kStartDate,
    kEndDate,
    kSuspendCount,
    kCheckmarks,                   // 8..12
    kTimeOfDay = kCheckmarks + 5,  // 13..20
    kDayOfWeek = kTimeOfDay + 8,   // 21..28
};

// One positioned read, so a block comes in as a whole while another program may be writing
// it. A regular file gives fewer bytes only where it ends; -1 on an error.
ssize_t ReadAt(int fd, void* buffer, std::size_t len, off_t offset) {
    ssize_t n;
    do {
        n = ::pread(fd, buffer, len, offset);
    } while (n < 0 && errno == EINTR);
    return n;
}

bool WriteAt(int fd, const void* buffer, std::size_t len, off_t offset) {
    std::size_t done = 0;
    while (done < len) {
        const ssize_t n = ::pwrite(fd, static_cast<const char*>(buffer) + done, len - done,
                                   offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

off_t BlockOffset(int k) {
    return static_cast<off_t>(k) * BlockLength;
}

std::string ErrnoText() {
    return std::generic_category().message(errno);
}

}  // namespace

std::string Fixed8(const std::string& text) {
    // Counted in characters, not bytes, so that a cut never splits a UTF-8 sequence.
    std::size_t i = 0;
    int characters = 0;
    while (i < text.size() && characters < 8) {
        NextCodePoint(text, i);
        ++characters;
    }
    return text.substr(0, i) + std::string(8 - characters, ' ');
}

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

}  // namespace

std::string Utf8ToCp1252(const std::string& utf8) {
    if (IsAscii(utf8)) return utf8;
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        if ((utf8[i] & 0x80) == 0) {
            out += utf8[i++];
            continue;
        }
        const char32_t cp = NextCodePoint(utf8, i);
        out += cp == kInvalid ? '?' : ToCp1252(cp);
    }
    return out;
}

std::string Cp1252ToUtf8(const std::string& bytes) {
    return Cp1252ToUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void AssignUpperCase(std::string& out, std::string_view utf8) {
    if (IsAscii(utf8)) {
        out.assign(utf8);
        for (char& c : out) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
        }
        return;
    }
    out.clear();
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t cp = utf8::Next(utf8, i);
        if (cp == kInvalid) {
            out.append(utf8, start, i - start);
        } else {
            AppendUtf8(out, UpperCodePoint(cp));
        }
    }
}

void AssignUpperCaseCp1252(std::string& out, std::string_view bytes) {
    // Every letter the code page holds has its capital in the code page too.
    static const std::array<char, 256> upper = [] {
        std::array<char, 256> all{};
        for (int b = 0; b < 256; ++b) {
            const char32_t cp = b >= 0x80 && b < 0xA0 ? kHighTable[b - 0x80] : char32_t(b);
            all[b] = ToCp1252(UpperCodePoint(cp));
        }
        return all;
    }();
    out.resize(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = upper[static_cast<unsigned char>(bytes[i])];
}

std::string UpperCase(const std::string& utf8) {
    std::string out;
    AssignUpperCase(out, utf8);
    return out;
}

std::vector<std::uint8_t> EncodeBlock(const MessageRecord& record) {
    // Bytes after a field carry nothing; they are written as zeros.
    std::vector<std::uint8_t> block(BlockLength, 0);
    PutText(Slot(block, kBody), record.Body);
    PutText(Slot(block, kToWhom), record.ToWhom);
    PutFixed(Slot(block, kStartTime), record.StartTime);
    PutFixed(Slot(block, kEndTime), record.EndTime);
    PutFixed(Slot(block, kStartDate), record.StartDate);
    PutFixed(Slot(block, kEndDate), record.EndDate);
    *Slot(block, kSuspendCount) = record.SuspendCount;
    for (int i = 1; i <= 5; ++i) *Slot(block, kCheckmarks + i - 1) = record.Checkmarks[i];
    for (int i = 1; i <= 8; ++i) PutInt16(Slot(block, kTimeOfDay + i - 1), record.TimeOfDay[i]);
    for (int i = 1; i <= 8; ++i) *Slot(block, kDayOfWeek + i - 1) = record.DayOfWeek[i];
    return block;
}

MessageRecord DecodeBlock(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= static_cast<std::size_t>(BlockLength))
        return DecodeWholeBlock(bytes.data());
    // Whatever lies past the end of the file reads as zeros.
    std::vector<std::uint8_t> block(BlockLength, 0);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return DecodeWholeBlock(block.data());
}

namespace {

const std::uint8_t* Slot(const std::uint8_t* block, int field) {
    return block + (field - 1) * RecordLength;
}

// Where each field's bytes begin: in a block, at the start of its slot.
struct InBlock {
    const std::uint8_t* block;
    const std::uint8_t* operator()(int field) const { return Slot(block, field); }
};

// Every field but its body, each set, from wherever at(field) finds the field's bytes.
template <typename FieldBytes>
void DecodeAllButBody(const FieldBytes& at, MessageRecord& record) {
    GetText(at(kToWhom), record.ToWhom);
    GetFixed(at(kStartTime), record.StartTime);
    GetFixed(at(kEndTime), record.EndTime);
    GetFixed(at(kStartDate), record.StartDate);
    GetFixed(at(kEndDate), record.EndDate);
    record.SuspendCount = *at(kSuspendCount);
    for (int i = 1; i <= 5; ++i) record.Checkmarks[i] = *at(kCheckmarks + i - 1);
    for (int i = 1; i <= 8; ++i) {
        record.TimeOfDay[i] = static_cast<std::int16_t>(GetUInt16(at(kTimeOfDay + i - 1)));
    }
    for (int i = 1; i <= 8; ++i) record.DayOfWeek[i] = *at(kDayOfWeek + i - 1);
}

template <typename FieldBytes>
void DecodeWhole(const FieldBytes& at, MessageRecord& record) {
    GetText(at(kBody), record.Body);
    DecodeAllButBody(at, record);
}

}  // namespace

void DecodeWholeBlock(const std::uint8_t* block, MessageRecord& record) {
    DecodeWhole(InBlock{block}, record);
}

MessageRecord DecodeWholeBlock(const std::uint8_t* block) {
    MessageRecord record;
    DecodeWholeBlock(block, record);
    return record;
}

MessageDatabase::MessageDatabase(std::string path) : path_(std::move(path)) {}

MessageDatabase::~MessageDatabase() {
    Close();
}

RecordStatus MessageDatabase::fail(RecordStatus status, const std::string& what) {
    lastError_ = what;
    return status;
}

namespace {

// What lies behind a name that is not a file, in the words of a box.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string GroupName(gid_t gid) {
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return "";
    return found->gr_name;
}

std::string LinkTarget(const std::string& path);

// The group whose members may use the file: the file's own, or, where this account cannot
// even look at it, the folder's it lies in, which for a home's link to a shared file is the
// shared folder, not the home.
std::string GroupOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return GroupName(info.st_gid);
    const std::filesystem::path folder = std::filesystem::path(LinkTarget(path)).parent_path();
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) == 0) return GroupName(info.st_gid);
    return "";
}

// Where a chain of links ends, whether or not a file is there.
std::string LinkTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at(path);
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(at, error); ++hops) {
        const fs::path target = fs::read_symlink(at, error);
        if (error) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return at.string();
}

std::string Absolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

std::string NoAccessText(const std::string& path, bool toWrite, const std::string& group) {
    std::string text = std::string("You have no right to ") + (toWrite ? "change " : "read ") +
                       path + ": ask your administrator to ";
    text +=
        group.empty() ? std::string("give you that right.") : "add you to the group " + group + ".";
    return text + "\nNothing was read or written.";
}

OpenStatus MessageDatabase::openFailed(OpenStatus status, const std::string& what) {
    lastError_ = what;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    readOnly_ = false;
    return status;
}

OpenStatus MessageDatabase::open(bool toLook) {
    Close();
    MessageCount = 0;
    countAsRead_ = countInFile_ = 0;
    const std::string path = ExistingSpelling(path_);
    // The name as a box shows it, worked out only for a box.
    const auto shown = [&] { return Absolute(path); };
    const auto noAccess = [&](bool toWrite) {
        return openFailed(OpenStatus::NoAccess, NoAccessText(shown(), toWrite, GroupOf(path)));
    };
    const auto notAFile = [&](mode_t mode) {
        return openFailed(OpenStatus::NotARegularFile,
                          "The message file " + shown() + " cannot be opened: it is " +
                              KindOf(mode) +
                              ", not a file, and no messages can be kept in it. Nothing was "
                              "written.");
    };
    struct stat info {};
    const bool seen = ::stat(path.c_str(), &info) == 0;
    if (seen && !S_ISREG(info.st_mode)) return notAFile(info.st_mode);
    if (!seen && errno == EACCES) return noAccess(false);
    // O_NONBLOCK: a pipe put in the file's place since the look above must not hang us.
    const int flags = O_CLOEXEC | O_NONBLOCK;
    if (toLook) {
        fd_ = ::open(path.c_str(), O_RDONLY | flags);
        if (fd_ < 0 && errno == ENOENT)
            return openFailed(OpenStatus::Missing, "There is no message file " + shown() + ".");
        readOnly_ = fd_ >= 0;
    } else {
        fd_ = ::open(path.c_str(), O_RDWR | flags);
        // A link whose file is not there yet makes it where the link points.
        if (fd_ < 0 && errno == ENOENT) fd_ = CreateShared(LinkTarget(path), O_RDWR | flags);
        // Created meanwhile by another program.
        if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), O_RDWR | flags);
        if (fd_ < 0 && readOnlyFallback_ && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            const int why = errno;
            fd_ = ::open(path.c_str(), O_RDONLY | flags);
            readOnly_ = fd_ >= 0;
            if (fd_ < 0) errno = why;
        }
    }
    if (fd_ < 0) {
        if (errno == EACCES || errno == EPERM)
            return noAccess(!toLook && ::access(path.c_str(), R_OK) == 0);
        return openFailed(OpenStatus::CannotOpen,
                          "The message file \"" + path + "\" cannot be opened: " + ErrnoText());
    }
    if (::fstat(fd_, &info) == 0 && !S_ISREG(info.st_mode)) return notAFile(info.st_mode);
    std::uint8_t count[2] = {0, 0};
    ssize_t n;
    {
        const FileLock lock(fd_, F_RDLCK, batchCovers(false));
        n = ReadAt(fd_, count, sizeof count, 0);
    }
    if (n < 0) {
        return openFailed(OpenStatus::ReadFailed,
                          "The message file \"" + path + "\" cannot be read: " + ErrnoText());
    }
    countAsRead_ = static_cast<std::int16_t>(GetUInt16(count));
    // A nonsense count stands for no messages; it stays in the file unless changed.
    MessageCount = countInFile_ = std::max<std::int16_t>(countAsRead_, 0);
    return OpenStatus::Ok;
}

OpenStatus MessageDatabase::Open() {
    return open(false);
}

OpenStatus MessageDatabase::OpenToLook() {
    return open(true);
}

RecordStatus MessageDatabase::Commit() {
    if (!IsOpen()) return fail(RecordStatus::NotOpen, "The message file is not open.");
    RecordStatus status = flushBatch();
    if (status == RecordStatus::Ok && MessageCount != countInFile_) status = WriteCount();
    Close();
    return status;
}

RecordStatus MessageDatabase::RecordFile(int mode) {
    if (mode == -1) {
        switch (Open()) {
            case OpenStatus::Ok:
                return RecordStatus::Ok;
            case OpenStatus::ReadFailed:
                return RecordStatus::ReadFailed;
            default:
                return RecordStatus::CannotOpen;
        }
    }
    if (mode == 0) return Commit();
    return RecordStatus::Ok;
}

RecordStatus MessageDatabase::writable() {
    if (!IsOpen()) return fail(RecordStatus::NotOpen, "The message file is not open.");
    if (readOnly_) {
        return fail(RecordStatus::ReadOnly,
                    "The message file \"" + path_ + "\" can only be read, not written.");
    }
    return RecordStatus::Ok;
}

RecordStatus MessageDatabase::readBlocks(int first, int count,
                                         const std::function<void(int, const std::uint8_t*)>& use) {
    // A whole file read block by block spends more on the calls than on the copy: one call
    // brings in a run of blocks, each decoded where it lies. The run stays small enough to
    // sit in the processor's cache while it is decoded.
    constexpr int kBlocksPerRead = 64;
    if (count <= 0) return RecordStatus::Ok;
    // Not cleared first: every byte is read into, or filled below.
    const std::size_t runLength =
        static_cast<std::size_t>(std::min(count, kBlocksPerRead)) * BlockLength;
    const auto run = std::make_unique_for_overwrite<std::uint8_t[]>(runLength);
    for (int k = first; k < first + count;) {
        const int blocks = std::min(kBlocksPerRead, first + count - k);
        const std::size_t want = static_cast<std::size_t>(blocks) * BlockLength;
        // Each block's bytes come from one call, as when another program may be writing
        // the file without the lock: a run cut short is taken up again at the start of the
        // block it broke off in, and a read of less than a block is where the file ends.
        std::size_t whole = 0;
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ReadAt(fd_, run.get() + whole, want - whole,
                                     BlockOffset(k) + static_cast<off_t>(whole));
            if (n < 0) {
                const int failed = k + static_cast<int>(whole / BlockLength);
                return fail(RecordStatus::ReadFailed, "Message " + std::to_string(failed) +
                                                          " cannot be read from \"" + path_ +
                                                          "\": " + ErrnoText());
            }
            const auto read = static_cast<std::size_t>(n);
            got = whole + read;
            if (got == want || read < static_cast<std::size_t>(BlockLength)) break;
            whole += read / BlockLength * BlockLength;
        }
        // Blocks a short file leaves out read as zeros, as a single block's read gives them.
        std::fill(run.get() + got, run.get() + want, std::uint8_t{0});
        for (int i = 0; i < blocks; ++i) {
            use(k + i, run.get() + static_cast<std::size_t>(i) * BlockLength);
        }
        k += blocks;
    }
    return RecordStatus::Ok;
}

RecordStatus MessageDatabase::readBlock(int k, MessageRecord& message) {
    // Decoded where it was read; only what a short file leaves out is filled with zeros.
    std::uint8_t block[BlockLength];
    const ssize_t n = ReadAt(fd_, block, sizeof block, BlockOffset(k));
    if (n < 0) {
        return fail(RecordStatus::ReadFailed, "Message " + std::to_string(k) +
                                                  " cannot be read from \"" + path_ +
                                                  "\": " + ErrnoText());
    }
    std::fill(block + n, block + BlockLength, std::uint8_t{0});
    DecodeWholeBlock(block, message);
    return RecordStatus::Ok;
}

RecordStatus MessageDatabase::put(const void* bytes, std::size_t length, off_t offset,
                                  const std::string& what) {
    if (observer_) {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        observer_({DiskEvent::Kind::Write, offset, {first, first + length}});
    }
    if (!WriteAt(fd_, bytes, length, offset)) {
        return fail(RecordStatus::WriteFailed,
                    what + " cannot be written to \"" + path_ + "\": " + ErrnoText());
    }
    return RecordStatus::Ok;
}

RecordStatus MessageDatabase::barrier() {
    if (observer_) observer_({DiskEvent::Kind::Barrier, 0, {}});
    int result;
    do {
        result = ::fdatasync(fd_);
    } while (result < 0 && errno == EINTR);
    // A file system that has no such thing to do (a pipe is refused at opening) says EINVAL.
    if (result < 0 && errno != EINVAL) {
        return fail(RecordStatus::WriteFailed,
                    "The message file \"" + path_ + "\" cannot be put on the disk: " + ErrnoText());
    }
    return RecordStatus::Ok;
}

RecordStatus MessageDatabase::writeBlock(int k) {
    MessageRecord& message = Messages(k);
    // The fixed fields in memory take the form they have on disk.
    for (std::string* field :
         {&message.StartTime, &message.EndTime, &message.StartDate, &message.EndDate}) {
        *field = Fixed8(*field);
    }
    const std::vector<std::uint8_t> block = EncodeBlock(message);
    return put(block.data(), block.size(), BlockOffset(k), "Message " + std::to_string(k));
}

RecordStatus MessageDatabase::writeCount() {
    std::uint8_t count[2];
    PutInt16(count, MessageCount);
    if (RecordStatus status = put(count, sizeof count, 0, "The message count");
        status != RecordStatus::Ok) {
        return status;
    }
    countInFile_ = MessageCount;
    return RecordStatus::Ok;
}

// The blocks written so far reach the disk before the count that covers them, and the count
// before anybody is told.
RecordStatus MessageDatabase::flushBatch() {
    if (!countPending_) return RecordStatus::Ok;
    countPending_ = false;
    pendingMoves_ = 0;
    RecordStatus status = barrier();
    if (status == RecordStatus::Ok) status = writeCount();
    if (status == RecordStatus::Ok) status = barrier();
    return status;
}

RecordStatus MessageDatabase::ReadMessage(int k) {
    Messages(k);  // out of range throws before anything else
    if (!IsOpen()) return fail(RecordStatus::NotOpen, "The message file is not open.");
    const FileLock lock(fd_, F_RDLCK, batchCovers(false));
    return readBlock(k, Messages(k));
}

RecordStatus MessageDatabase::WriteMessage(int k) {
    Messages(k);
    if (RecordStatus status = writable(); status != RecordStatus::Ok) return status;
    const FileLock lock(fd_, F_WRLCK, batchCovers(true));
    RecordStatus status = writeBlock(k);
    // A batch's blocks reach the disk together, before its count.
    if (status == RecordStatus::Ok && !writingBatch()) status = barrier();
    return status;
}

RecordStatus MessageDatabase::WriteCount() {
    if (RecordStatus status = writable(); status != RecordStatus::Ok) return status;
    if (writingBatch()) {
        // Written to the page cache now, the count could reach the disk before the blocks it
        // covers; it waits for the batch's next barrier. Until then the file keeps the count
        // it had, which covers every message, one moved message at worst twice.
        countPending_ = true;
        if (++pendingMoves_ < kMovesPerBarrier) return RecordStatus::Ok;
        return flushBatch();
    }
    const FileLock lock(fd_, F_WRLCK, batchCovers(true));
    RecordStatus status = writeCount();
    if (status == RecordStatus::Ok) status = barrier();
    return status;
}

RecordStatus MessageDatabase::RewriteSuspension(int k, const MessageRecord& asRead) {
    const MessageRecord& message = Messages(k);
    if (RecordStatus status = writable(); status != RecordStatus::Ok) return status;
    const FileLock lock(fd_, F_WRLCK, batchCovers(true));
    std::uint8_t count[2] = {0, 0};
    if (ReadAt(fd_, count, sizeof count, 0) < 0) {
        return fail(RecordStatus::ReadFailed,
                    "The message file \"" + path_ + "\" cannot be read: " + ErrnoText());
    }
    MessageRecord onDisk;
    if (RecordStatus status = readBlock(k, onDisk); status != RecordStatus::Ok) return status;
    // Another program may have moved a message into this block, or deleted this one, since
    // it was read: writing the old copy back would lose the one there now.
    if (k > static_cast<std::int16_t>(GetUInt16(count)) || onDisk != asRead) {
        return fail(RecordStatus::SlotChanged, "Message " + std::to_string(k) + " in \"" + path_ +
                                                   "\" was changed by another program.");
    }
    const off_t at = BlockOffset(k);
    const std::uint8_t suspendCount = message.SuspendCount;
    const std::uint8_t suspend = message.Checkmarks[4];
    const std::string what = "Message " + std::to_string(k);
    RecordStatus status = put(&suspendCount, 1, at + (kSuspendCount - 1) * RecordLength, what);
    if (status == RecordStatus::Ok)
        status = put(&suspend, 1, at + (kCheckmarks + 3 - 1) * RecordLength, what);
    return status;
}

RecordStatus MessageDatabase::ReadAll(Blocks which, Bodies bodies) {
    if (!IsOpen()) return fail(RecordStatus::NotOpen, "The message file is not open.");
    dropStoredForm();
    // One lock over the whole read, so that no block is caught half way through a move.
    const FileLock lock(fd_, F_RDLCK, batchCovers(false));
    rereadCount();
    if (which == Blocks::WholeOnly) {
        const Damage damage = Damaged();
        if (damage == Damage::NegativeCount) {
            RecordStatus status = RecordStatus::Ok;
            messages_ = distinctWholeBlocks(status);
            if (status != RecordStatus::Ok) return status;
            // What was read stands for the stored count: nothing writes a count of our own.
            MessageCount = countInFile_ = static_cast<std::int16_t>(messages_.size());
            return RecordStatus::Ok;
        }
        if (damage == Damage::CountPastBlocks) {
            MessageCount = countInFile_ = static_cast<std::int16_t>(WholeBlocks());
        }
    }
    if (bodies == Bodies::Decoded) {
        ResizeMessages(MessageCount);
        return readBlocks(1, MessageCount, [this](int k, const std::uint8_t* block) {
            DecodeWholeBlock(block, messages_[static_cast<std::size_t>(k - 1)]);
        });
    }
    // Decoding is most of what a scan of every message would spend, the accented texts and
    // the strings of every field above all, and the scan shows few of them.
    messages_.clear();
    storedForm_ = true;
    stored_.reserve(static_cast<std::size_t>(MessageCount));
    const RecordStatus status =
        readBlocks(1, MessageCount, [this](int, const std::uint8_t* block) { storeBlock(block); });
    // Cut short, the read leaves what it got, and empty messages after it.
    if (status != RecordStatus::Ok) ResizeMessages(MessageCount);
    return status;
}

// Run under the lock of a whole read. An editor may have deleted or added a message since
// the count was read at opening; the count read under this lock is the one that matches the
// blocks, where the count read before would show a moved message twice. A count changed here
// is left alone.
void MessageDatabase::rereadCount() {
    if (MessageCount != countInFile_) return;
    std::uint8_t count[2] = {0, 0};
    if (ReadAt(fd_, count, sizeof count, 0) == static_cast<ssize_t>(sizeof count)) {
        countAsRead_ = static_cast<std::int16_t>(GetUInt16(count));
        MessageCount = countInFile_ = std::max<std::int16_t>(countAsRead_, 0);
    }
}

RecordStatus MessageDatabase::ReadAllAtOnce(int threads) {
    if (!IsOpen()) return fail(RecordStatus::NotOpen, "The message file is not open.");
    dropStoredForm();
    const FileLock lock(fd_, F_RDLCK, batchCovers(false));
    rereadCount();
    ResizeMessages(MessageCount);
    // Most of a whole file's read is the system's copy of it, which takes as long as the rest
    // together: it goes faster on several cores, though not below a few runs of blocks each,
    // which a thread's start would cost more than.
    constexpr int kLeastBlocksEach = 256;
    const int count = MessageCount;
    const int parts = std::clamp(count / kLeastBlocksEach, 1, std::max(threads, 1));
    const auto firstOf = [&](int part) {
        return 1 + static_cast<int>(static_cast<long long>(count) * part / parts);
    };
    const auto readPart = [&](MessageDatabase& reader, int part) {
        return reader.readBlocks(firstOf(part), firstOf(part + 1) - firstOf(part),
                                 [this](int k, const std::uint8_t* block) {
                                     DecodeWholeBlock(block,
                                                      messages_[static_cast<std::size_t>(k - 1)]);
                                 });
    };
    // Each further part is read through a handle of its own on the same open file, which the
    // lock taken here covers, so that a failed read keeps its own reason.
    struct Part {
        std::unique_ptr<MessageDatabase> reader;
        RecordStatus status = RecordStatus::Ok;
        std::thread thread;
        bool read = false;  // by its thread
    };
    std::vector<Part> others(static_cast<std::size_t>(parts - 1));
    for (int p = 1; p < parts; ++p) {
        Part& part = others[static_cast<std::size_t>(p - 1)];
        part.reader = std::make_unique<MessageDatabase>(path_);
        part.reader->fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        if (part.reader->fd_ < 0) continue;  // read on this thread below
        try {
            part.thread =
                std::thread([&part, &readPart, p] { part.status = readPart(*part.reader, p); });
            part.read = true;
        } catch (const std::system_error&) {
            // No thread to be had: read on this thread below.
        }
    }
    RecordStatus status = readPart(*this, 0);
    for (Part& part : others) {
        if (part.thread.joinable()) part.thread.join();
    }
    // The trouble of the first part that met some, as a read from the start would tell it.
    for (int p = 1; p < parts && status == RecordStatus::Ok; ++p) {
        Part& part = others[static_cast<std::size_t>(p - 1)];
        if (!part.read) {
            status = readPart(*this, p);
        } else if (part.status != RecordStatus::Ok) {
            status = fail(part.status, part.reader->LastError());
        }
    }
    return status;
}

namespace {

// How many bytes of its slot a text takes as it is read: its length, then the bytes that
// length covers, no more than the slot holds.
std::size_t TextBytes(const std::uint8_t* slot) {
    return 2 + std::min<std::size_t>(GetUInt16(slot), kMaxText);
}

// Fields First.. of one width, from their slots to out side by side; each copy is spelled out,
// of a size known here. Gives where the next field goes.
template <int First, std::size_t Width, std::size_t... I>
std::uint8_t* CopyFields(std::uint8_t* out, const std::uint8_t* block, std::index_sequence<I...>) {
    (std::memcpy(out + I * Width, Slot(block, First + static_cast<int>(I)), Width), ...);
    return out + sizeof...(I) * Width;
}

// What a stored message keeps beside its texts, before them: the two times and the eight
// options, which only a message decoded whole needs.
constexpr std::size_t kAsideBytes = 2 * 8 + 8 * 2;

// Where a stored message keeps each field's bytes. With the message: the dates, then the
// suspend count, the check boxes and the weekdays, side by side. With its texts: the fields
// aside, then the texts as their slots begin them.
struct InStored {
    const std::uint8_t* texts;
    const std::uint8_t* fields;
    const std::uint8_t* operator()(int field) const {
        if (field == kStartTime || field == kEndTime) return texts + (field - kStartTime) * 8;
        if (field >= kTimeOfDay && field < kDayOfWeek) return texts + 16 + (field - kTimeOfDay) * 2;
        if (field == kToWhom) return texts + kAsideBytes;
        if (field == kBody) return texts + kAsideBytes + TextBytes(texts + kAsideBytes);
        if (field == kStartDate || field == kEndDate) return fields + (field - kStartDate) * 8;
        if (field < kTimeOfDay) return fields + 16 + (field - kSuspendCount);
        return fields + 22 + (field - kDayOfWeek);
    }
};

}  // namespace

void MessageDatabase::storeBlock(const std::uint8_t* block) {
    StoredMessage& message = stored_.emplace_back();
    std::uint8_t* fields =
        CopyFields<kStartDate, 8>(message.fields.data(), block, std::make_index_sequence<2>());
    fields = CopyFields<kSuspendCount, 1>(fields, block, std::make_index_sequence<6>());
    fields = CopyFields<kDayOfWeek, 1>(fields, block, std::make_index_sequence<8>());
    static_assert(2 * 8 + 6 + 8 == kScanFieldBytes);
    const std::size_t toWhom = TextBytes(Slot(block, kToWhom));
    const std::size_t body = TextBytes(Slot(block, kBody));
    std::uint8_t* texts = textRoom(kAsideBytes + toWhom + body);
    std::uint8_t* aside = CopyFields<kStartTime, 8>(texts, block, std::make_index_sequence<2>());
    aside = CopyFields<kTimeOfDay, 2>(aside, block, std::make_index_sequence<8>());
    std::memcpy(aside, Slot(block, kToWhom), toWhom);
    std::memcpy(aside + toWhom, Slot(block, kBody), body);
    message.texts = texts;
    message.form = Form::Stored;
    message.toWhomLength = static_cast<std::uint16_t>(toWhom - 2);
}

std::uint8_t* MessageDatabase::textRoom(std::size_t length) {
    // Chunks small enough to come from the heap a program has already touched, so that a run
    // of the checker does not fault in fresh pages for them.
    constexpr std::size_t kChunk = 64 * 1024;
    if (textChunks_.empty() || textChunkUsed_ + length > kChunk) {
        textChunks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kChunk));
        textChunkUsed_ = 0;
    }
    std::uint8_t* room = textChunks_.back().get() + textChunkUsed_;
    textChunkUsed_ += length;
    return room;
}

MessageRecord& MessageDatabase::decodeStored(int k, bool wholeBody) const {
    const StoredMessage& stored = stored_[static_cast<std::size_t>(k - 1)];
    MessageRecord& message = handedOut_[k];
    // Once whole, the message in handedOut_ is the one to hand out, changed or not.
    if (stored.form == Form::Whole) return message;
    const InStored at{stored.texts, stored.fields.data()};
    if (stored.form == Form::Stored) DecodeAllButBody(at, message);
    if (wholeBody) {
        GetText(at(kBody), message.Body);
        stored.form = Form::Whole;
    } else if (stored.form == Form::Stored) {
        message.Body.assign(reinterpret_cast<const char*>(at(kBody) + 2), TextBytes(at(kBody)) - 2);
        stored.form = Form::Scanned;
    }
    return message;
}

void MessageDatabase::keepWhole() {
    if (!storedForm_) return;
    messages_.resize(stored_.size());
    for (std::size_t i = 0; i < stored_.size(); ++i) {
        const StoredMessage& stored = stored_[i];
        if (stored.form == Form::Stored) {
            DecodeWhole(InStored{stored.texts, stored.fields.data()}, messages_[i]);
        } else {
            messages_[i] = std::move(decodeStored(static_cast<int>(i + 1), true));
        }
    }
    dropStoredForm();
}

void MessageDatabase::dropStoredForm() {
    storedForm_ = false;
    stored_ = {};
    textChunks_.clear();
    textChunkUsed_ = 0;
    handedOut_.clear();
}

std::string_view MessageScan::ToWhomUtf8(std::string& buffer) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(ToWhom.data());
    if (!StoredBytes || AsciiPrefix(bytes, ToWhom.size()) == ToWhom.size()) return ToWhom;
    buffer = Cp1252ToUtf8(bytes, ToWhom.size());
    return buffer;
}

std::vector<MessageRecord> MessageDatabase::TakeMessages() {
    keepWhole();
    return std::exchange(messages_, {});
}

int MessageDatabase::WholeBlocks() const {
    struct stat info {};
    if (!IsOpen() || ::fstat(fd_, &info) != 0) return 0;
    // A block is whole once its last field's byte is there; the bytes after it carry nothing.
    constexpr off_t kUsed = (RecordsPerMessage - 1) * RecordLength + 1;
    if (info.st_size < BlockLength + kUsed) return 0;
    const off_t blocks = (info.st_size - kUsed) / BlockLength;
    return static_cast<int>(std::min<off_t>(blocks, std::numeric_limits<std::int16_t>::max()));
}

Damage MessageDatabase::Damaged() const {
    if (countAsRead_ < 0) return Damage::NegativeCount;
    if (countAsRead_ > WholeBlocks()) return Damage::CountPastBlocks;
    return Damage::None;
}

std::string MessageDatabase::ShownPath() const {
    return Absolute(ExistingSpelling(path_));
}

std::string MessageDatabase::DamageText() const {
    return DamagedFileText(ShownPath(), StoredCount(), WholeBlocks());
}

std::vector<MessageRecord> MessageDatabase::distinctWholeBlocks(RecordStatus& status) {
    const int blocks = WholeBlocks();
    std::vector<MessageRecord> kept;
    std::unordered_multimap<std::size_t, int> seen;
    status = readBlocks(1, blocks, [&](int, const std::uint8_t* block) {
        MessageRecord message = DecodeWholeBlock(block);
        // Looked up by a hash of the block as it would be written, then compared whole.
        const std::vector<std::uint8_t> image = EncodeBlock(message);
        const std::size_t hash = std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
        const auto [first, last] = seen.equal_range(hash);
        const bool copy = std::any_of(first, last, [&](const auto& entry) {
            return kept[static_cast<std::size_t>(entry.second)] == message;
        });
        if (copy) return;
        seen.emplace(hash, static_cast<int>(kept.size()));
        kept.push_back(std::move(message));
    });
    if (status != RecordStatus::Ok) return {};
    return kept;
}

RecordStatus MessageDatabase::RecoverBlocks() {
    if (RecordStatus status = writable(); status != RecordStatus::Ok) return status;
    const FileLock lock(fd_, F_WRLCK, batchCovers(true));
    RecordStatus status = RecordStatus::Ok;
    std::vector<MessageRecord> kept = distinctWholeBlocks(status);
    if (status != RecordStatus::Ok) return status;
    const int count = static_cast<int>(kept.size());
    dropStoredForm();
    messages_ = std::move(kept);
    // Blocks move only forward to an earlier place, so a block is written over only once
    // its own message has been taken.
    for (int k = 1; k <= count; ++k) {
        if (status = writeBlock(k); status != RecordStatus::Ok) return status;
    }
    MessageCount = static_cast<std::int16_t>(count);
    countAsRead_ = MessageCount;
    if (status = barrier(); status != RecordStatus::Ok) return status;
    if (status = writeCount(); status != RecordStatus::Ok) return status;
    return barrier();
}

void MessageDatabase::BeginBatch(Batch kind) {
    if (!IsOpen() || inBatch_) return;
    inBatch_ = true;
    batchLocked_ = LockWholeFile(fd_, kind == Batch::Writing ? F_WRLCK : F_RDLCK);
    batchWrites_ = kind == Batch::Writing;
    countPending_ = false;
    pendingMoves_ = 0;
}

void MessageDatabase::EndBatch() {
    if (!inBatch_) return;
    // A failure here has already been told through LastError(); the count waits no longer.
    flushBatch();
    inBatch_ = false;
    if (!batchLocked_) return;
    batchLocked_ = false;
    UnlockWholeFile(fd_);
}

void MessageDatabase::Close() {
    EndBatch();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    readOnly_ = false;
}

namespace {

[[noreturn]] void NoMessage(int k) {
    throw std::out_of_range("no message " + std::to_string(k));
}

inline void CheckIndex(int k, int size) {
    if (k < 1 || k > size) [[unlikely]]
        NoMessage(k);
}

}  // namespace

const MessageRecord& MessageDatabase::Scanned(int k) const {
    CheckIndex(k, MessagesSize());
    if (!storedForm_) return messages_[static_cast<std::size_t>(k - 1)];
    return decodeStored(k, false);
}

const MessageRecord& MessageDatabase::Messages(int k) const {
    CheckIndex(k, MessagesSize());
    if (!storedForm_) return messages_[static_cast<std::size_t>(k - 1)];
    return decodeStored(k, true);
}

MessageRecord& MessageDatabase::Messages(int k) {
    return const_cast<MessageRecord&>(std::as_const(*this).Messages(k));
}

MessageScan MessageDatabase::Scan(int k) const {
    CheckIndex(k, MessagesSize());
    const auto text = [](const std::uint8_t* bytes, std::size_t length) {
        return std::string_view(reinterpret_cast<const char*>(bytes), length);
    };
    const StoredMessage* stored = storedForm_ ? &stored_[static_cast<std::size_t>(k - 1)] : nullptr;
    if (stored && stored->form != Form::Whole) {
        const InStored at{stored->texts, stored->fields.data()};
        MessageScan scan{.ToWhom = text(at(kToWhom) + 2, stored->toWhomLength),
                         .StartDate = text(at(kStartDate), 8),
                         .EndDate = text(at(kEndDate), 8),
                         .StoredBytes = true,
                         .SingleDate = *at(kCheckmarks + 1),
                         .Suspend = *at(kCheckmarks + 3)};
        std::memcpy(scan.DayOfWeek.data(), at(kDayOfWeek), scan.DayOfWeek.size());
        return scan;
    }
    const MessageRecord& message =
        stored ? handedOut_.at(k) : messages_[static_cast<std::size_t>(k - 1)];
    MessageScan scan{.ToWhom = message.ToWhom,
                     .StartDate = message.StartDate,
                     .EndDate = message.EndDate,
                     .SingleDate = message.Checkmarks[2],
                     .Suspend = message.Checkmarks[4]};
    for (std::size_t day = 1; day <= scan.DayOfWeek.size(); ++day) {
        scan.DayOfWeek[day - 1] = message.DayOfWeek[day];
    }
    return scan;
}

void MessageDatabase::ResizeMessages(int n) {
    keepWhole();
    messages_.resize(static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace tarnwick
