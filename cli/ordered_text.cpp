#include "ordered_text.h"

#include <sched.h>

#include <algorithm>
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

void WriteInOrder(std::size_t count, std::size_t perRound, int threads,
                  const std::function<void(std::size_t, std::size_t, std::string&)>& make,
                  std::ostream& out) {
    // Too few items to be worth a thread's start are made here.
    constexpr std::size_t kLeastEach = 128;
    perRound = std::max<std::size_t>(perRound, 1);
    std::vector<std::string> texts;
    for (std::size_t first = 0; first < count; first += perRound) {
        const std::size_t items = std::min(perRound, count - first);
        const auto parts = static_cast<std::size_t>(
            std::clamp<std::size_t>(items / kLeastEach, 1, std::max(threads, 1)));
        const auto firstOf = [&](std::size_t part) { return first + items * part / parts; };
        texts.resize(parts);
        // On a busy machine a thread that waits for another may wait for a core as long: the
        // threads share out the round at its start, and meet only at its end.
        std::vector<std::thread> helpers;
        for (std::size_t part = 1; part < parts; ++part) {
            try {
                helpers.emplace_back([&, part] {
                    texts[part].clear();
                    make(firstOf(part), firstOf(part + 1), texts[part]);
                });
            } catch (const std::system_error&) {
                break;  // the parts left are made here
            }
        }
        for (std::size_t part = 0; part < parts; ++part) {
            if (part == 0 || part > helpers.size()) {
                texts[part].clear();
                make(firstOf(part), firstOf(part + 1), texts[part]);
            } else {
                helpers[part - 1].join();
            }
            out.write(texts[part].data(), static_cast<std::streamsize>(texts[part].size()));
        }
    }
}

}  // namespace tarnwick::cli
