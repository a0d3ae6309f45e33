// Writes the suite's own sounds into the folder named on the command line: the effects of the
// animated about box, its tune, and the short silence the checker loops for "No Beep".
// Everything is synthesised here from a few oscillators and a seeded noise source, so the
// build always produces the same files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "wave_data.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A small, seeded noise source: the same file on every build.
class Noise {
  public:
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t state_ = 2463534242u;
};

// One-pole low-pass; cutoff in Hz may change from sample to sample.
class LowPass {
  public:
    double operator()(double in, double cutoff) {
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        out_ += a * (in - out_);
        return out_;
    }

  private:
    double out_ = 0.0;
};

Samples render(double seconds, const std::function<double(double t)>& voice) {
    Samples out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = voice(static_cast<double>(i) / kRate);
    return out;
}

// Scales to a common loudness so no effect drowns the tune.
Samples normalised(Samples s, double peak = 0.8) {
    double max = 0.0;
    for (double v : s) max = std::max(max, std::abs(v));
    if (max > 0.0) {
        for (double& v : s) v *= peak / max;
    }
    return s;
}

// Short fades at both ends keep one-shot effects from clicking.
Samples faded(Samples s, double seconds = 0.005) {
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    return s;
}

double decay(double t, double rate) {
    return std::exp(-t * rate);
}

// A phase accumulator for tones whose pitch glides.
class Glide {
  public:
    double operator()(double freq) {
        phase_ += 2.0 * kPi * freq / kRate;
        return std::sin(phase_);
    }
    double phase() const { return phase_; }

  private:
    double phase_ = 0.0;
};

// A wet splat: a low thump under a burst of dull noise that closes fast.
Samples squash() {
    Noise noise;
    LowPass lp;
    Glide thump;
    return faded(normalised(render(0.45, [&](double t) {
        const double body = thump(150.0 * decay(t, 6.0) + 40.0) * decay(t, 14.0);
        const double splat = lp(noise.next(), 2500.0 * decay(t, 9.0) + 150.0) * decay(t, 7.0);
        return 0.9 * body + 1.6 * splat;
    })));
}

// Something dropping from above: a whistle gliding down.
Samples fallingWhistle() {
    Glide whistle;
    return faded(normalised(render(1.0, [&](double t) {
        const double freq = 1700.0 * std::pow(0.3, t) + 6.0 * std::sin(2 * kPi * 7 * t);
        return whistle(freq) * std::min(1.0, t * 20.0) * (1.0 - 0.4 * t);
    })));
}

// A surprised spring: a wobbling boing that dies away.
Samples boing() {
    Glide spring;
    return faded(normalised(render(0.7, [&](double t) {
        const double freq = 220.0 + 90.0 * std::sin(2 * kPi * 11 * t) * decay(t, 3.0);
        const double tone = spring(freq);
        return (tone + 0.3 * tone * tone * tone) * decay(t, 4.5);
    })));
}

// Pushing a heavy sign: a gritty scrape that swells with each shove; loops without a seam.
Samples scrapeLoop() {
    Noise noise;
    LowPass lp;
    return normalised(render(1.0,
                             [&](double t) {
                                 const double shove = 0.55 + 0.45 * std::sin(2 * kPi * 2 * t);
                                 const double grit = lp(noise.next(), 900.0 + 500.0 * shove);
                                 return grit * shove;
                             }),
                      0.6);
}

// A resonance of the mouth: a two-pole band-pass that lets one band of the voice through.
class BandPass {
  public:
    BandPass(double centre, double q) {
        const double w = 2.0 * kPi * centre / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double operator()(double in) {
        const double out = b0_ * (in - in2_) - a1_ * out1_ - a2_ * out2_;
        in2_ = in1_;
        in1_ = in;
        out2_ = out1_;
        out1_ = out;
        return out;
    }

  private:
    double b0_, a1_, a2_;
    double in1_ = 0.0, in2_ = 0.0, out1_ = 0.0, out2_ = 0.0;
};

// Two barks of a small dog, "ruff ruff": each a harsh, reedy voice that jumps up and falls
// away within a sixth of a second, shaped by the mouth's two resonances, with breath in it.
Samples bark() {
    constexpr double kLength = 0.16;
    constexpr double kSecond = 0.25;  // the second bark starts here, a little lower
    Noise noise;
    Glide voice;
    BandPass low(950.0, 2.5), high(2200.0, 3.0);
    return faded(normalised(render(0.5, [&](double t) {
        const bool second = t >= kSecond;
        const double local = second ? t - kSecond : t;
        double source = 0.0;
        if (local < kLength) {
            const double rise = 0.03;
            double pitch = local < rise ? 480.0 + 240.0 * local / rise
                                        : 720.0 - 300.0 * (local - rise) / (kLength - rise);
            if (second) pitch *= 0.92;
            voice(pitch);
            // A sawtooth's partials, thinning out towards 7 kHz so none pops in or out as the
            // pitch moves, give the voice its edge; the half-pitch wobble is the growl in it.
            double reed = 0.0;
            for (int h = 1; h * pitch < 7000.0; ++h) {
                reed += std::sin(h * voice.phase()) / h * (1.0 - h * pitch / 7000.0);
            }
            reed *= 1.0 + 0.35 * std::sin(0.5 * voice.phase());
            const double breath = 0.6 * noise.next();
            // Closes smoothly by the end, so each bark stops without a click.
            const double close = local > kLength - 0.03
                                     ? 0.5 + 0.5 * std::cos(kPi * (local - kLength + 0.03) / 0.03)
                                     : 1.0;
            const double env = std::min(1.0, local / 0.004) * decay(local, 10.0) * close;
            source = env * (reed + breath);
        }
        return 0.1 * source + 1.2 * low(source) + 0.9 * high(source);
    })));
}

// The blast that throws the figure along: a burst of noise over a low boom.
Samples blast() {
    Noise noise;
    LowPass lp;
    Glide boom;
    return faded(normalised(render(1.1, [&](double t) {
        const double rush = lp(noise.next(), 4000.0 * decay(t, 3.0) + 200.0);
        const double low = boom(70.0 * decay(t, 1.5) + 30.0) * decay(t, 3.5);
        return (1.4 * rush + low) * std::min(1.0, t * 200.0) * decay(t, 2.5);
    })));
}

// The saucer: two close hums beating slowly under a wavering whine; loops without a seam.
Samples saucerHumLoop() {
    return normalised(render(2.0,
                             [&](double t) {
                                 const double hum = std::sin(2 * kPi * 110 * t) +
                                                    std::sin(2 * kPi * 111.5 * t) +
                                                    0.4 * std::sin(2 * kPi * 220 * t);
                                 const double whine =
                                     std::sin(2 * kPi * 880 * t + 3.0 * std::sin(2 * kPi * 6 * t));
                                 return 0.6 * hum + 0.25 * whine;
                             }),
                      0.6);
}

// The saucer blown apart: a long rumble with crackle.
Samples explosion() {
    Noise noise;
    LowPass rumble;
    LowPass crackleFilter;
    return faded(
        normalised(render(
            2.0,
            [&](double t) {
                const double low = rumble(noise.next(), 400.0 * decay(t, 1.2) + 80.0) * 8.0;
                const double n = noise.next();
                const double crackle = crackleFilter(std::abs(n) > 0.97 ? n : 0.0, 3000.0) * 3.0;
                // Driven into saturation, as a big bang overloads anything that records it.
                const double mix = low + crackle * decay(t, 1.0);
                return std::tanh(2.5 * mix) * std::min(1.0, t * 300.0) * decay(t, 1.6);
            })),
        0.02);
}

// A hand winch: a geared motor whirring under the ratchet's clicks; loops without a seam.
Samples winchLoop() {
    Noise noise;
    LowPass lp;
    return normalised(
        render(1.0,
               [&](double t) {
                   const double motor = std::sin(2 * kPi * 90 * t) +
                                        0.5 * std::sin(2 * kPi * 180 * t) +
                                        0.3 * std::sin(2 * kPi * 270 * t);
                   const double sinceClick = std::fmod(t, 1.0 / 12.0);
                   const double click = lp(noise.next(), 5000.0) * decay(sinceClick, 160.0) * 3.0;
                   return 0.35 * motor * (0.8 + 0.2 * std::sin(2 * kPi * 3 * t)) + click;
               }),
        0.6);
}

// Metal on metal: inharmonic partials that ring and fade.
Samples clank() {
    Noise noise;
    LowPass lp;
    return faded(normalised(render(0.8, [&](double t) {
        double ring = 0.0;
        const double partials[][3] = {
            {523, 1.0, 6}, {1408, 0.7, 8}, {2381, 0.5, 11}, {3127, 0.3, 14}};
        for (const auto& p : partials) ring += p[1] * std::sin(2 * kPi * p[0] * t) * decay(t, p[2]);
        const double hit = lp(noise.next(), 6000.0) * decay(t, 60.0);
        return ring + 1.5 * hit;
    })));
}

// A rattle of chain links settling.
Samples chainRattle() {
    Samples out(static_cast<std::size_t>(0.7 * kRate), 0.0);
    const double hits[][2] = {{0.00, 1.0}, {0.07, 0.6}, {0.15, 0.8},  {0.21, 0.5},
                              {0.30, 0.7}, {0.38, 0.4}, {0.47, 0.45}, {0.55, 0.25}};
    for (const auto& h : hits) {
        const double pitch = 1.0 + h[1] * 0.3;
        for (std::size_t i = static_cast<std::size_t>(h[0] * kRate); i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate - h[0];
            out[i] +=
                h[1] * decay(t, 35.0) *
                (std::sin(2 * kPi * 1850 * pitch * t) + 0.6 * std::sin(2 * kPi * 2960 * pitch * t));
        }
    }
    return faded(normalised(out));
}

// A bright brass call for the credits: three quick notes, then a held chord tone.
Samples fanfare() {
    const double notes[][3] = {// start, length, frequency
                               {0.00, 0.14, 523.25},  {0.16, 0.14, 659.25}, {0.32, 0.14, 783.99},
                               {0.48, 0.30, 1046.50}, {0.80, 0.14, 783.99}, {0.96, 0.70, 1046.50}};
    Samples out(static_cast<std::size_t>(1.75 * kRate), 0.0);
    for (const auto& n : notes) {
        const std::size_t first = static_cast<std::size_t>(n[0] * kRate);
        const std::size_t count = static_cast<std::size_t>(n[1] * kRate);
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = std::min(1.0, t * 60.0) * std::min(1.0, (n[1] - t) * 30.0);
            double brass = 0.0;
            for (int h = 1; h <= 6; ++h) brass += std::sin(2 * kPi * n[2] * h * t) / h;
            out[first + i] += env * brass * (1.0 + 0.05 * std::sin(2 * kPi * 5.5 * t));
        }
    }
    return faded(normalised(out));
}

// Footsteps of someone strolling in; loops without a seam.
Samples footstepsLoop() {
    Noise noise;
    LowPass lp;
    Glide thud;
    return normalised(render(0.8,
                             [&](double t) {
                                 const double step = std::fmod(t, 0.4);
                                 const double env = decay(step, 28.0);
                                 return env * (0.8 * thud(95.0) + lp(noise.next(), 700.0) * 1.2);
                             }),
                      0.5);
}

// What "No Beep" loops: a quarter second of nothing.
Samples silence() {
    return Samples(kRate / 4, 0.0);
}

// ---- The tune: a Standard MIDI File, format 0, one track. ----

struct MidiEvent {
    std::uint32_t tick;
    int order;  // note-offs before note-ons on the same tick
    std::vector<std::uint8_t> bytes;
};

void putVarLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t buffer[5];
    int n = 0;
    buffer[n++] = value & 0x7F;
    while (value >>= 7) buffer[n++] = static_cast<std::uint8_t>((value & 0x7F) | 0x80);
    while (n) out.push_back(buffer[--n]);
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

class Tune {
  public:
    static constexpr std::uint32_t kPerQuarter = 480;
    static constexpr std::uint32_t kEighth = kPerQuarter / 2;

    void add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes) {
        events_.push_back({tick, order, std::move(bytes)});
    }
    void note(int channel, std::uint32_t start, std::uint32_t length, int key, int velocity) {
        const auto ch = static_cast<std::uint8_t>(channel);
        add(start, 1,
            {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(key),
             static_cast<std::uint8_t>(velocity)});
        add(start + length, 0,
            {static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(key), 0});
    }

    std::vector<std::uint8_t> file() {
        std::stable_sort(events_.begin(), events_.end(),
                         [](const MidiEvent& a, const MidiEvent& b) {
                             return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
                         });
        std::vector<std::uint8_t> track;
        std::uint32_t now = 0;
        for (const MidiEvent& e : events_) {
            putVarLength(track, e.tick - now);
            now = e.tick;
            track.insert(track.end(), e.bytes.begin(), e.bytes.end());
        }
        putVarLength(track, kPerQuarter);  // let the last notes ring before the end
        track.insert(track.end(), {0xFF, 0x2F, 0x00});

        std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd'};
        putBigEndian(out, 6, 4);
        putBigEndian(out, 0, 2);  // format 0
        putBigEndian(out, 1, 2);  // one track
        putBigEndian(out, kPerQuarter, 2);
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        putBigEndian(out, static_cast<std::uint32_t>(track.size()), 4);
        out.insert(out.end(), track.begin(), track.end());
        return out;
    }

  private:
    std::vector<MidiEvent> events_;
};

// A bouncy eight bars in C major: marimba tune, plucked bass, light drums, at 150 beats a
// minute, about thirteen seconds.
std::vector<std::uint8_t> cheerfulTune() {
    Tune tune;
    constexpr std::uint32_t bpmMicros = 60000000 / 150;
    tune.add(0, 0,
             {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(bpmMicros >> 16),
              static_cast<std::uint8_t>(bpmMicros >> 8), static_cast<std::uint8_t>(bpmMicros)});
    tune.add(0, 0, {0xC0, 12});  // marimba
    tune.add(0, 0, {0xC1, 33});  // finger-picked bass

    // Pairs of key and length in eighths; 0 is a rest.
    const int melody[][2] = {{67, 1}, {72, 1}, {76, 1}, {79, 2}, {76, 1}, {77, 1}, {79, 1},
                             {81, 2}, {79, 1}, {77, 1}, {76, 2}, {72, 2}, {74, 1}, {76, 1},
                             {77, 1}, {79, 2}, {77, 1}, {76, 1}, {74, 1}, {76, 2}, {72, 2},
                             {67, 4}, {72, 1}, {76, 1}, {79, 1}, {84, 2}, {83, 1}, {81, 1},
                             {79, 1}, {77, 2}, {81, 2}, {79, 2}, {76, 2}, {77, 1}, {76, 1},
                             {74, 1}, {72, 1}, {74, 2}, {79, 2}, {72, 6}, {0, 2}};
    std::uint32_t at = 0;
    for (const auto& [key, eighths] : melody) {
        const std::uint32_t length = eighths * Tune::kEighth;
        if (key) tune.note(0, at, length - 20, key, 100);
        at += length;
    }

    // One chord root per bar, played root and fifth on the beats.
    const int roots[] = {48, 53, 43, 48, 48, 53, 43, 48};
    for (int bar = 0; bar < 8; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const std::uint32_t start = (bar * 4 + beat) * Tune::kPerQuarter;
            const int key = roots[bar] + (beat % 2 ? 7 : 0);
            tune.note(1, start, Tune::kPerQuarter - 40, key, 90);
        }
    }

    // Kick on one and three, snare on two and four, a soft hat on every eighth.
    for (int beat = 0; beat < 8 * 4 - 2; ++beat) {
        const std::uint32_t start = beat * Tune::kPerQuarter;
        tune.note(9, start, 60, beat % 2 ? 38 : 36, 80);
        tune.note(9, start, 40, 42, 50);
        tune.note(9, start + Tune::kEighth, 40, 42, 40);
    }
    tune.note(9, (8 * 4 - 2) * Tune::kPerQuarter, 240, 49, 90);  // a crash on the last chord
    return tune.file();
}

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    struct Effect {
        const char* name;
        Samples (*make)();
    };
    // Which file plays when is fixed by the about box's story; the character of each is ours.
    const Effect effects[] = {
        {"skelder.001", squash},        {"skelder.002", fallingWhistle},
        {"skelder.004", boing},         {"skelder.005", saucerHumLoop},
        {"skelder.006", scrapeLoop},    {"skelder.007", bark},
        {"skelder.008", blast},         {"skelder.009", winchLoop},
        {"skelder.010", explosion},     {"skelder.011", clank},
        {"skelder.012", fanfare},       {"skelder.013", chainRattle},
        {"skelder.014", footstepsLoop}, {"Skelder.017", silence},
    };
    bool ok = true;
    for (const Effect& e : effects) {
        ok &=
            write(folder + "/" + e.name, tarnwick::EncodeWave(tarnwick::ToPcm16(e.make()), kRate));
    }
    ok &= write(folder + "/skelder.003", cheerfulTune());
    if (!ok) std::cerr << argv[0] << ": cannot write the sounds into " << folder << "\n";
    return ok ? 0 : 1;
}
