#include "background_read.h"

namespace tarnwick::editor {

BackgroundRead::BackgroundRead(MessageDatabase& database, int count)
    : db_(database), thread_([this, count] { Run(count); }) {}

BackgroundRead::~BackgroundRead() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundRead::Run(int count) {
    if (count > 0) db_.ResizeMessages(count);
    // One lock for the whole reading: no other program's move of a message lands halfway.
    db_.BeginBatch(MessageDatabase::Batch::Reading);
    for (int i = 1; i <= count; ++i) {
        status_ = db_.ReadMessage(i);
        if (status_ != RecordStatus::Ok) break;
        reached_.store(i, std::memory_order_release);
    }
    // Let go before anyone is told: no program keeps the file locked while a box about it
    // waits for the user, and a check started meanwhile would wait with it.
    db_.EndBatch();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    ended_.notify_all();
}

bool BackgroundRead::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_.wait_for(lock, timeout, [this] { return done_; });
}

RecordStatus BackgroundRead::Join() {
    if (thread_.joinable()) thread_.join();
    return status_;
}

}  // namespace tarnwick::editor
