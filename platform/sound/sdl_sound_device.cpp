#include "sdl_sound_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "mci_interpreter.h"
#include "suite_path.h"
#include "wave_data.h"

namespace tarnwick {

namespace {

constexpr int kWaveChannel = 0;
constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A sound of the freedesktop theme, looked up along the XDG data folders as the desktop
// itself does; empty when the theme is not installed there.
std::string themeSound(const std::string& name) {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');) {
        if (dir.empty()) continue;
        for (const char* ext : {".oga", ".ogg", ".wav"}) {
            std::string path = dir + "/sounds/freedesktop/stereo/" + name + ext;
            if (isFile(path)) return path;
        }
    }
    return "";
}

std::vector<std::string> alertNames(AlertKind kind) {
    switch (kind) {
        case AlertKind::Error:
            return {"dialog-error", "bell"};
        case AlertKind::Question:
            return {"dialog-question", "dialog-information", "bell"};
        case AlertKind::Warning:
            return {"dialog-warning", "bell"};
        case AlertKind::Information:
            return {"dialog-information", "bell"};
        case AlertKind::Default:
            return {"bell"};
    }
    return {"bell"};
}

// Our own two-note chime for a desktop without a sound theme.
std::vector<std::uint8_t> fallbackTone() {
    constexpr int rate = 22050;
    constexpr double pi = 3.14159265358979323846;
    std::vector<double> samples;
    for (double freq : {988.0, 1319.0}) {
        const int n = rate * 15 / 100;
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double envelope = std::min(1.0, i / 100.0) * std::exp(-t * 18.0);
            samples.push_back(0.5 * envelope * std::sin(2 * pi * freq * t));
        }
    }
    return EncodeWave(ToPcm16(samples), rate);
}

}  // namespace

class SdlSoundDevice::Impl : private SequencerBackend {
  public:
    Impl()
        : interpreter_(std::make_unique<MciInterpreter>(static_cast<SequencerBackend&>(*this))) {}

    ~Impl() {
        // Sequences first: their release needs the mixer still open.
        interpreter_.reset();
        if (!audioOpen_) return;
        // A program often ends right after its last sound (the checker's end sound, or the
        // default sound standing in for a missing one). Let a sound that ends by itself finish,
        // as the desktop would; a repeat has no end and stops here.
        if (wave_ && !repeating_ && Mix_Playing(kWaveChannel)) waitForWave(wave_);
        Mix_HaltChannel(-1);
        freeWave();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playWave(const std::string& file, int flags) {
        if (!ensureAudio()) return;
        stopWave();
        Mix_Chunk* chunk = nullptr;
        if (const auto path = ResolveSuitePath(file); path && isFile(*path)) {
            chunk = Mix_LoadWAV(path->c_str());
        }
        // A repeat can only be ended by a later call, so it never waits.
        const bool background = flags & (sound::Async | sound::Loop);
        const bool repeat = chunk && (flags & sound::Loop);
        if (!chunk) chunk = loadDefaultSound();
        if (!chunk) return;
        start(chunk, repeat ? -1 : 0);
        if (!background) waitForWave(chunk);
    }

    void playAlert(AlertKind kind) {
        if (!ensureAudio()) return;
        // Like a desktop alert, it gives way to any sound already playing.
        if (Mix_Playing(kWaveChannel) || Mix_PlayingMusic()) return;
        Mix_Chunk* chunk = nullptr;
        for (const std::string& name : alertNames(kind)) {
            const std::string path = themeSound(name);
            if (!path.empty() && (chunk = Mix_LoadWAV(path.c_str()))) break;
        }
        if (!chunk) chunk = loadOwnTone();
        if (!chunk) return;
        stopWave();
        start(chunk, 0);
    }

    void haltWave() {
        if (audioOpen_) stopWave();
    }

    int sendCommand(const std::string& command, std::string& returnBuffer) {
        ensureAudio();
        return interpreter_->Send(command, returnBuffer);
    }

  private:
    bool ensureAudio() {
        if (audioTried_) return audioOpen_;
        audioTried_ = true;
        // The programs keep their own signal handling; SDL must not take Ctrl+C from them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        audioOpen_ = openAudio();
        if (!audioOpen_) {
            // No sound card, no sound server: carry on silently rather than fail.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            audioOpen_ = openAudio();
        }
        if (!audioOpen_) return false;
        Mix_AllocateChannels(1);
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MID);
        if (isFile(kSoundFont)) Mix_SetSoundFonts(kSoundFont);
        return true;
    }

    static bool openAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    void start(Mix_Chunk* chunk, int loops) {
        wave_ = chunk;
        repeating_ = loops != 0;
        Mix_PlayChannel(kWaveChannel, chunk, loops);
    }

    void stopWave() {
        Mix_HaltChannel(kWaveChannel);
        freeWave();
    }

    void freeWave() {
        if (wave_) Mix_FreeChunk(wave_);
        wave_ = nullptr;
    }

    void waitForWave(const Mix_Chunk* chunk) {
        int frequency = kRate, channels = 2;
        Uint16 format = AUDIO_S16SYS;
        Mix_QuerySpec(&frequency, &format, &channels);
        const int bytesPerSecond = frequency * channels * SDL_AUDIO_BITSIZE(format) / 8;
        const Uint32 lengthMs =
            static_cast<Uint32>(1000.0 * chunk->alen / std::max(1, bytesPerSecond));
        const Uint32 deadline = SDL_GetTicks() + std::min<Uint32>(lengthMs + 1000, kLongestWaitMs);
        while (Mix_Playing(kWaveChannel) && SDL_GetTicks() < deadline) SDL_Delay(5);
    }

    Mix_Chunk* loadDefaultSound() {
        const std::string bell = themeSound("bell");
        if (!bell.empty()) {
            if (Mix_Chunk* chunk = Mix_LoadWAV(bell.c_str())) return chunk;
        }
        return loadOwnTone();
    }

    static Mix_Chunk* loadOwnTone() {
        static const std::vector<std::uint8_t> tone = fallbackTone();
        return Mix_LoadWAV_RW(SDL_RWFromConstMem(tone.data(), static_cast<int>(tone.size())), 1);
    }

    // Sequences, for the command interpreter. Without any audio at all a readable file still
    // opens and plays silently, so the programs go on as if the tune were heard.
    std::optional<int> Load(const std::string& file) override {
        Mix_Music* music = nullptr;
        if (audioOpen_) {
            music = Mix_LoadMUS(file.c_str());
            if (!music) return std::nullopt;
            if (Mix_GetMusicType(music) != MUS_MID) {
                Mix_FreeMusic(music);
                return std::nullopt;
            }
        }
        const int handle = nextHandle_++;
        music_[handle] = music;
        return handle;
    }

    bool Play(int handle) override {
        Mix_Music* music = music_.at(handle);
        if (!music) return true;
        if (Mix_PlayMusic(music, 0) != 0) return false;
        playing_ = handle;
        return true;
    }

    void Stop(int handle) override {
        if (playing_ != handle) return;
        Mix_HaltMusic();
        playing_ = 0;
    }

    void Release(int handle) override {
        Stop(handle);
        if (Mix_Music* music = music_.at(handle)) Mix_FreeMusic(music);
        music_.erase(handle);
    }

    bool audioTried_ = false;
    bool audioOpen_ = false;
    Mix_Chunk* wave_ = nullptr;
    bool repeating_ = false;
    std::map<int, Mix_Music*> music_;
    int nextHandle_ = 1;
    int playing_ = 0;
    std::unique_ptr<MciInterpreter> interpreter_;
};

SdlSoundDevice::SdlSoundDevice() : impl_(std::make_unique<Impl>()) {}
SdlSoundDevice::~SdlSoundDevice() = default;

void SdlSoundDevice::PlaySound(const std::string& file, int flags) {
    impl_->playWave(file, flags);
}

int SdlSoundDevice::SendCommand(const std::string& command, std::string& returnBuffer) {
    return impl_->sendCommand(command, returnBuffer);
}

bool SdlSoundDevice::ErrorText(int code, std::string& text) {
    return MciInterpreter::ErrorText(code, text);
}

void SdlSoundDevice::PlayAlert(AlertKind kind) {
    impl_->playAlert(kind);
}

void SdlSoundDevice::StopWave() {
    impl_->haltWave();
}

}  // namespace tarnwick
