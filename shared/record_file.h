#pragma once
// The message database "Tarnwick.Rec": fixed slots of 302 bytes, 28 slots a message, the
// count in the first slot of the header block. Text is Windows-1252 on disk, UTF-8 here.
// Each program works on its own copy and the last writer of a block wins. Every read and
// write takes a short record lock on the file (an open-file-description lock, so a second
// handle of the same file in the process cannot drop it by closing) and lets go before it
// returns: no program holds the file locked while it waits for the user.
//
// What a write outside a batch reports as done is on the disk: the block, and after it the
// count that covers it, each followed by a barrier (fdatasync), so that neither a power cut
// nor a disk that reorders its writes leaves a count covering a block it never got. A batch
// of writes puts its blocks and then its count down in groups, one barrier each.

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "one_based.h"

namespace tarnwick {

inline constexpr int RecordLength = 302;
inline constexpr int RecordsPerMessage = 28;
inline constexpr int BlockLength = RecordLength * RecordsPerMessage;  // 8456
inline constexpr const char* kDatabaseFileName = "Tarnwick.Rec";

struct MessageRecord {
    std::string Body;       // UTF-8
    std::string ToWhom;     // UTF-8; empty for everybody
    std::string StartTime;  // the four fixed fields hold exactly 8 characters once stored
    std::string EndTime;
    std::string StartDate;
    std::string EndDate;
    std::uint8_t SuspendCount = 0;
    // 0/1: DeleteOnExpire, SingleDate, SingleTime, Suspend, SpecificTime
    OneBased<std::uint8_t, 5> Checkmarks;
    // -1/0: Before, During, After, Any, Morning, Afternoon, Evening, Night
    OneBased<std::int16_t, 8> TimeOfDay;
    OneBased<std::uint8_t, 8> DayOfWeek;  // 0/1: Sunday .. Saturday, Any Day
    bool operator==(const MessageRecord&) const = default;
};

// Left-aligns text into exactly 8 characters: cut after 8, filled with spaces.
std::string Fixed8(const std::string& text);

// Windows-1252 <-> UTF-8. Characters without a Windows-1252 form become '?'.
std::string Utf8ToCp1252(const std::string& utf8);
std::string Cp1252ToUtf8(const std::string& bytes);
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);

// Names and search texts are compared in upper case, the way the Windows-1252 code page
// pairs its letters ("é" -> "É", "œ" -> "Œ", "ÿ" -> "Ÿ"); "ß" and other characters stay.
std::string UpperCase(const std::string& utf8);
// The same into out, whose room is kept for the next text.
void AssignUpperCase(std::string& out, std::string_view utf8);
// The same for a text in its stored Windows-1252 bytes: the stored form of the upper case of
// its UTF-8, one byte a character.
void AssignUpperCaseCp1252(std::string& out, std::string_view bytes);

// Byte image of one message block and back; exposed so the layout can be checked directly.
std::vector<std::uint8_t> EncodeBlock(const MessageRecord& record);
MessageRecord DecodeBlock(const std::vector<std::uint8_t>& block);  // short input reads as zeros
MessageRecord DecodeWholeBlock(const std::uint8_t* block);          // BlockLength bytes
// The same into a record whose every field it sets.
void DecodeWholeBlock(const std::uint8_t* block, MessageRecord& record);

// What a scan of every message looks at, taken from the message as it is kept. For a message
// read with its Bodies::OnDemand and not handed out whole, the texts are its stored
// Windows-1252 bytes (the dates then exactly 8 of them); otherwise they are the message's own
// UTF-8 fields. The views last as long as the database holds the message.
struct MessageScan {
    std::string_view ToWhom;
    std::string_view StartDate;
    std::string_view EndDate;
    bool StoredBytes = false;                 // the texts are as stored, not yet UTF-8
    std::uint8_t SingleDate = 0;              // Checkmarks(2)
    std::uint8_t Suspend = 0;                 // Checkmarks(4)
    std::array<std::uint8_t, 8> DayOfWeek{};  // Sunday .. Saturday, Any Day
    // ToWhom in UTF-8: itself, or converted into buffer when it holds stored accented bytes.
    std::string_view ToWhomUtf8(std::string& buffer) const;
};

// Why opening the file did or did not work, for the box a program shows.
enum class OpenStatus {
    Ok,
    Missing,          // looked for to read only, and there is none
    NotARegularFile,  // a folder, a device, a pipe...: nothing is read from it or written to it
    NoAccess,         // this account may not read it (or, to write, change it)
    CannotOpen,       // any other reason
    ReadFailed,       // opened, but its count could not be read
};

// A count that the blocks of the file do not bear out.
enum class Damage {
    None,
    NegativeCount,    // the count reads below zero
    CountPastBlocks,  // the count reaches past the whole blocks the file holds
};

// The reason for a box about a file this account may not use: the file, what it may not do,
// and the group that would let it, when the file (or its folder) names one (empty if not).
std::string NoAccessText(const std::string& path, bool toWrite, const std::string& group);

// One write or barrier on its way to the disk, for a listener that replays what a power cut
// could leave.
struct DiskEvent {
    enum class Kind { Write, Barrier } kind = Kind::Write;
    off_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

enum class RecordStatus {
    Ok,
    CannotOpen,
    NotOpen,
    ReadFailed,
    WriteFailed,
    ReadOnly,     // opened for reading only: nothing can be written
    SlotChanged,  // the block no longer holds the message read from it: left alone
};

class MessageDatabase {
  public:
    explicit MessageDatabase(std::string path = kDatabaseFileName);
    ~MessageDatabase();
    MessageDatabase(const MessageDatabase&) = delete;
    MessageDatabase& operator=(const MessageDatabase&) = delete;

    // -1 opens (creating an empty file) and reads MessageCount; an existing file whose name
    // differs only in letter case ("TARNWICK.REC") is the database. 0 writes MessageCount and
    // closes; any other mode does nothing. A count that could not be read is never written.
    // A file that cannot be opened gives CannotOpen and LastError() says why. A negative
    // stored count reads as 0 and stays in the file unless MessageCount is changed; blocks
    // missing from a short file read as zeros.
    // Mode 0 writes the count only when MessageCount differs from what the file was last
    // known to hold (read at opening or written since): a program that changed nothing
    // leaves a count that another program has written meanwhile.
    // -1 is Open() and 0 is Commit(); the named forms are what the programs call.
    RecordStatus RecordFile(int mode);
    // Opens for reading and writing (creating an empty file, its mode set for the folder it
    // lies in: group-writable where the folder is) and reads MessageCount. Anything behind
    // the name but a regular file (after links) is refused and nothing is written to it.
    OpenStatus Open();
    // Looking only: opens for reading, never creates, never writes. Missing without a file.
    OpenStatus OpenToLook();
    // Writes MessageCount when it changed, puts it on the disk, and closes.
    RecordStatus Commit();
    RecordStatus ReadMessage(int k);   // block k into Messages(k); Messages must hold k
    RecordStatus WriteMessage(int k);  // Messages(k) into block k; leaves the count alone
    // MessageCount into slot 1 now. Run after every write that changes which blocks hold
    // messages, so that the file is whole at every moment: a program killed at any instant
    // leaves a count that covers exactly the blocks written.
    RecordStatus WriteCount();
    // The checker's write-back of an ended suspension: writes only SuspendCount and
    // Checkmarks(4) of Messages(k), and only when block k on disk, within the stored count,
    // still holds asRead (the message as it was read). Otherwise SlotChanged, and the file
    // keeps what another program put there.
    RecordStatus RewriteSuspension(int k, const MessageRecord& asRead);
    // Sizes Messages to MessageCount and reads every message, as the programs do at start.
    // AsCounted reads what the count covers, blocks missing from a short file as zeros.
    // WholeOnly never makes up a message: a count past the whole blocks reads those blocks,
    // a negative count every distinct whole block (as RecoverBlocks takes them); MessageCount
    // then says how many were read, and Commit() leaves the stored count as it is.
    enum class Blocks { AsCounted, WholeOnly };
    // A reader that shows few of the messages it reads, as the checker, reads them OnDemand:
    // each message's stored bytes are kept as they are, in a compact form, and decoded the
    // first time Messages(k) hands out message k. Scan(k) looks at what a scan needs without
    // that; Scanned(k) gives every field but the body decoded.
    enum class Bodies { Decoded, OnDemand };
    RecordStatus ReadAll(Blocks which = Blocks::AsCounted, Bodies bodies = Bodies::Decoded);
    // ReadAll() with the blocks read and decoded by up to threads threads at once, each over
    // a stretch of the file of its own, for a reader of a whole large file with cores to spare
    // (the command line): the same messages, status and LastError() that ReadAll() gives.
    RecordStatus ReadAllAtOnce(int threads);
    // Holds the lock on the whole file from BeginBatch to EndBatch (or Close), for thousands
    // of reads or writes in a row, as the editor's start and exit sweep make them: they do not
    // take it each anew, and another program finds the file as it was before them all or
    // after. A reading batch is for reads only. Without a lock to be had, each read and write
    // goes on taking its own.
    enum class Batch { Reading, Writing };
    void BeginBatch(Batch kind);
    void EndBatch();
    // Releases the handle without writing the count (the checker's way out).
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // With the fallback on, a file that exists but cannot be opened for writing is opened
    // for reading (the checker and the printing program only need to read); every write
    // then gives ReadOnly.
    void SetReadOnlyFallback(bool on) { readOnlyFallback_ = on; }
    bool IsReadOnly() const { return readOnly_; }

    // The count as the file held it at opening, negative values included (a damaged file).
    std::int16_t StoredCount() const { return countAsRead_; }
    // How many message blocks the open file holds whole, up to the last field's bytes.
    int WholeBlocks() const;
    // Whether the stored count is borne out by the blocks of the open file.
    Damage Damaged() const;
    // The box every program shows for a damaged file (DamagedFileText for this one).
    std::string DamageText() const;
    // Rebuilds a damaged count: takes the whole blocks in order, leaves out every block
    // that is identical to an earlier one, packs the rest into blocks 1.., writes them and
    // their count, and leaves them in Messages.
    RecordStatus RecoverBlocks();

    // 1-based; throws std::out_of_range outside 1..size. Always the whole message: a body
    // read OnDemand is decoded into it first.
    MessageRecord& Messages(int k);
    const MessageRecord& Messages(int k) const;
    // The same message for a look at its other fields: a body read OnDemand and not asked for
    // yet holds its stored Windows-1252 bytes here.
    const MessageRecord& Scanned(int k) const;
    // What the activity test and the choice of addressees look at, with nothing decoded.
    MessageScan Scan(int k) const;
    // Sizes the array to 1..n, keeping existing elements; new ones start empty.
    void ResizeMessages(int n);
    int MessagesSize() const {
        return static_cast<int>(storedForm_ ? stored_.size() : messages_.size());
    }
    // Hands over every message read (element k - 1 is message k) without a copy, for a reader
    // that is done with the file; Messages is empty after it, MessageCount stays.
    std::vector<MessageRecord> TakeMessages();

    std::int16_t MessageCount = 0;

    const std::string& Path() const { return path_; }
    // The file as a user finds it: the spelling on disk, from the root.
    std::string ShownPath() const;
    // Plain-English reason of the last failure, for the box the program shows.
    const std::string& LastError() const { return lastError_; }

    // Hears every write and barrier of this handle as it is made.
    void SetDiskObserver(std::function<void(const DiskEvent&)> observer) {
        observer_ = std::move(observer);
    }
    // Moves of a writing batch whose count waits for the next barrier.
    static constexpr int kMovesPerBarrier = 64;

  private:
    RecordStatus fail(RecordStatus status, const std::string& what);
    void rereadCount();
    RecordStatus readBlock(int k, MessageRecord& message);
    // Blocks first.. first + count - 1, each handed whole to use(k, its BlockLength bytes).
    RecordStatus readBlocks(int first, int count,
                            const std::function<void(int, const std::uint8_t*)>& use);
    RecordStatus writeBlock(int k);
    RecordStatus writeCount();
    RecordStatus writable();
    OpenStatus open(bool toLook);
    OpenStatus openFailed(OpenStatus status, const std::string& what);
    RecordStatus put(const void* bytes, std::size_t length, off_t offset, const std::string& what);
    RecordStatus barrier();
    RecordStatus flushBatch();
    std::vector<MessageRecord> distinctWholeBlocks(RecordStatus& status);

    std::string path_;
    int fd_ = -1;
    bool readOnlyFallback_ = false;
    bool readOnly_ = false;
    bool inBatch_ = false;
    bool batchLocked_ = false;
    bool batchWrites_ = false;
    bool writingBatch() const { return inBatch_ && batchWrites_; }
    bool batchCovers(bool writing) const { return batchLocked_ && (batchWrites_ || !writing); }
    std::int16_t countAsRead_ = 0;
    // The MessageCount that the file's count stands for: as read at opening, or as written.
    std::int16_t countInFile_ = 0;
    std::vector<MessageRecord> messages_;

    // The messages of a read OnDemand, in place of messages_ until an operation wants them
    // all whole. Each keeps here the bytes of the fields a scan looks at, and the rest (the
    // times, the options, then its two texts as their slots begin them) in a chunk of
    // textChunks_: no string or allocation of its own, none to free, and the scan's bytes of
    // every message close together.
    enum class Form : std::uint8_t {
        Stored,   // only the bytes below
        Scanned,  // also in handedOut_, every field but the body decoded
        Whole,    // in handedOut_, decoded whole: it alone is the message now
    };
    // The two dates, the suspend count, the five check boxes and the eight weekdays.
    static constexpr std::size_t kScanFieldBytes = 2 * 8 + 1 + 5 + 8;
    struct StoredMessage {
        const std::uint8_t* texts;  // the times, the options, ToWhom, Body
        std::array<std::uint8_t, kScanFieldBytes> fields;
        mutable Form form;  // moves on as a const database hands the message out
        // How many of ToWhom's bytes are read, kept here so that a scan finds the general
        // messages without a look at the texts.
        std::uint16_t toWhomLength;
    };
    bool storedForm_ = false;
    std::vector<StoredMessage> stored_;
    std::vector<std::unique_ptr<std::uint8_t[]>> textChunks_;
    std::size_t textChunkUsed_ = 0;
    // Decoded on demand, by index; a node stays where it is, so a reference handed out lasts.
    mutable std::unordered_map<int, MessageRecord> handedOut_;
    void storeBlock(const std::uint8_t* block);
    std::uint8_t* textRoom(std::size_t length);
    MessageRecord& decodeStored(int k, bool wholeBody) const;
    void keepWhole();
    void dropStoredForm();
    std::string lastError_;
    std::function<void(const DiskEvent&)> observer_;
    // A writing batch's count not yet written, and how many moves it stands for.
    bool countPending_ = false;
    int pendingMoves_ = 0;
};

}  // namespace tarnwick
