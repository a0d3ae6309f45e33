#include "background_read.h"

namespace tarnwick {

BackgroundRead::BackgroundRead(MessageDatabase& database, int count)
    : db_(database), thread_([this, count] { Run(count); }) {}

BackgroundRead::BackgroundRead(MessageDatabase& database, MessageDatabase::Blocks which)
    : db_(database), thread_([this, which] { Ended(db_.ReadAll(which)); }) {}

BackgroundRead::~BackgroundRead() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundRead::Run(int count) {
    if (count > 0) db_.ResizeMessages(count);
    // One lock for the whole reading: no other program's move of a message lands halfway.
    db_.BeginBatch(MessageDatabase::Batch::Reading);
    RecordStatus status = RecordStatus::Ok;
    for (int i = 1; i <= count; ++i) {
        status = db_.ReadMessage(i);
        if (status != RecordStatus::Ok) break;
        reached_.store(i, std::memory_order_release);
    }
    // Let go before anyone is told: no program keeps the file locked while a box about it
    // waits for the user, and a check started meanwhile would wait with it.
    db_.EndBatch();
    Ended(status);
}

void BackgroundRead::Ended(RecordStatus status) {
    status_ = status;
    done_.store(true, std::memory_order_release);
}

// Slept in short steps, not waited for until a time on the clock: a program run under a
// shifted clock (as the tests run it) would otherwise wait for the wrong time.
bool BackgroundRead::WaitFor(std::chrono::milliseconds timeout) {
    constexpr std::chrono::milliseconds kStep{1};
    for (std::chrono::milliseconds slept{0}; slept < timeout; slept += kStep) {
        if (done_.load(std::memory_order_acquire)) return true;
        std::this_thread::sleep_for(kStep);
    }
    return done_.load(std::memory_order_acquire);
}

RecordStatus BackgroundRead::Join() {
    if (thread_.joinable()) thread_.join();
    return status_;
}

}  // namespace tarnwick
