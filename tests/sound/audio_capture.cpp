/*
 * Runs a sound scenario in a forked child whose SDL audio goes to a raw file, then turns that file
 * into mono samples that tests can measure. The child sends text lines back through a pipe; the
 * parent waits with a time limit, reads those lines, takes the audio format from them and only
 * then decodes the file. The Capture methods work on the result: FirstSound or LastSound gives a
 * sample index, and Rms, Peak and Frequency measure a window in seconds counted from such an
 * index.
 */
#include "audio_capture.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tarnwick::testing {

namespace {
// Set only in the child, so Report does nothing in the test process itself.
int g_reportFd = -1;

std::string readAll(int fd) {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    return out;
}
}  // namespace

void Report(const std::string& line) {
    if (g_reportFd < 0) return;
    const std::string text = line + "\n";
    [[maybe_unused]] ssize_t n = write(g_reportFd, text.data(), text.size());
}

// The line is the tag followed by seconds, the form that Capture::Number looks up.
void ReportSeconds(const std::string& tag, const std::function<void()>& action) {
    const auto t0 = std::chrono::steady_clock::now();
    action();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
    Report(tag + " " + std::to_string(took.count()));
}

void SleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

Capture RunWithDevice(const std::function<void(SdlSoundDevice&)>& scenario,
                      const Environment& extra, double timeoutSeconds) {
    static int runs = 0;
    const auto rawFile =
        std::filesystem::temp_directory_path() /
        ("tarnwick_sound_" + std::to_string(getpid()) + "_" + std::to_string(++runs) + ".raw");
    std::filesystem::remove(rawFile);
    int fds[2];
    if (pipe(fds) != 0) return {};

    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        g_reportFd = fds[1];
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", rawFile.c_str(), 1);
        // Applied last and with overwrite on, so a caller can replace even the two variables
        // above.
        for (const auto& [name, value] : extra) setenv(name.c_str(), value.c_str(), 1);
        // The disk driver announces itself loudly on every start; the test knows.
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        {
            // The inner block destroys the device before _exit, which runs no destructors.
            SdlSoundDevice device;
            scenario(device);
            int frequency = 0, channels = 0;
            Uint16 format = 0;
            // Asked while the device is still open. Without this line in the report the parent
            // decodes no samples.
            if (Mix_QuerySpec(&frequency, &format, &channels)) {
                Report("audio " + std::to_string(frequency) + " " + std::to_string(format) + " " +
                       std::to_string(channels));
            }
            if (const char* driver = SDL_GetCurrentAudioDriver()) {
                Report(std::string("driver ") + driver);
            }
        }
        close(fds[1]);
        // Leaves without exit handlers or flushing buffers inherited from the parent, so the test
        // runner neither goes on in the child nor prints its output twice.
        _exit(0);
    }
    // The parent's own write end must be closed, or readAll would wait forever for the end of the
    // pipe.
    close(fds[1]);

    Capture capture;
    int status = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        SleepSeconds(0.01);
    }
    // The blocking wait after the kill reaps the child. What it reported until then is still
    // collected, but finished stays false.
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    capture.report = readAll(fds[0]);
    close(fds[0]);
    capture.finished = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;

    // The output format is the one the device opened; the disk driver takes it unchanged.
    int format = 0, channels = 0;
    std::istringstream lines(capture.report);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag;
        if (words >> tag && tag == "audio") words >> capture.rate >> format >> channels;
    }
    std::ifstream raw(rawFile, std::ios::binary);
    if (format == AUDIO_S16SYS && channels > 0) {
        std::vector<std::int16_t> frame(static_cast<std::size_t>(channels));
        // A read that ends inside a frame fails, so an incomplete last frame is dropped.
        while (raw.read(reinterpret_cast<char*>(frame.data()),
                        static_cast<std::streamsize>(frame.size() * 2))) {
            double sum = 0.0;
            for (std::int16_t s : frame) sum += s;
            // Channels are averaged and scaled to -1 up to just under 1: a stereo frame of 16384
            // and 0 becomes 0.25.
            capture.mono.push_back(static_cast<float>(sum / channels / 32768.0));
        }
    }
    raw.close();
    std::filesystem::remove(rawFile);
    return capture;
}

long Capture::FirstSound(float threshold) const {
    for (std::size_t i = 0; i < mono.size(); ++i) {
        if (std::abs(mono[i]) > threshold) return static_cast<long>(i);
    }
    return -1;
}

long Capture::LastSound(float threshold) const {
    // Tests before decrementing, so the unsigned index reaches 0 without wrapping and an empty
    // capture gives -1.
    for (std::size_t i = mono.size(); i-- > 0;) {
        if (std::abs(mono[i]) > threshold) return static_cast<long>(i);
    }
    return -1;
}

namespace {
std::pair<std::size_t, std::size_t> window(const Capture& c, long start, double from, double to) {
    const auto clampIndex = [&](double seconds) {
        const double i = static_cast<double>(start) + seconds * c.rate;
        return static_cast<std::size_t>(std::clamp(i, 0.0, static_cast<double>(c.mono.size())));
    };
    return {clampIndex(from), clampIndex(to)};
}
}  // namespace

double Capture::Rms(long start, double from, double to) const {
    const auto [a, b] = window(*this, start, from, to);
    if (b <= a) return 0.0;
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(mono[i]) * mono[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

double Capture::Peak(long start, double from, double to) const {
    const auto [a, b] = window(*this, start, from, to);
    double peak = 0.0;
    for (std::size_t i = a; i < b; ++i)
        peak = std::max(peak, static_cast<double>(std::abs(mono[i])));
    return peak;
}

// A tone changes sign twice per cycle, so 880 crossings in one second give 440 Hz. Zero counts as
// positive.
double Capture::Frequency(long start, double from, double to) const {
    const auto [a, b] = window(*this, start, from, to);
    if (b <= a + 1) return 0.0;
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i) {
        if ((mono[i - 1] < 0.0f) != (mono[i] < 0.0f)) ++crossings;
    }
    return crossings / 2.0 / (static_cast<double>(b - a) / rate);
}

// Returns the number from the first line that has this tag and a number after it, or -1 if there
// is none. The tag must be a single word.
double Capture::Number(const std::string& tag) const {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        double value = 0;
        if (words >> first && first == tag && words >> value) return value;
    }
    return -1;
}

}  // namespace tarnwick::testing
