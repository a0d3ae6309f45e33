#pragma once
// Reads the messages of an open database on a thread of its own, so that a window can be
// built (and a progress window shown) while the blocks come in. Until Join() returns, the
// database belongs to the reading thread: the caller touches neither it nor its messages, and
// follows the reading only through Reached().
//
// Plain C++: nothing of the window system runs on the thread.

#include <atomic>
#include <chrono>
#include <thread>

#include "record_file.h"

namespace tarnwick {

class BackgroundRead {
  public:
    // Sizes Messages to count and reads messages 1..count under one reading lock, stopping
    // at the first that cannot be read; the lock is let go before the reading ends either way.
    BackgroundRead(MessageDatabase& database, int count);
    // Reads every message as database.ReadAll(which) does; Reached() stays 0 until the end.
    BackgroundRead(MessageDatabase& database, MessageDatabase::Blocks which);
    // Waits for the reading to end.
    ~BackgroundRead();
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;

    // How many messages are in memory so far, in order from the first.
    int Reached() const { return reached_.load(std::memory_order_acquire); }
    // True once the reading has ended, waiting at most until then or for timeout.
    bool WaitFor(std::chrono::milliseconds timeout);
    // Waits for the reading to end and hands the database back: Ok when every message was
    // read, otherwise the status of the one that was not (its reason in LastError()).
    RecordStatus Join();

  private:
    void Run(int count);
    void Ended(RecordStatus status);

    MessageDatabase& db_;
    std::atomic<int> reached_{0};
    std::atomic<bool> done_{false};
    RecordStatus status_ = RecordStatus::Ok;  // written by the thread, read after the join
    std::thread thread_;
};

}  // namespace tarnwick
