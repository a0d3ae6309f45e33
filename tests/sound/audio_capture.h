#pragma once
// Runs a piece of sound code in a child process whose SDL writes its output to a file instead
// of a sound card, then hands back what was "heard". A child of its own lets each run choose
// its audio driver before SDL starts, and a hang shows as a timeout instead of a stuck test.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sdl_sound_device.h"

namespace tarnwick::testing {

struct Capture {
    bool finished = false;  // the child ended by itself, in time, with exit code 0
    std::string report;     // what the child wrote with Report()
    int rate = 0;
    std::vector<float> mono;  // the output mixed down to one channel, -1..1

    double Seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0.0; }
    // Index of the first sample louder than the threshold; -1 when there is none.
    long FirstSound(float threshold = 0.01f) const;
    long LastSound(float threshold = 0.01f) const;
    // Root-mean-square and peak level of the samples in [from, to) seconds after sample start.
    double Rms(long start, double from, double to) const;
    double Peak(long start, double from, double to) const;
    // The main frequency in that window, counted from zero crossings.
    double Frequency(long start, double from, double to) const;
    // The number the child reported after tag ("took 0.25"); -1 when it reported none.
    double Number(const std::string& tag) const;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Writes a line to the report the parent receives.
void Report(const std::string& line);
// Runs action and reports how many seconds it took under tag.
void ReportSeconds(const std::string& tag, const std::function<void()>& action);

// Runs scenario with a fresh SdlSoundDevice in a child process under the disk audio driver
// (or whatever extra names instead), giving it at most timeoutSeconds.
Capture RunWithDevice(const std::function<void(SdlSoundDevice&)>& scenario,
                      const Environment& extra = {}, double timeoutSeconds = 15.0);

void SleepSeconds(double s);

}  // namespace tarnwick::testing
