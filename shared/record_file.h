#pragma once
// The message database "Tarnwick.Rec": fixed slots of 302 bytes, 28 slots a message, the
// count in the first slot of the header block. Text is Windows-1252 on disk, UTF-8 here.
// Nobody locks the file; each program works on its own copy and the last writer of a slot
// wins, so every write is one positioned write of a whole block.

#include <cstdint>
#include <string>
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

// Names and search texts are compared in upper case, the way the Windows-1252 code page
// pairs its letters ("é" -> "É", "œ" -> "Œ", "ÿ" -> "Ÿ"); "ß" and other characters stay.
std::string UpperCase(const std::string& utf8);

// Byte image of one message block and back; exposed so the layout can be checked directly.
std::vector<std::uint8_t> EncodeBlock(const MessageRecord& record);
MessageRecord DecodeBlock(const std::vector<std::uint8_t>& block);  // short input reads as zeros

enum class RecordStatus { Ok, CannotOpen, NotOpen, ReadFailed, WriteFailed };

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
    RecordStatus RecordFile(int mode);
    RecordStatus ReadMessage(int k);   // block k into Messages(k); Messages must hold k
    RecordStatus WriteMessage(int k);  // Messages(k) into block k; leaves the count alone
    // Sizes Messages to MessageCount and reads every message, as the programs do at start.
    RecordStatus ReadAll();
    // Releases the handle without writing the count (the checker's way out).
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // 1-based; throws std::out_of_range outside 1..size.
    MessageRecord& Messages(int k);
    const MessageRecord& Messages(int k) const;
    // Sizes the array to 1..n, keeping existing elements; new ones start empty.
    void ResizeMessages(int n);
    int MessagesSize() const { return static_cast<int>(messages_.size()); }

    std::int16_t MessageCount = 0;

    const std::string& Path() const { return path_; }
    // Plain-English reason of the last failure, for the box the program shows.
    const std::string& LastError() const { return lastError_; }

  private:
    RecordStatus fail(RecordStatus status, const std::string& what);

    std::string path_;
    int fd_ = -1;
    std::int16_t countAsRead_ = 0;
    std::vector<MessageRecord> messages_;
    std::string lastError_;
};

}  // namespace tarnwick
