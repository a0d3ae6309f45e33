#include "record_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

#include "catalogue.h"
#include "file_access.h"
#include "message_store.h"
#include "temp_folder.h"

// Every positioned read and write on its way to the system, while a test listens: the
// programs share the file, each holding a short lock for one read or write only, so a block
// must travel in one call under that lock, never field by field where another program's write
// could land between two of them.
using IoCall = std::tuple<char, std::size_t, off_t>;  // 'r' or 'w', length, offset
static std::vector<IoCall>* g_ioCalls = nullptr;

template <typename Function>
static Function RealCall(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// What another program, or the disk, does to the reads that reach past g_readsReach: with
// g_cutTo set another program cuts the file g_cut there before the first of them, else they
// fail.
static std::atomic<off_t> g_readsReach{-1};
static off_t g_cutTo = -1;
static std::string g_cut;
static std::mutex g_cutting;

extern "C" ssize_t pread(int fd, void* buffer, size_t length, off_t offset) {
    static const auto real = RealCall<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    if (g_ioCalls) g_ioCalls->emplace_back('r', length, offset);
    const off_t reach = g_readsReach.load();
    if (reach >= 0 && offset + static_cast<off_t>(length) > reach) {
        if (g_cutTo < 0) {
            errno = EIO;
            return -1;
        }
        // Every read that reaches the cut comes after it.
        const std::lock_guard lock(g_cutting);
        if (g_readsReach.exchange(-1) >= 0 && ::truncate(g_cut.c_str(), g_cutTo) != 0) ::abort();
    }
    return real(fd, buffer, length, offset);
}

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset) {
    static const auto real = RealCall<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (g_ioCalls) g_ioCalls->emplace_back('w', length, offset);
    return real(fd, buffer, length, offset);
}

namespace tarnwick {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::int16_t Int16At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

std::string TextAt(const Bytes& bytes, std::size_t at, std::size_t length) {
    return std::string(bytes.begin() + static_cast<long>(at),
                       bytes.begin() + static_cast<long>(at + length));
}

// A message with every field set to something other than its zero value.
MessageRecord FullMessage(const std::string& body) {
    MessageRecord m;
    m.Body = body;
    m.ToWhom = "BOB, ALICE";
    m.StartTime = "08:00 AM";
    m.EndTime = "10:30 pm";
    m.StartDate = "**/01/**";
    m.EndDate = "12/31/9*";
    m.SuspendCount = 2;
    for (int i = 1; i <= 5; ++i) m.Checkmarks[i] = static_cast<std::uint8_t>(i % 2);
    for (int i = 1; i <= 8; ++i)
        m.TimeOfDay[i] = static_cast<std::int16_t>(i == 2 || i == 7 ? -1 : 0);
    for (int i = 1; i <= 8; ++i) m.DayOfWeek[i] = static_cast<std::uint8_t>(i == 2 || i == 8);
    return m;
}

class RecordFileTest : public ::testing::Test {
  protected:
    testing::TempFolder folder;
    std::string path = folder.File(kDatabaseFileName);

    // Stores the messages as the editor does: one block each, then the count on close.
    void Store(const std::vector<MessageRecord>& messages) {
        std::string error;
        ASSERT_EQ(testing::StoreMessages(path, messages, &error), RecordStatus::Ok) << error;
    }
};

TEST_F(RecordFileTest, FieldsSitAtTheirSlotOffsets) {
    MessageRecord first = FullMessage("First");
    first.ToWhom = "";
    first.StartTime = "1:00";  // short fixed text: padded on the right
    MessageRecord second = FullMessage("Second");
    Store({first, second});

    const Bytes file = ReadBytes(path);
    ASSERT_EQ(file.size(), 3u * BlockLength);
    EXPECT_EQ(Int16At(file, 0), 2);
    // Body of message 1.
    EXPECT_EQ(Int16At(file, 8456), 5);
    EXPECT_EQ(TextAt(file, 8458, 5), "First");
    // An empty ToWhom is the length alone.
    EXPECT_EQ(Int16At(file, 8456 + 302), 0);
    EXPECT_EQ(TextAt(file, 8456 + 2 * 302, 8), "1:00    ");
    EXPECT_EQ(TextAt(file, 8456 + 4 * 302, 8), "**/01/**");
    EXPECT_EQ(file[8456 + 6 * 302], 2);      // SuspendCount
    EXPECT_EQ(file[8456 + 7 * 302], 1);      // Checkmarks(1)
    EXPECT_EQ(file[8456 + 8 * 302], 0);      // Checkmarks(2)
    EXPECT_EQ(file[8456 + 13 * 302], 0xFF);  // TimeOfDay(2) = -1 is FF FF
    EXPECT_EQ(file[8456 + 13 * 302 + 1], 0xFF);
    EXPECT_EQ(Int16At(file, 8456 + 12 * 302), 0);
    EXPECT_EQ(file[16610], 1);        // DayOfWeek(8) of message 1
    EXPECT_EQ(file[16610 - 302], 0);  // DayOfWeek(7)
    // Body of message 2.
    EXPECT_EQ(Int16At(file, 16912), 6);
    EXPECT_EQ(TextAt(file, 16914, 6), "Second");
}

TEST_F(RecordFileTest, FullRecordReadsBackInAnotherProgram) {
    // Text with Windows-1252 characters beyond ASCII, and a body of the editor's full length.
    const std::string body = "Caf\u00e9 \u2013 5 \u20ac, " + std::string(188, 'x');
    ASSERT_EQ(Utf8ToCp1252(body).size(), 200u);
    MessageRecord written = FullMessage(body);
    written.StartTime = "9:00";
    Store({FullMessage("one"), written});

    const Bytes file = ReadBytes(path);
    EXPECT_EQ(Int16At(file, 16912), 200);
    EXPECT_EQ(file[16914 + 5], 0x96);  // the en dash
    EXPECT_EQ(file[16914 + 9], 0x80);  // the euro sign

    MessageDatabase other(path);
    ASSERT_EQ(other.Open(), OpenStatus::Ok);
    ASSERT_EQ(other.MessageCount, 2);
    ASSERT_EQ(other.ReadAll(), RecordStatus::Ok);
    written.StartTime = "9:00    ";
    EXPECT_EQ(other.Messages(2), written);
    EXPECT_EQ(other.Messages(1), FullMessage("one"));
}

TEST_F(RecordFileTest, MissingFileGivesCountZeroAndLeavesAnEmptyFile) {
    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    EXPECT_EQ(db.MessageCount, 0);
    EXPECT_TRUE(db.IsOpen());
    db.Close();
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(RecordFileTest, BodiesReadOnDemandAreWholeWhereverAMessageIsHandedOut) {
    const std::vector<MessageRecord> stored = {
        FullMessage("Caf\u00e9 \u2013 5 \u20ac, Zo\u00eb"),
        FullMessage("plain ASCII, longer than a short string"), FullMessage(""),
        FullMessage("\u00c6r\u00f8 \u00abbient\u00f4t\u00bb")};
    Store(stored);
    const Bytes file = ReadBytes(path);
    const auto readOnDemand = [&](MessageDatabase& db) {
        ASSERT_EQ(db.Open(), OpenStatus::Ok);
        ASSERT_EQ(db.ReadAll(MessageDatabase::Blocks::AsCounted, MessageDatabase::Bodies::OnDemand),
                  RecordStatus::Ok);
    };

    MessageDatabase db(path);
    readOnDemand(db);
    for (int k = 1; k <= 4; ++k) {
        // Every other field is there before the body is asked for.
        MessageRecord scanned = db.Scanned(k);
        EXPECT_EQ(scanned.Body, Utf8ToCp1252(stored[k - 1].Body)) << k;
        scanned.Body = stored[k - 1].Body;
        EXPECT_EQ(scanned, stored[k - 1]) << k;
    }
    const MessageDatabase& looking = db;
    EXPECT_EQ(looking.Messages(2), stored[1]);
    EXPECT_EQ(looking.Messages(4), stored[3]);
    EXPECT_EQ(db.Messages(4), stored[3]);  // asked again: decoded once only
    EXPECT_EQ(db.Scanned(4), stored[3]);
    // A message never asked for is written whole, its body as it was.
    ASSERT_EQ(db.WriteMessage(1), RecordStatus::Ok);
    EXPECT_EQ(ReadBytes(path), file);
    db.Close();

    MessageDatabase handedOver(path);
    readOnDemand(handedOver);
    EXPECT_EQ(handedOver.TakeMessages(), stored);

    MessageDatabase resized(path);
    readOnDemand(resized);
    resized.ResizeMessages(1);
    resized.ResizeMessages(2);
    EXPECT_EQ(resized.Messages(1), stored[0]);
    EXPECT_EQ(resized.Messages(2), MessageRecord{});
}

TEST_F(RecordFileTest, MessagesKeptInTheirStoredBytesAreTheMessagesTheirBlocksHold) {
    // Blocks of every kind: written by the editor (accented, suspended, empty), all zeros, and
    // random bytes whose text lengths run past the slot; the file ends inside the last one and
    // its count reaches two blocks beyond.
    std::vector<MessageRecord> written = {FullMessage("Caf\u00e9 \u2013 \u00ab5 \u20ac\u00bb"),
                                          FullMessage(""), MessageRecord{}};
    written[0].StartDate = "**/**/*\u00e9";
    written[0].ToWhom = "Zo\u00eb, \u0161ARA";
    written[1].ToWhom = "";
    Store(written);
    Bytes file = ReadBytes(path);
    file.resize(static_cast<std::size_t>(BlockLength) * 5, 0);  // block 4 all zeros
    std::mt19937 random(2026);
    for (int b = 0; b < 40; ++b) {
        Bytes block(BlockLength);
        for (std::uint8_t& byte : block) byte = static_cast<std::uint8_t>(random());
        for (std::size_t text : {std::size_t{0}, std::size_t{RecordLength}}) {
            const std::uint16_t length =
                b % 7 == 0 ? 0xFFFF : static_cast<std::uint16_t>(random() % 320);
            block[text] = static_cast<std::uint8_t>(length & 0xFF);
            block[text + 1] = static_cast<std::uint8_t>(length >> 8);
        }
        file.insert(file.end(), block.begin(), block.end());
    }
    file.resize(file.size() - BlockLength + 4000);
    const int blocks = 4 + 40;
    file[0] = static_cast<std::uint8_t>(blocks + 2);
    WriteBytes(path, file);

    for (const auto which :
         {MessageDatabase::Blocks::AsCounted, MessageDatabase::Blocks::WholeOnly}) {
        const std::string copy = folder.File("copy.rec");
        WriteBytes(copy, file);
        MessageDatabase decoded(copy);
        MessageDatabase stored(path);
        ASSERT_EQ(decoded.Open(), OpenStatus::Ok);
        ASSERT_EQ(stored.Open(), OpenStatus::Ok);
        ASSERT_EQ(decoded.ReadAll(which), RecordStatus::Ok);
        ASSERT_EQ(stored.ReadAll(which, MessageDatabase::Bodies::OnDemand), RecordStatus::Ok);
        ASSERT_EQ(stored.MessageCount, decoded.MessageCount);
        ASSERT_EQ(stored.MessagesSize(), decoded.MessagesSize());
        std::string buffer;
        for (int k = 1; k <= decoded.MessagesSize(); ++k) {
            const MessageRecord& whole = decoded.Messages(k);
            const MessageScan scan = stored.Scan(k);
            EXPECT_TRUE(scan.StoredBytes) << k;
            EXPECT_EQ(scan.ToWhomUtf8(buffer), whole.ToWhom) << k;
            EXPECT_EQ(Cp1252ToUtf8(std::string(scan.StartDate)), whole.StartDate) << k;
            EXPECT_EQ(Cp1252ToUtf8(std::string(scan.EndDate)), whole.EndDate) << k;
            EXPECT_EQ(scan.SingleDate, whole.Checkmarks[2]) << k;
            EXPECT_EQ(scan.Suspend, whole.Checkmarks[4]) << k;
            for (std::size_t day = 1; day <= 8; ++day) {
                EXPECT_EQ(scan.DayOfWeek[day - 1], whole.DayOfWeek[day]) << k;
            }
        }
        // Handed out in any order, by any way in, and written back: the same messages, and
        // the same bytes on disk, as from every message decoded at the read.
        for (int k = stored.MessagesSize(); k >= 1; k -= 3) {
            if (k % 2 == 0) {
                EXPECT_EQ(stored.Scanned(k).ToWhom, decoded.Messages(k).ToWhom) << k;
            }
            EXPECT_EQ(std::as_const(stored).Messages(k), decoded.Messages(k)) << k;
            EXPECT_EQ(stored.Messages(k), decoded.Messages(k)) << k;
            EXPECT_FALSE(stored.Scan(k).StoredBytes) << k;
            EXPECT_EQ(stored.Scan(k).ToWhom, decoded.Messages(k).ToWhom) << k;
        }
        // A message once handed out is the one held, changes and all.
        for (MessageDatabase* db : {&stored, &decoded}) db->Messages(2).Body = "changed";
        for (int k : {1, 2, 4, blocks - 1, blocks}) {
            if (k > decoded.MessagesSize()) continue;
            ASSERT_EQ(stored.WriteMessage(k), RecordStatus::Ok) << k;
            ASSERT_EQ(decoded.WriteMessage(k), RecordStatus::Ok) << k;
        }
        EXPECT_EQ(ReadBytes(path), ReadBytes(copy));
        std::vector<MessageRecord> all;
        for (int k = 1; k <= decoded.MessagesSize(); ++k) all.push_back(decoded.Messages(k));
        EXPECT_EQ(stored.TakeMessages(), all);
        WriteBytes(path, file);
    }
}

TEST_F(RecordFileTest, FileEndingInsideItsLastSlotReads) {
    MessageRecord m = FullMessage("Short file");
    Store({m});
    Bytes file = ReadBytes(path);
    file.resize(16610 + 1);  // right after DayOfWeek(8) of message 1
    WriteBytes(path, file);

    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
    EXPECT_EQ(db.Messages(1), m);
}

TEST_F(RecordFileTest, CountBeyondTheBlocksPresentReadsZeros) {
    Store({FullMessage("only one")});
    Bytes file = ReadBytes(path);
    file[0] = 3;
    WriteBytes(path, file);

    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    ASSERT_EQ(db.MessageCount, 3);
    ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
    EXPECT_EQ(db.Messages(1).Body, "only one");
    for (int k : {2, 3}) {
        const MessageRecord& m = db.Messages(k);
        EXPECT_EQ(m.Body, "");
        EXPECT_EQ(m.ToWhom, "");
        EXPECT_EQ(m.StartDate, std::string(8, '\0'));
        EXPECT_EQ(m.EndTime, std::string(8, '\0'));
        EXPECT_EQ(m.TimeOfDay[1], 0);
        EXPECT_EQ(m.DayOfWeek[8], 0);
    }
}

TEST_F(RecordFileTest, NegativeCountReadsAsZeroAndIsNotWrittenBackUnlessChanged) {
    WriteBytes(path, {0xFB, 0xFF});  // -5
    {
        MessageDatabase db(path);
        ASSERT_EQ(db.Open(), OpenStatus::Ok);
        EXPECT_EQ(db.MessageCount, 0);
        ASSERT_EQ(db.Commit(), RecordStatus::Ok);
    }
    EXPECT_EQ(Int16At(ReadBytes(path), 0), -5);

    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    db.MessageCount = 1;
    db.ResizeMessages(1);
    db.Messages(1) = FullMessage("new");
    ASSERT_EQ(db.WriteMessage(1), RecordStatus::Ok);
    ASSERT_EQ(db.Commit(), RecordStatus::Ok);
    EXPECT_EQ(Int16At(ReadBytes(path), 0), 1);
}

TEST_F(RecordFileTest, TextsLongerThanASlotAreCutToIt) {
    // Writing: a text that would run into the next field's slot.
    MessageRecord m = FullMessage(std::string(350, 'a'));
    Store({m});
    const Bytes file = ReadBytes(path);
    EXPECT_EQ(Int16At(file, 8456), 300);
    EXPECT_EQ(Int16At(file, 8456 + 302), 10);  // ToWhom intact

    // Reading: a stored length that claims more than the slot holds.
    Bytes block = EncodeBlock(FullMessage("b"));
    block[0] = 0x90, block[1] = 0x01;  // 400
    EXPECT_EQ(DecodeBlock(block).Body.size(), 300u);
    EXPECT_EQ(DecodeBlock(block).ToWhom, "BOB, ALICE");
}

TEST_F(RecordFileTest, CountReachesTheFileOnlyThroughModeZero) {
    Store({FullMessage("a"), FullMessage("b")});
    {
        // The checker's way out: blocks written, count left as it was.
        MessageDatabase db(path);
        ASSERT_EQ(db.RecordFile(-1), RecordStatus::Ok);
        ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
        db.MessageCount = 1;
        ASSERT_EQ(db.WriteMessage(1), RecordStatus::Ok);
        db.Close();
        EXPECT_FALSE(db.IsOpen());
    }
    EXPECT_EQ(Int16At(ReadBytes(path), 0), 2);
    {
        // Deleting the only message: the count drops, the old block stays.
        MessageDatabase db(path);
        ASSERT_EQ(db.RecordFile(-1), RecordStatus::Ok);
        db.MessageCount = 0;
        EXPECT_EQ(db.RecordFile(7), RecordStatus::Ok);  // other modes do nothing
        EXPECT_TRUE(db.IsOpen());
        ASSERT_EQ(db.RecordFile(0), RecordStatus::Ok);
        EXPECT_FALSE(db.IsOpen());
    }
    const Bytes file = ReadBytes(path);
    EXPECT_EQ(Int16At(file, 0), 0);
    EXPECT_EQ(TextAt(file, 8458, 1), "a");
}

TEST_F(RecordFileTest, UnopenableFileIsReportedAndNeverWritten) {
    const std::string nowhere = folder.File("no such folder/Tarnwick.Rec");
    const std::pair<std::string, OpenStatus> cases[] = {
        {nowhere, OpenStatus::CannotOpen},
        {folder.path().string(), OpenStatus::NotARegularFile},
    };
    for (const auto& [bad, status] : cases) {
        SCOPED_TRACE(bad);
        MessageDatabase db(bad);
        EXPECT_EQ(db.Open(), status);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(db.MessageCount, 0);
        EXPECT_NE(db.LastError().find(bad), std::string::npos) << db.LastError();
        // The mode-number entry point reports every such file as one it cannot open.
        EXPECT_EQ(db.RecordFile(-1), RecordStatus::CannotOpen);
        EXPECT_FALSE(db.IsOpen());
        db.MessageCount = 4;
        EXPECT_EQ(db.Commit(), RecordStatus::NotOpen);
        db.ResizeMessages(1);
        EXPECT_EQ(db.ReadMessage(1), RecordStatus::NotOpen);
        EXPECT_EQ(db.WriteMessage(1), RecordStatus::NotOpen);
    }
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(RecordFileTest, ProgramsShareTheFileAndTheLastWriterOfABlockWins) {
    Store({FullMessage("original")});
    MessageDatabase editor(path);
    MessageDatabase checker(path);
    ASSERT_EQ(editor.Open(), OpenStatus::Ok);
    ASSERT_EQ(checker.Open(), OpenStatus::Ok);
    ASSERT_EQ(editor.ReadAll(), RecordStatus::Ok);
    ASSERT_EQ(checker.ReadAll(), RecordStatus::Ok);

    checker.Messages(1).Checkmarks[4] = 0;
    ASSERT_EQ(checker.WriteMessage(1), RecordStatus::Ok);
    checker.Close();
    editor.Messages(1).Body = "edited";
    ASSERT_EQ(editor.WriteMessage(1), RecordStatus::Ok);
    ASSERT_EQ(editor.Commit(), RecordStatus::Ok);

    MessageDatabase reader(path);
    ASSERT_EQ(reader.Open(), OpenStatus::Ok);
    ASSERT_EQ(reader.ReadAll(), RecordStatus::Ok);
    EXPECT_EQ(reader.Messages(1), editor.Messages(1));
}

TEST_F(RecordFileTest, EachBlockTravelsInOnePositionedReadOrWrite) {
    Store({FullMessage("first"), FullMessage("second")});
    Bytes file = ReadBytes(path);
    file.resize(2 * BlockLength + 100);  // the second block breaks off early
    WriteBytes(path, file);

    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    std::vector<IoCall> calls;
    g_ioCalls = &calls;
    const RecordStatus read = db.ReadAll();
    const RecordStatus written = db.WriteMessage(2);
    g_ioCalls = nullptr;
    ASSERT_EQ(read, RecordStatus::Ok);
    ASSERT_EQ(written, RecordStatus::Ok);
    // The count again first, under the read's lock, then the blocks in one read; the block it
    // broke off in is read again whole, in a call of its own.
    EXPECT_EQ(calls, (std::vector<IoCall>{{'r', 2, 0},
                                          {'r', 2 * BlockLength, BlockLength},
                                          {'r', BlockLength, 2 * BlockLength},
                                          {'w', BlockLength, 2 * BlockLength}}));
    EXPECT_EQ(db.Messages(2).Body, "second");
}

// A whole file comes in a run of blocks a call, far fewer calls than blocks, and every block
// lands in its own message across the runs, up to a file that ends inside a block and a count
// that reaches past it.
TEST_F(RecordFileTest, WholeFileIsReadInRunsOfWholeBlocks) {
    constexpr int kStored = 150;
    constexpr int kCounted = 170;
    constexpr int kCutIn = 130;  // the file ends 100 bytes into this block
    Bytes file(BlockLength, 0);
    file[0] = kCounted;
    std::vector<MessageRecord> stored;
    for (int k = 1; k <= kStored; ++k) {
        stored.push_back(FullMessage("message " + std::to_string(k)));
        const Bytes block = EncodeBlock(stored.back());
        file.insert(file.end(), block.begin(), block.end());
    }
    file.resize(static_cast<std::size_t>(kCutIn) * BlockLength + 100);
    WriteBytes(path, file);

    MessageDatabase db(path);
    ASSERT_EQ(db.OpenToLook(), OpenStatus::Ok);
    std::vector<IoCall> calls;
    g_ioCalls = &calls;
    const RecordStatus read = db.ReadAll();
    g_ioCalls = nullptr;
    ASSERT_EQ(read, RecordStatus::Ok);
    ASSERT_EQ(db.MessagesSize(), kCounted);
    for (int k = 1; k < kCutIn; ++k) {
        ASSERT_EQ(db.Messages(k), stored[static_cast<std::size_t>(k - 1)]) << "message " << k;
    }
    // What is left of the broken block is its text's first bytes; everything after is zeros.
    EXPECT_EQ(db.Messages(kCutIn).Body, "message " + std::to_string(kCutIn));
    EXPECT_EQ(db.Messages(kCutIn).ToWhom, "");
    for (int k = kCutIn + 1; k <= kCounted; ++k) {
        ASSERT_EQ(db.Messages(k), DecodeBlock({})) << "message " << k;
    }
    ASSERT_FALSE(calls.empty());
    EXPECT_LT(calls.size(), 10u);
    for (const auto& [kind, length, offset] : calls) {
        if (offset == 0) continue;  // the count
        EXPECT_EQ(kind, 'r');
        EXPECT_EQ(offset % BlockLength, 0) << "a read starting inside a block";
        EXPECT_EQ(length % BlockLength, 0u) << "a read ending inside a block";
    }
    // Handed over whole, the messages leave the database empty and the count as it was.
    const std::vector<MessageRecord> taken = db.TakeMessages();
    ASSERT_EQ(taken.size(), static_cast<std::size_t>(kCounted));
    EXPECT_EQ(taken[kStored - 1 - 40], stored[kStored - 1 - 40]);
    EXPECT_EQ(db.MessagesSize(), 0);
    EXPECT_EQ(db.MessageCount, kCounted);
}

TEST_F(RecordFileTest, FileNamedInAnotherLetterCaseIsTheDatabase) {
    // Brought over from the old desktop under its upper-case name; a folder of the name in
    // yet another spelling is no database.
    Store({FullMessage("from the old desktop")});
    const std::string upper = folder.File("TARNWICK.REC");
    std::filesystem::rename(path, upper);
    std::filesystem::create_directory(folder.File("tarnwick.rec"));
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    {
        MessageDatabase db;  // the bare name, from the home directory, as the programs open it
        EXPECT_EQ(db.Open(), OpenStatus::Ok);
        EXPECT_EQ(db.MessageCount, 1);
        EXPECT_EQ(db.ReadAll(), RecordStatus::Ok);
        EXPECT_EQ(db.Messages(1).Body, "from the old desktop");
        db.Messages(1).Body = "changed";
        EXPECT_EQ(db.WriteMessage(1), RecordStatus::Ok);
        EXPECT_EQ(db.Commit(), RecordStatus::Ok);
    }
    std::filesystem::current_path(saved);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(TextAt(ReadBytes(upper), 8458, 7), "changed");

    // A file of the exact name is the one taken.
    WriteBytes(path, {});
    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    EXPECT_EQ(db.MessageCount, 0);
}

TEST_F(RecordFileTest, CountIsWrittenOnDemandAndModeZeroKeepsAnotherProgramsCount) {
    Store({FullMessage("a"), FullMessage("b")});
    MessageDatabase editor(path);
    MessageDatabase printer(path);
    ASSERT_EQ(editor.Open(), OpenStatus::Ok);
    ASSERT_EQ(printer.Open(), OpenStatus::Ok);

    // The editor adds a message: block, then count, each reaching the file at once.
    editor.MessageCount = 3;
    editor.ResizeMessages(3);
    editor.Messages(3) = FullMessage("c");
    ASSERT_EQ(editor.WriteMessage(3), RecordStatus::Ok);
    EXPECT_EQ(Int16At(ReadBytes(path), 0), 2);
    ASSERT_EQ(editor.WriteCount(), RecordStatus::Ok);
    EXPECT_EQ(Int16At(ReadBytes(path), 0), 3);

    // The printing program read 2 and changed nothing: closing keeps the editor's 3, and
    // so does the editor's own close, which has nothing new to write either.
    ASSERT_EQ(printer.Commit(), RecordStatus::Ok);
    EXPECT_EQ(Int16At(ReadBytes(path), 0), 3);
    WriteBytes(path, [&] {
        Bytes file = ReadBytes(path);
        file[0] = 1;  // somebody else's count since
        return file;
    }());
    ASSERT_EQ(editor.Commit(), RecordStatus::Ok);
    EXPECT_EQ(Int16At(ReadBytes(path), 0), 1);
}

// A checker or printing program opens the file, then an editor deletes message 2 by moving
// the last message into its slot before the messages are read: what is read is the file as
// the editor left it, not the moved message twice.
TEST_F(RecordFileTest, MessagesAreReadWithTheCountThatCoversThemAtThatMoment) {
    Store({FullMessage("a"), FullMessage("b"), FullMessage("c")});
    MessageDatabase checker(path);
    ASSERT_EQ(checker.Open(), OpenStatus::Ok);
    ASSERT_EQ(checker.MessageCount, 3);

    MessageDatabase editor(path);
    ASSERT_EQ(editor.Open(), OpenStatus::Ok);
    ASSERT_EQ(editor.ReadAll(), RecordStatus::Ok);
    editor.Messages(2) = editor.Messages(3);
    ASSERT_EQ(editor.WriteMessage(2), RecordStatus::Ok);
    editor.MessageCount = 2;
    ASSERT_EQ(editor.WriteCount(), RecordStatus::Ok);

    ASSERT_EQ(checker.ReadAll(), RecordStatus::Ok);
    ASSERT_EQ(checker.MessageCount, 2);
    ASSERT_EQ(checker.MessagesSize(), 2);
    EXPECT_EQ(checker.Messages(1).Body, "a");
    EXPECT_EQ(checker.Messages(2).Body, "c");
    // Nothing changed here, so nothing is written on the way out.
    const Bytes before = ReadBytes(path);
    ASSERT_EQ(checker.Commit(), RecordStatus::Ok);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(RecordFileTest, SuspensionIsRewrittenOnlyWhereTheBlockStillHoldsTheMessage) {
    MessageRecord suspended = FullMessage("suspended");
    suspended.Checkmarks[4] = 1;
    const MessageRecord other = FullMessage("moved here");
    struct Case {
        const char* name;
        std::function<void(MessageDatabase&)> meanwhile;  // what the editor does in between
        RecordStatus expected;
    };
    const std::vector<Case> cases = {
        {"untouched", [](MessageDatabase&) {}, RecordStatus::Ok},
        {"another message moved in",
         [&](MessageDatabase& editor) {
             editor.Messages(1) = other;
             ASSERT_EQ(editor.WriteMessage(1), RecordStatus::Ok);
         },
         RecordStatus::SlotChanged},
        {"message deleted as the last one",
         [](MessageDatabase& editor) {
             editor.MessageCount = 0;
             ASSERT_EQ(editor.WriteCount(), RecordStatus::Ok);
         },
         RecordStatus::SlotChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store({suspended});
        // Bytes after a field carry nothing, but they are the file's and must survive.
        Bytes file = ReadBytes(path);
        file[BlockLength + 250] = 0x5A;
        WriteBytes(path, file);

        MessageDatabase checker(path);
        MessageDatabase editor(path);
        ASSERT_EQ(checker.Open(), OpenStatus::Ok);
        ASSERT_EQ(checker.ReadAll(), RecordStatus::Ok);
        ASSERT_EQ(editor.Open(), OpenStatus::Ok);
        ASSERT_EQ(editor.ReadAll(), RecordStatus::Ok);
        c.meanwhile(editor);
        const Bytes before = ReadBytes(path);

        const MessageRecord asRead = checker.Messages(1);
        checker.Messages(1).SuspendCount = 0;
        checker.Messages(1).Checkmarks[4] = 0;
        ASSERT_EQ(checker.RewriteSuspension(1, asRead), c.expected);

        Bytes after = ReadBytes(path);
        if (c.expected == RecordStatus::Ok) {
            // Exactly the two suspension bytes changed.
            EXPECT_EQ(after[BlockLength + 6 * RecordLength], 0);
            EXPECT_EQ(after[BlockLength + 10 * RecordLength], 0);
            after[BlockLength + 6 * RecordLength] = before[BlockLength + 6 * RecordLength];
            after[BlockLength + 10 * RecordLength] = before[BlockLength + 10 * RecordLength];
        }
        EXPECT_EQ(after, before);
    }
}

TEST_F(RecordFileTest, EveryWriteWaitsForAnotherProgramsLock) {
    Store({FullMessage("a")});
    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
    const std::vector<std::function<RecordStatus()>> writes = {
        [&] { return db.WriteMessage(1); },
        [&] { return db.WriteCount(); },
        [&] { return db.RewriteSuspension(1, db.Messages(1)); },
    };
    for (std::size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        // Another program's read-compare-write, holding its lock on its own handle.
        const int other = ::open(path.c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);

        std::atomic<bool> done{false};
        std::thread writer([&] {
            EXPECT_EQ(writes[i](), RecordStatus::Ok);
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(done) << "wrote while the other program held the file";
        ::close(other);  // releases the other program's lock
        writer.join();
        EXPECT_TRUE(done);
    }
}

TEST_F(RecordFileTest, DamagedCountRecoversEveryDistinctWholeBlock) {
    Store({FullMessage("one"), FullMessage("two"), FullMessage("one"), FullMessage("three")});
    Bytes file = ReadBytes(path);
    file[0] = 0xFF, file[1] = 0xFF;  // -1
    // The last block breaks off before its last field: not whole.
    file.resize(5 * BlockLength + 200);
    WriteBytes(path, file);

    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    EXPECT_EQ(db.StoredCount(), -1);
    EXPECT_EQ(db.MessageCount, 0);
    EXPECT_EQ(db.WholeBlocks(), 4);
    ASSERT_EQ(db.RecoverBlocks(), RecordStatus::Ok);
    EXPECT_EQ(db.MessageCount, 3);
    EXPECT_EQ(Int16At(ReadBytes(path), 0), 3);
    db.Close();

    MessageDatabase reader(path);
    ASSERT_EQ(reader.Open(), OpenStatus::Ok);
    ASSERT_EQ(reader.ReadAll(), RecordStatus::Ok);
    ASSERT_EQ(reader.MessageCount, 3);
    EXPECT_EQ(reader.Messages(1).Body, "one");
    EXPECT_EQ(reader.Messages(2).Body, "two");
    EXPECT_EQ(reader.Messages(3), FullMessage("three"));
}

TEST_F(RecordFileTest, FileThatMayOnlyBeReadOpensForReadingWhenAsked) {
    Store({FullMessage("read only")});
    ::chmod(path.c_str(), 0444);
    // The superuser may write anything: the check runs as a plain user in a child process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        MessageDatabase strict(path);
        if (strict.Open() != OpenStatus::NoAccess) ::_exit(11);
        MessageDatabase db(path);
        db.SetReadOnlyFallback(true);
        if (db.Open() != OpenStatus::Ok || !db.IsReadOnly()) ::_exit(12);
        if (db.ReadAll() != RecordStatus::Ok || db.Messages(1).Body != "read only") ::_exit(13);
        if (db.RewriteSuspension(1, db.Messages(1)) != RecordStatus::ReadOnly) ::_exit(14);
        if (db.WriteMessage(1) != RecordStatus::ReadOnly) ::_exit(15);
        if (db.Commit() != RecordStatus::Ok) ::_exit(16);  // nothing changed, nothing to write
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(MessagesArray, IsOneBasedAndSizedByTheCaller) {
    MessageDatabase db("unused");
    EXPECT_THROW(db.Messages(1), std::out_of_range);
    db.ResizeMessages(2);
    db.Messages(2).Body = "kept";
    EXPECT_THROW(db.Messages(0), std::out_of_range);
    EXPECT_THROW(db.Messages(3), std::out_of_range);
    EXPECT_THROW(db.ReadMessage(3), std::out_of_range);
    db.ResizeMessages(3);
    EXPECT_EQ(db.Messages(2).Body, "kept");
    EXPECT_EQ(db.Messages(3), MessageRecord{});
    db.ResizeMessages(0);
    EXPECT_EQ(db.MessagesSize(), 0);
}

// A text and what a conversion makes of it.
struct TextCase {
    std::string in;
    std::string out;
};

TEST(CodePage, ConvertsBetweenUtf8AndWindows1252) {
    const TextCase cases[] = {
        {"plain", "plain"},
        {"caf\u00e9 \u00ff", "caf\xe9 \xff"},
        {"\u20ac\u201c\u201d\u2122\u0160\u017e\u0178", "\x80\x93\x94\x99\x8a\x9e\x9f"},
        {"\u0081\u009d", "\x81\x9d"},  // undefined in the code page, kept as they are
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.in), c.out) << c.in;
        EXPECT_EQ(Cp1252ToUtf8(c.out), c.in) << c.in;
    }
}

TEST(CodePage, TextsOfEveryShapeConvertAsTheirBytesOneByOne) {
    // Runs of plain ASCII of every length up to past a word, between high bytes of every
    // kind, ending anywhere, in texts up to past a slot's length.
    const auto byteByByte = [](const std::string& bytes) {
        std::string utf8;
        for (char b : bytes) utf8 += Cp1252ToUtf8(std::string(1, b));
        return utf8;
    };
    int high = 0x80;
    for (std::size_t run = 0; run <= 17; ++run) {
        std::string text;
        while (text.size() < 2 * RecordLength) {
            text += std::string(run, 'a' + static_cast<char>(run));
            text += static_cast<char>(high);
            high = high == 0xFF ? 0x80 : high + 1;
            for (std::size_t length : {text.size() - 1, text.size()}) {
                const std::string part = text.substr(0, length);
                ASSERT_EQ(Cp1252ToUtf8(part), byteByByte(part)) << "run " << run << ", " << length;
            }
        }
    }
}

TEST_F(RecordFileTest, EveryByteOfAStoredBlockDecodesAsItsOwnCharacter) {
    // Each text read from the file is the Windows-1252 meaning of each of its bytes in turn,
    // NULs and the five bytes the code page leaves undefined included, in full-length texts,
    // fixed fields and a last block the file ends inside.
    const auto byteByByte = [](const Bytes& bytes) {
        std::string utf8;
        for (std::uint8_t b : bytes) utf8 += Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        return utf8;
    };
    EXPECT_EQ(byteByByte({0x80, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x00, 0xFF}),
              std::string("\u20ac\u0081\u008d\u008f\u0090\u009d") + '\0' + "\u00ff");
    Bytes body(300), names(300);
    for (std::size_t i = 0; i < 300; ++i) {
        body[i] = static_cast<std::uint8_t>(i);  // every byte, some twice
        names[i] = static_cast<std::uint8_t>(255 - i % 256);
    }
    const Bytes fixed[] = {{0x81, 0x8D, 0x8F, 0x90, 0x9D, 0, 'A', 0xE9},
                           {'a', 0, 0, 'b', 0x80, 0x9F, 0xA0, 0x7F},
                           {'0', '1', '/', '*', '*', '/', '2', '5'},
                           {0, 0, 0, 0, 0, 0, 0, 0}};
    Bytes block(BlockLength, 0);
    const auto put = [&](std::size_t at, const Bytes& bytes, bool counted) {
        if (counted) block[at] = static_cast<std::uint8_t>(bytes.size() & 0xFF);
        if (counted) block[at + 1] = static_cast<std::uint8_t>(bytes.size() >> 8);
        std::copy(bytes.begin(), bytes.end(), block.begin() + at + (counted ? 2 : 0));
    };
    put(0, body, true);
    put(RecordLength, names, true);
    for (int f = 0; f < 4; ++f) put((2 + f) * RecordLength, fixed[f], false);

    Bytes file(BlockLength, 0);
    file[0] = 2;
    file.insert(file.end(), block.begin(), block.end());
    // The second block ends inside its first text.
    file.insert(file.end(), block.begin(), block.begin() + 150);
    WriteBytes(path, file);
    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
    for (const MessageRecord& read : {db.Messages(1), DecodeBlock(block)}) {
        EXPECT_EQ(read.Body, byteByByte(body));
        EXPECT_EQ(read.ToWhom, byteByByte(names));
        EXPECT_EQ(read.StartTime, byteByByte(fixed[0]));
        EXPECT_EQ(read.EndTime, byteByByte(fixed[1]));
        EXPECT_EQ(read.StartDate, "01/**/25");
        EXPECT_EQ(read.EndDate, std::string(8, '\0'));
        EXPECT_EQ(Utf8ToCp1252(read.Body), TextAt(body, 0, 300));
    }
    Bytes cut(block.begin() + 2, block.begin() + 150);
    cut.resize(300, 0);  // its length still says 300: the rest reads as zeros
    EXPECT_EQ(db.Messages(2).Body, byteByByte(cut));
    EXPECT_EQ(db.Messages(2).ToWhom, "");
    EXPECT_EQ(db.Messages(2).StartTime, std::string(8, '\0'));
}

TEST(CodePage, CharactersWithoutAWindows1252FormBecomeQuestionMarks) {
    const TextCase cases[] = {
        {"\u2713 done", "? done"},   // check mark
        {"\U0001F600!", "?!"},       // emoji, four bytes
        {"\u0080", "?"},             // a C1 control the code page uses for the euro
        {"bad \xff\xfe", "bad ??"},  // not UTF-8 at all
        {"cut \xe2\x82", "cut ??"},  // a sequence broken off at the end
        {"\xc0\xaf", "??"},          // overlong form of '/'
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.in), c.out) << c.in;
}

TEST(CodePage, UpperCaseFollowsTheCodePagesLetterPairs) {
    const TextCase cases[] = {
        {"bob, alice", "BOB, ALICE"},
        {"jos\u00e9 \u00e0\u00fe", "JOS\u00c9 \u00c0\u00de"},
        {"\u0161\u0153\u017e\u00ff", "\u0160\u0152\u017d\u0178"},
        {"stra\u00dfe \u00f7 \u00b5", "STRA\u00dfE \u00f7 \u00b5"},  // no single capital
        {"a\xff", "A\xff"},                                          // stray byte kept
    };
    for (const auto& c : cases) EXPECT_EQ(UpperCase(c.in), c.out) << c.in;
}

TEST(CodePage, StoredBytesUpperCaseAsTheirUtf8Does) {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    std::string upper;
    for (std::size_t b = 0; b < every.size(); ++b) {
        AssignUpperCaseCp1252(upper, every.substr(b, 1));
        EXPECT_EQ(Cp1252ToUtf8(upper), UpperCase(Cp1252ToUtf8(every.substr(b, 1)))) << b;
    }
    AssignUpperCaseCp1252(upper, every);
    EXPECT_EQ(Cp1252ToUtf8(upper), UpperCase(Cp1252ToUtf8(every)));
}

TEST(FixedText, HoldsExactlyEightCharacters) {
    const TextCase cases[] = {
        {"", "        "},
        {"9:00", "9:00    "},
        {"12:15 PM", "12:15 PM"},
        {"12:15 PM and more", "12:15 PM"},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},  // cut by character, not byte
    };
    for (const auto& c : cases) EXPECT_EQ(Fixed8(c.in), c.out) << c.in;
}

// Whether another handle of the file could take a lock of this type right now.
bool OthersCanLock(const std::string& path, short type) {
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    const bool free = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    ::close(fd);
    return free;
}

TEST_F(RecordFileTest, ABatchHoldsTheWriteLockAcrossItsWrites) {
    Store({FullMessage("a"), FullMessage("b")});
    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
    db.BeginBatch(MessageDatabase::Batch::Writing);
    EXPECT_FALSE(OthersCanLock(path, F_RDLCK));
    // The writes of the batch neither take the lock again nor let it go.
    db.Messages(1) = db.Messages(2);
    ASSERT_EQ(db.WriteMessage(1), RecordStatus::Ok);
    db.MessageCount = 1;
    ASSERT_EQ(db.WriteCount(), RecordStatus::Ok);
    ASSERT_EQ(db.ReadMessage(1), RecordStatus::Ok);
    EXPECT_FALSE(OthersCanLock(path, F_RDLCK));
    db.EndBatch();
    EXPECT_TRUE(OthersCanLock(path, F_WRLCK));
    // Each write takes its own again.
    ASSERT_EQ(db.WriteMessage(1), RecordStatus::Ok);
    EXPECT_TRUE(OthersCanLock(path, F_WRLCK));
    db.BeginBatch(MessageDatabase::Batch::Writing);
    db.Close();
    EXPECT_TRUE(OthersCanLock(path, F_WRLCK));

    // A reading batch lets others read, not write, until it ends.
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    db.ResizeMessages(1);
    db.BeginBatch(MessageDatabase::Batch::Reading);
    ASSERT_EQ(db.ReadMessage(1), RecordStatus::Ok);
    EXPECT_TRUE(OthersCanLock(path, F_RDLCK));
    EXPECT_FALSE(OthersCanLock(path, F_WRLCK));
    db.EndBatch();
    EXPECT_TRUE(OthersCanLock(path, F_WRLCK));
    db.Close();

    MessageDatabase reader(path);
    ASSERT_EQ(reader.Open(), OpenStatus::Ok);
    ASSERT_EQ(reader.ReadAll(), RecordStatus::Ok);
    ASSERT_EQ(reader.MessageCount, 1);
    EXPECT_EQ(reader.Messages(1).Body, FullMessage("b").Body);
}

// --- What lies behind the name, and who may use it ---

TEST_F(RecordFileTest, AnythingButARegularFileIsRefusedAndNothingIsWritten) {
    const std::string fifo = folder.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.File("folder"));
    const std::vector<std::tuple<std::string, std::string>> cases = {
        {"/dev/null", "a device"},
        {folder.File("folder"), "a folder"},
        {fifo, "a pipe"},
    };
    for (const auto& [target, kind] : cases) {
        SCOPED_TRACE(target);
        std::filesystem::remove(path);
        std::filesystem::create_symlink(target, path);
        for (const bool toLook : {false, true}) {
            MessageDatabase db(path);
            EXPECT_EQ(toLook ? db.OpenToLook() : db.Open(), OpenStatus::NotARegularFile);
            EXPECT_FALSE(db.IsOpen());
            EXPECT_NE(db.LastError().find(path), std::string::npos) << db.LastError();
            EXPECT_NE(db.LastError().find(kind), std::string::npos) << db.LastError();
            db.MessageCount = 1;
            EXPECT_NE(db.Commit(), RecordStatus::Ok);
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.File("folder")));
}

TEST_F(RecordFileTest, CreatedFileTakesItsModeFromTheFolderNotTheUmask) {
    const mode_t saved = ::umask(077);
    const std::vector<std::tuple<mode_t, mode_t>> cases = {
        {02770, 0660},  // a group's shared home
        {0775, 0664},
        {0755, 0644},  // one account's own
    };
    for (const auto& [folderMode, fileMode] : cases) {
        SCOPED_TRACE(folderMode);
        testing::TempFolder home;
        ::chmod(home.path().c_str(), folderMode);
        MessageDatabase db(home.File(kDatabaseFileName));
        ASSERT_EQ(db.Open(), OpenStatus::Ok);
        struct stat info {};
        ASSERT_EQ(::stat(db.Path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, fileMode);
    }
    // Reached through a link into a shared folder, the file follows the folder it lies in.
    testing::TempFolder shared;
    ::chmod(shared.path().c_str(), 02770);
    std::filesystem::create_symlink(shared.File("Tarnwick.Rec"), path);
    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    struct stat info {};
    ASSERT_EQ(::stat(shared.File("Tarnwick.Rec").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    ::umask(saved);
}

TEST_F(RecordFileTest, LookingOnlyNeverCreatesOrWrites) {
    MessageDatabase missing(path);
    EXPECT_EQ(missing.OpenToLook(), OpenStatus::Missing);
    EXPECT_FALSE(std::filesystem::exists(path));

    Store({FullMessage("a")});
    const Bytes before = ReadBytes(path);
    MessageDatabase db(path);
    ASSERT_EQ(db.OpenToLook(), OpenStatus::Ok);
    ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
    EXPECT_EQ(db.Messages(1), FullMessage("a"));
    EXPECT_EQ(db.WriteMessage(1), RecordStatus::ReadOnly);
    db.MessageCount = 0;
    EXPECT_EQ(db.WriteCount(), RecordStatus::ReadOnly);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(NoAccess, TextNamesTheFileWhatIsRefusedAndTheGroup) {
    const std::string text = NoAccessText("/var/lib/tarnwick/Tarnwick.Rec", false, "tarnwick");
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "You have no right to read /var/lib/tarnwick/Tarnwick.Rec: ask your administrator "
              "to add you to the group tarnwick.");
    EXPECT_NE(NoAccessText("/x/Tarnwick.Rec", true, "").find("no right to change /x/Tarnwick.Rec"),
              std::string::npos);
    EXPECT_EQ(NoAccessText("/x", false, "").find("group"), std::string::npos);
}

TEST_F(RecordFileTest, AnAccountOutsideTheGroupIsToldAndWritesNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another group";
    Store({FullMessage("theirs")});
    ::chown(path.c_str(), 0, 0);
    const std::vector<std::tuple<std::string, mode_t, mode_t>> cases = {
        {"file of mode 0", 0000, 0755},
        {"folder that cannot be entered", 0660, 0700},
    };
    for (const auto& [name, fileMode, folderMode] : cases) {
        SCOPED_TRACE(name);
        ::chmod(path.c_str(), fileMode);
        ::chmod(folder.path().c_str(), folderMode);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
            for (const bool fallback : {false, true}) {
                MessageDatabase db(path);
                db.SetReadOnlyFallback(fallback);
                if (db.Open() != OpenStatus::NoAccess) ::_exit(11);
                if (db.LastError().find("no right to read " + path) == std::string::npos)
                    ::_exit(12);
                if (db.LastError().find("group root") == std::string::npos) ::_exit(13);
            }
            MessageDatabase look(path);
            ::_exit(look.OpenToLook() == OpenStatus::NoAccess ? 0 : 14);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadBytes(path).size(), static_cast<std::size_t>(2 * BlockLength));
}

// --- Damaged files ---

TEST_F(RecordFileTest, DamageIsToldAndOnlyWholeBlocksAreReadWhenAsked) {
    Store({FullMessage("one"), FullMessage("two"), FullMessage("one")});
    const Bytes whole = ReadBytes(path);
    struct Case {
        const char* name;
        std::int16_t count;
        std::size_t size;
        Damage damage;
        std::vector<std::string> bodies;  // what a reader of whole blocks gets
    };
    const std::vector<Case> cases = {
        {"sound", 3, whole.size(), Damage::None, {"one", "two", "one"}},
        {"negative", -1, whole.size(), Damage::NegativeCount, {"one", "two"}},
        {"past the blocks", 5, whole.size(), Damage::CountPastBlocks, {"one", "two", "one"}},
        {"cut in a block", 3, 3 * BlockLength + 100, Damage::CountPastBlocks, {"one", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = whole;
        file.resize(c.size);
        file[0] = static_cast<std::uint8_t>(c.count & 0xFF);
        file[1] = static_cast<std::uint8_t>((c.count >> 8) & 0xFF);
        WriteBytes(path, file);
        MessageDatabase db(path);
        ASSERT_EQ(db.Open(), OpenStatus::Ok);
        EXPECT_EQ(db.Damaged(), c.damage);
        ASSERT_EQ(db.ReadAll(MessageDatabase::Blocks::WholeOnly), RecordStatus::Ok);
        std::vector<std::string> bodies;
        for (int k = 1; k <= db.MessageCount; ++k) bodies.push_back(db.Messages(k).Body);
        EXPECT_EQ(bodies, c.bodies);
        // Reading what there is changes nothing in the file.
        ASSERT_EQ(db.Commit(), RecordStatus::Ok);
        EXPECT_EQ(ReadBytes(path), file);
    }
}

TEST(DamagedFile, OneTextGivesTheFileTheCountTheBlocksAndTheRecovery) {
    const std::string text = DamagedFileText("/home/a/Tarnwick.Rec", -1, 1);
    for (const char* part :
         {"/home/a/Tarnwick.Rec", "damaged", " -1 ", "1 whole message block.", "editor"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
    EXPECT_NE(DamagedFileText("f", 3, 0).find("holds 0 whole message blocks"), std::string::npos);
}

// --- What reaches the disk, and in which order ---

struct Recorded {
    std::vector<DiskEvent> events;
    std::string Kinds() const {
        std::string kinds;
        for (const DiskEvent& e : events) {
            kinds += e.kind == DiskEvent::Kind::Barrier ? "|" : e.offset == 0 ? "c" : "b";
        }
        return kinds;
    }
};

TEST_F(RecordFileTest, ConfirmedWritesReachTheDiskBlockFirstThenCount) {
    Store({FullMessage("a"), FullMessage("b")});
    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
    Recorded disk;
    db.SetDiskObserver([&](const DiskEvent& e) { disk.events.push_back(e); });

    // Add: the block, a barrier, the count, a barrier.
    db.MessageCount = 3;
    db.ResizeMessages(3);
    db.Messages(3) = FullMessage("c");
    ASSERT_EQ(db.WriteMessage(3), RecordStatus::Ok);
    ASSERT_EQ(db.WriteCount(), RecordStatus::Ok);
    EXPECT_EQ(disk.Kinds(), "b|c|");
    // Change: the block and its barrier.
    disk.events.clear();
    ASSERT_EQ(db.WriteMessage(2), RecordStatus::Ok);
    EXPECT_EQ(disk.Kinds(), "b|");
    // A sweep: its moves, then one barrier before and one after the count, per batch.
    disk.events.clear();
    db.BeginBatch(MessageDatabase::Batch::Writing);
    for (int i = 0; i < 2; ++i) {
        db.Messages(1) = db.Messages(db.MessageCount);
        ASSERT_EQ(db.WriteMessage(1), RecordStatus::Ok);
        --db.MessageCount;
        ASSERT_EQ(db.WriteCount(), RecordStatus::Ok);
    }
    EXPECT_EQ(disk.Kinds(), "bb");
    db.EndBatch();
    EXPECT_EQ(disk.Kinds(), "bb|c|");
    EXPECT_EQ(Int16At(ReadBytes(path), 0), 1);
}

TEST_F(RecordFileTest, BatchPutsItsCountDownEveryGroupOfMoves) {
    std::vector<MessageRecord> many(MessageDatabase::kMovesPerBarrier + 10, FullMessage("x"));
    Store(many);
    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
    int barriers = 0;
    db.SetDiskObserver([&](const DiskEvent& e) { barriers += e.kind == DiskEvent::Kind::Barrier; });
    db.BeginBatch(MessageDatabase::Batch::Writing);
    for (int i = 0; i < MessageDatabase::kMovesPerBarrier; ++i) {
        ASSERT_EQ(db.WriteMessage(1), RecordStatus::Ok);
        --db.MessageCount;
        ASSERT_EQ(db.WriteCount(), RecordStatus::Ok);
    }
    EXPECT_EQ(barriers, 2);
    EXPECT_EQ(Int16At(ReadBytes(path), 0), 10);
    db.EndBatch();
    EXPECT_EQ(barriers, 2);  // nothing left waiting
}

// A power cut keeps what went down before the last barrier, and of the writes since then any
// number in any order. Every such state must read as a sound file holding every message that
// was confirmed by then, in the version confirmed or the one on its way.
TEST_F(RecordFileTest, EveryStateAPowerCutCanLeaveHoldsEveryConfirmedMessage) {
    const auto message = [](const std::string& id, const std::string& version) {
        MessageRecord m = FullMessage(version);
        m.ToWhom = id;
        return m;
    };
    Store({message("A", "1"), message("B", "1"), message("C", "1"), message("D", "1"),
           message("E", "1")});
    const Bytes baseline = ReadBytes(path);

    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
    std::vector<DiskEvent> events;
    db.SetDiskObserver([&](const DiskEvent& e) { events.push_back(e); });
    // After each confirmed step: how far the events had come, and id -> versions allowed.
    using Allowed = std::map<std::string, std::set<std::string>>;
    std::vector<std::pair<std::size_t, Allowed>> confirmed = {
        {0, {{"A", {"1"}}, {"B", {"1"}}, {"C", {"1"}}, {"D", {"1"}}, {"E", {"1"}}}}};
    const auto confirm = [&](const Allowed& allowed) {
        confirmed.emplace_back(events.size(), allowed);
    };
    const auto deleteMessage = [&](int k) {
        db.Messages(k) = db.Messages(db.MessageCount);
        ASSERT_EQ(db.WriteMessage(k), RecordStatus::Ok);
        --db.MessageCount;
        ASSERT_EQ(db.WriteCount(), RecordStatus::Ok);
    };

    db.MessageCount = 6;  // Add F
    db.ResizeMessages(6);
    db.Messages(6) = message("F", "1");
    ASSERT_EQ(db.WriteMessage(6), RecordStatus::Ok);
    ASSERT_EQ(db.WriteCount(), RecordStatus::Ok);
    Allowed now = confirmed.back().second;
    now["F"] = {"1"};
    confirm(now);
    db.Messages(2) = message("B", "2");  // Change B
    ASSERT_EQ(db.WriteMessage(2), RecordStatus::Ok);
    now["B"] = {"2"};
    confirm(now);
    deleteMessage(1);  // Delete A: F moves into its block
    now.erase("A");
    confirm(now);
    db.BeginBatch(MessageDatabase::Batch::Writing);  // a sweep takes B, D and C
    deleteMessage(2);                                // E moves into B's block
    deleteMessage(4);
    deleteMessage(3);
    db.EndBatch();
    now.erase("B");
    now.erase("C");
    now.erase("D");
    confirm(now);

    const auto apply = [](Bytes& disk, const DiskEvent& e) {
        const std::size_t end = static_cast<std::size_t>(e.offset) + e.bytes.size();
        if (disk.size() < end) disk.resize(end);
        std::copy(e.bytes.begin(), e.bytes.end(), disk.begin() + e.offset);
    };
    const std::string image = folder.File("after-the-cut");
    int states = 0;
    const auto check = [&](const Bytes& disk, const Allowed& allowed) {
        ++states;
        WriteBytes(image, disk);
        MessageDatabase reader(image);
        ASSERT_EQ(reader.OpenToLook(), OpenStatus::Ok);
        ASSERT_EQ(reader.ReadAll(), RecordStatus::Ok);
        ASSERT_EQ(reader.Damaged(), Damage::None);
        std::map<std::string, std::set<std::string>> found;
        for (int k = 1; k <= reader.MessageCount; ++k)
            found[reader.Messages(k).ToWhom].insert(reader.Messages(k).Body);
        for (const auto& [id, versions] : allowed) {
            ASSERT_TRUE(found.count(id)) << id << " lost after state " << states;
            for (const std::string& version : found[id])
                EXPECT_TRUE(versions.count(version)) << id << " reads as version " << version;
        }
    };

    Bytes durable = baseline;
    std::size_t at = 0;
    std::size_t step = 0;
    while (at <= events.size()) {
        std::size_t next = at;
        while (next < events.size() && events[next].kind == DiskEvent::Kind::Write) ++next;
        const std::vector<DiskEvent> pending(events.begin() + static_cast<long>(at),
                                             events.begin() + static_cast<long>(next));
        while (step + 1 < confirmed.size() && confirmed[step + 1].first <= at) ++step;
        // Until the next confirmation, a message on its way may already read in its new form,
        // and one being deleted may already be gone.
        Allowed allowed = confirmed[step].second;
        if (step + 1 < confirmed.size()) {
            const Allowed& coming = confirmed[step + 1].second;
            for (auto it = allowed.begin(); it != allowed.end();) {
                const auto found = coming.find(it->first);
                if (found == coming.end()) {
                    it = allowed.erase(it);
                    continue;
                }
                it->second.insert(found->second.begin(), found->second.end());
                ++it;
            }
        }
        ASSERT_LE(pending.size(), 6u);
        // Every subset of the pending writes, in every order.
        for (unsigned subset = 0; subset < (1u << pending.size()); ++subset) {
            std::vector<std::size_t> order;
            for (std::size_t i = 0; i < pending.size(); ++i)
                if (subset & (1u << i)) order.push_back(i);
            do {
                Bytes disk = durable;
                for (std::size_t i : order) apply(disk, pending[i]);
                check(disk, allowed);
            } while (std::next_permutation(order.begin(), order.end()));
        }
        for (const DiskEvent& e : pending) apply(durable, e);
        if (next == events.size()) break;
        at = next + 1;  // past the barrier
    }
    EXPECT_GT(states, 20);
    EXPECT_EQ(durable, ReadBytes(path));
}

// --- The locks ---

TEST_F(RecordFileTest, AProgramsLockOnTheFileLetsEveryReadAndWriteThrough) {
    Store({FullMessage("a")});
    const int holder = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(LockProgramRange(holder, 0), ProgramLock::Held);
    // Another copy of the same program, by any path, finds it; another program does not.
    const std::string link = folder.File("link.Rec");
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    const int other = ::open(link.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_EQ(LockProgramRange(other, 0), ProgramLock::Busy);
    EXPECT_EQ(LockProgramRange(other, 1), ProgramLock::Held);
    // The short locks of reads and writes never meet it, nor a batch's.
    MessageDatabase db(link);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    db.BeginBatch(MessageDatabase::Batch::Writing);
    ASSERT_EQ(db.ReadAll(), RecordStatus::Ok);
    ASSERT_EQ(db.WriteMessage(1), RecordStatus::Ok);
    ASSERT_EQ(db.WriteCount(), RecordStatus::Ok);
    db.EndBatch();
    EXPECT_EQ(db.Commit(), RecordStatus::Ok);
    ::close(holder);
    EXPECT_EQ(LockProgramRange(other, 0), ProgramLock::Held);
    ::close(other);
}

constexpr int kStoredAtOnce = 1100;
constexpr int kThreadCounts[] = {1, 2, 3, 4, 9};

// A file of kStoredAtOnce messages and its count: blocks whole blocks, then extra zeros.
Bytes FileOfMessages(int counted, int blocks, std::size_t extra) {
    Bytes file(BlockLength, 0);
    file[0] = static_cast<std::uint8_t>(counted & 0xFF);
    file[1] = static_cast<std::uint8_t>(counted >> 8);
    for (int k = 1; k <= blocks; ++k) {
        const Bytes block = EncodeBlock(FullMessage("message " + std::to_string(k)));
        file.insert(file.end(), block.begin(), block.end());
    }
    file.resize(file.size() + extra, 0);
    return file;
}

// Several threads each read a stretch of the file: together they must give what one read
// from the start gives, up to a file that ends inside a block and a count past the blocks.
TEST_F(RecordFileTest, AReadOnSeveralThreadsGivesWhatOneReadGives) {
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"whole", FileOfMessages(kStoredAtOnce, kStoredAtOnce, 0)},
        {"ends inside its last block", FileOfMessages(kStoredAtOnce, kStoredAtOnce - 1, 100)},
        {"counts past its blocks", FileOfMessages(kStoredAtOnce, kStoredAtOnce - 300, 0)},
    };
    for (const auto& c : cases) {
        WriteBytes(path, c.file);
        MessageDatabase once(path);
        ASSERT_EQ(once.OpenToLook(), OpenStatus::Ok);
        ASSERT_EQ(once.ReadAll(), RecordStatus::Ok);
        for (const int threads : kThreadCounts) {
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            MessageDatabase db(path);
            ASSERT_EQ(db.OpenToLook(), OpenStatus::Ok);
            ASSERT_EQ(db.ReadAllAtOnce(threads), RecordStatus::Ok);
            ASSERT_EQ(db.MessagesSize(), kStoredAtOnce);
            for (int k = 1; k <= kStoredAtOnce; ++k)
                ASSERT_EQ(db.Messages(k), once.Messages(k)) << "message " << k;
        }
    }
}

// A read that fails in a later stretch is told as a read from the start meets it, by the
// first message it could not read; a file that another program cuts short meanwhile reads
// as the blocks left and zeros, and then shows its count reaching past them.
TEST_F(RecordFileTest, TroubleInAReadOnSeveralThreadsIsToldAsOneReadTellsIt) {
    const off_t middle = static_cast<off_t>(BlockLength) * (kStoredAtOnce * 3 / 4);
    const int whole = static_cast<int>((middle - 4000 - BlockLength) / BlockLength);
    for (const off_t cutTo : {off_t{-1}, middle - 4000}) {
        for (const int threads : kThreadCounts) {
            SCOPED_TRACE("cut to " + std::to_string(cutTo) + ", threads " +
                         std::to_string(threads));
            WriteBytes(path, FileOfMessages(kStoredAtOnce, kStoredAtOnce, 0));
            MessageDatabase db(path);
            ASSERT_EQ(db.OpenToLook(), OpenStatus::Ok);
            g_cut = path;
            g_cutTo = cutTo;
            g_readsReach = middle;
            const RecordStatus read = db.ReadAllAtOnce(threads);
            g_readsReach = -1;
            if (cutTo < 0) {
                EXPECT_EQ(read, RecordStatus::ReadFailed);
                ASSERT_EQ(db.LastError().rfind("Message ", 0), 0u) << db.LastError();
                EXPECT_LE(std::stoi(db.LastError().substr(8)), middle / BlockLength)
                    << db.LastError();
                continue;
            }
            ASSERT_EQ(read, RecordStatus::Ok);
            for (int k = 1; k <= kStoredAtOnce; ++k) {
                // The block the cut runs through holds what is left of it.
                if (k == whole + 1) continue;
                ASSERT_EQ(db.Messages(k), k <= whole ? FullMessage("message " + std::to_string(k))
                                                     : DecodeBlock({}))
                    << "message " << k;
            }
            EXPECT_EQ(db.Damaged(), Damage::CountPastBlocks);
        }
    }
}

}  // namespace
}  // namespace tarnwick
