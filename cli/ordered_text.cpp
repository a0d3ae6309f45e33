#include "ordered_text.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tarnwick::cli {

int WorkThreads() {
    constexpr int kMost = 4;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
    return std::clamp(CPU_COUNT(&cores), 1, kMost);
}

void WriteInOrder(std::size_t count, int threads,
                  const std::function<void(std::size_t, std::size_t, std::string&)>& make,
                  std::ostream& out) {
    // Groups large enough that a thread spends its time on them, not on taking them.
    constexpr std::size_t kGroup = 256;
    const std::size_t groups = (count + kGroup - 1) / kGroup;
    const auto makeGroup = [&](std::size_t group, std::string& text) {
        make(group * kGroup, std::min(count, (group + 1) * kGroup), text);
    };
    if (threads <= 1 || groups <= 1) {
        std::string text;
        for (std::size_t group = 0; group < groups; ++group) {
            text.clear();
            makeGroup(group, text);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        return;
    }
    // Group g is made into slot g % slots once group g - slots has been written from it.
    const std::size_t slots = 2 * static_cast<std::size_t>(threads);
    std::vector<std::string> texts(slots);
    std::vector<char> made(slots, 0);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;     // the first group no thread has taken
    std::size_t written = 0;  // the groups written so far
    const auto work = [&] {
        for (;;) {
            std::size_t group;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return next >= groups || next < written + slots; });
                if (next >= groups) return;
                group = next++;
            }
            std::string& text = texts[group % slots];
            makeGroup(group, text);
            {
                const std::lock_guard lock(mutex);
                made[group % slots] = 1;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // as many as there are
        }
    }
    if (workers.empty()) return WriteInOrder(count, 1, make, out);
    for (std::size_t group = 0; group < groups; ++group) {
        const std::size_t slot = group % slots;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return made[slot] != 0; });
        }
        // The slot is this thread's alone until it is marked free again.
        out.write(texts[slot].data(), static_cast<std::streamsize>(texts[slot].size()));
        texts[slot].clear();
        {
            const std::lock_guard lock(mutex);
            made[slot] = 0;
            ++written;
        }
        changed.notify_all();
    }
    for (std::thread& worker : workers) worker.join();
}

}  // namespace tarnwick::cli
