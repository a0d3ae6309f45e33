#include "paired_timing.h"

#include <algorithm>
#include <chrono>

namespace tarnwick::bench {

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PairedTiming::Iterate(benchmark::State& state, const std::function<double()>& ours,
                           const std::function<double()>& floor) {
    // Whichever runs second may find more in the caches the first one warmed; taking turns
    // gives each the same share of that.
    double oursTime = 0;
    if (turns_++ % 2 == 0) {
        bestFloor_ = std::min(bestFloor_, floor());
        oursTime = ours();
    } else {
        oursTime = ours();
        bestFloor_ = std::min(bestFloor_, floor());
    }
    bestOurs_ = std::min(bestOurs_, oursTime);
    state.SetIterationTime(oursTime);
}

void PairedTiming::Report(benchmark::State& state) const {
    state.counters["ours_ms"] = bestOurs_ * 1e3;
    state.counters["floor_ms"] = bestFloor_ * 1e3;
    state.counters["ratio"] = bestOurs_ / bestFloor_;
    state.counters["target"] = target_;
}

}  // namespace tarnwick::bench
