#pragma once
// Times a piece of the suite and its floor, the least work that gives the same result, in
// the same benchmark and in turns, so that both meet the same load on a shared machine. The
// benchmark's time is ours; the counters give the best time of each and their ratio.

#include <benchmark/benchmark.h>

#include <functional>

namespace tarnwick::bench {

// Seconds one call of work takes.
double Seconds(const std::function<void()>& work);

class PairedTiming {
  public:
    explicit PairedTiming(double target) : target_(target) {}
    // One iteration: the floor and ours, in alternating order. Each returns the seconds of
    // its timed part, so that it can set up and clean up around it untimed.
    void Iterate(benchmark::State& state, const std::function<double()>& ours,
                 const std::function<double()>& floor);
    // ours_ms, floor_ms (best of each), ratio and target.
    void Report(benchmark::State& state) const;

  private:
    double target_;
    double bestOurs_ = 1e300;
    double bestFloor_ = 1e300;
    int turns_ = 0;
};

}  // namespace tarnwick::bench
