#include "sdl_sound_device.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "mci_interpreter.h"
#include "sdl_library.h"
#include "sound_theme.h"
#include "suite_path.h"
#include "wave_data.h"

namespace tarnwick {

namespace {

// Set once the libraries are loaded, by the first call that wants a sound; every call into
// SDL comes after that.
const SdlLibrary* sdl = nullptr;

constexpr int kWaveChannel = 0;
constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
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

// Files larger than this that cannot be streamed are not read at all: a custom sound is
// played before a box, and a box must not wait for a file to load.
constexpr std::uintmax_t kLoadWholeLimit = 16 * 1024 * 1024;
constexpr std::size_t kReadPiece = 16 * 1024;
// A wave is read through for silence only up to this many bytes of samples (a few seconds at
// the richest forms): enough for any end sound, little enough not to delay one.
constexpr std::uint64_t kSilenceScanLimit = 2 * 1024 * 1024;

SDL_AudioFormat sdlFormat(WaveLayout::Sample sample) {
    switch (sample) {
        case WaveLayout::Sample::U8:
            return AUDIO_U8;
        case WaveLayout::Sample::S16:
            return AUDIO_S16LSB;
        case WaveLayout::Sample::S32:
            return AUDIO_S32LSB;
        case WaveLayout::Sample::F32:
            return AUDIO_F32LSB;
    }
    return AUDIO_S16LSB;
}

// A wave played straight from its file: the mixer's thread reads a piece whenever it needs
// more, converts it to the device's form and hands it on, so memory and start-up time stay
// the same whatever the size of the file.
class WaveStream {
  public:
    static std::unique_ptr<WaveStream> Open(const std::string& path, bool repeat) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return nullptr;
        const std::optional<WaveLayout> layout = ReadWaveLayout(file);
        int frequency = kRate, channels = 2;
        Uint16 format = AUDIO_S16SYS;
        sdl->Mix_QuerySpec(&frequency, &format, &channels);
        SDL_AudioStream* convert =
            layout ? sdl->SDL_NewAudioStream(sdlFormat(layout->sample),
                                             static_cast<Uint8>(layout->channels), layout->rate,
                                             format, static_cast<Uint8>(channels), frequency)
                   : nullptr;
        if (!convert) {
            std::fclose(file);
            return nullptr;
        }
        const bool silent = HoldsOnlySilence(file, *layout, kSilenceScanLimit);
        return std::unique_ptr<WaveStream>(new WaveStream(file, *layout, convert, repeat, silent));
    }

    ~WaveStream() {
        sdl->SDL_FreeAudioStream(convert_);
        std::fclose(file_);
    }
    WaveStream(const WaveStream&) = delete;
    WaveStream& operator=(const WaveStream&) = delete;

    // True once a wave that does not repeat has been heard to its end.
    bool Finished() const { return finished_; }
    // True when nothing in the wave can be heard.
    bool Silent() const { return silent_; }
    Uint32 LengthMs() const {
        const double bytesPerSecond = static_cast<double>(layout_.rate) * layout_.FrameBytes();
        return static_cast<Uint32>(1000.0 * static_cast<double>(layout_.dataLength) /
                                   bytesPerSecond);
    }

    // The mixer's effect hook: fills the channel's buffer, silence once the wave is over.
    static void Fill(int, void* buffer, int length, void* self) {
        static_cast<WaveStream*>(self)->fill(static_cast<Uint8*>(buffer), length);
    }
    static void Done(int, void*) {}

  private:
    WaveStream(std::FILE* file, const WaveLayout& layout, SDL_AudioStream* convert, bool repeat,
               bool silent)
        : file_(file), layout_(layout), convert_(convert), repeat_(repeat), silent_(silent) {}

    void fill(Uint8* out, int length) {
        int filled = 0;
        while (filled < length) {
            const int got = sdl->SDL_AudioStreamGet(convert_, out + filled, length - filled);
            if (got > 0) {
                filled += got;
            } else if (got < 0 || !feed()) {
                break;
            }
        }
        if (filled < length) {
            std::memset(out + filled, 0, static_cast<std::size_t>(length - filled));
            if (flushed_) finished_ = true;
        }
    }

    // Puts the next piece of the file into the converter; false when nothing more will come.
    bool feed() {
        if (flushed_) return false;
        if (position_ >= layout_.dataLength) {
            // An empty wave has nothing to repeat.
            if (repeat_ && layout_.dataLength > 0) {
                position_ = 0;
            } else {
                sdl->SDL_AudioStreamFlush(convert_);
                flushed_ = true;
                return true;
            }
        }
        Uint8 piece[kReadPiece];
        const std::uint64_t left = layout_.dataLength - position_;
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof piece));
        want -= want % static_cast<std::size_t>(layout_.FrameBytes());
        std::size_t got = 0;
        if (want > 0 &&
            fseeko(file_, static_cast<off_t>(layout_.dataOffset + position_), SEEK_SET) == 0) {
            got = std::fread(piece, 1, want, file_);
        }
        got -= got % static_cast<std::size_t>(layout_.FrameBytes());
        if (got == 0) {
            // The file ended early or cannot be read any more: the wave is over here.
            position_ = layout_.dataLength;
            repeat_ = false;
            return true;
        }
        position_ += got;
        return sdl->SDL_AudioStreamPut(convert_, piece, static_cast<int>(got)) == 0;
    }

    std::FILE* file_;
    WaveLayout layout_;
    SDL_AudioStream* convert_;
    bool repeat_;
    bool silent_;
    std::uint64_t position_ = 0;
    bool flushed_ = false;
    std::atomic<bool> finished_{false};
};

// SDL connects to the desktop bus whenever one of its parts starts, and when the environment
// names no bus, the bus library tries to start one (dbus-launch, searched along the whole
// PATH), which nothing in playing a sound needs and which cost a check a good part of its
// run. While SDL starts, the bus is named as one that is not there; the environment is then
// put back as it was, for whatever else in the program looks for a bus.
class NoBusLaunch {
  public:
    NoBusLaunch() : unnamed_(!hasBus()) {
        if (unnamed_) setenv(kVariable, "disabled:", 1);
    }
    ~NoBusLaunch() {
        if (unnamed_) unsetenv(kVariable);
    }
    NoBusLaunch(const NoBusLaunch&) = delete;
    NoBusLaunch& operator=(const NoBusLaunch&) = delete;

  private:
    static constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";
    static bool hasBus() {
        const char* address = std::getenv(kVariable);
        return address && *address;
    }
    bool unnamed_;
};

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
        // as the desktop would; a repeat has no end and stops here, and a wave of silence
        // (the shipped end sound) has nothing to be heard: the program need not wait for it.
        if (!repeating_ && !waveSilent() && wavePlaying()) waitForWave();
        sdl->Mix_HaltChannel(-1);
        freeWave();
        if (silence_) sdl->Mix_FreeChunk(silence_);
        sdl->Mix_CloseAudio();
        sdl->Mix_Quit();
        sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playWave(const std::string& file, int flags) {
        // Before any sound has played there is nothing for a wave to stop, and a wave of
        // silence played once in the background changes nothing that can be heard: the
        // checker's end sound then costs no start of the sound device at all.
        if (!audioTried_ && (flags & sound::Async) && !(flags & sound::Loop) && silentWave(file)) {
            return;
        }
        if (!ensureAudio()) return;
        stopWave();
        // A repeat can only be ended by a later call, so it never waits.
        const bool background = flags & (sound::Async | sound::Loop);
        const bool loop = flags & sound::Loop;
        Mix_Chunk* chunk = nullptr;
        if (const auto path = ResolveSuitePath(file); path && isFile(*path)) {
            std::unique_ptr<WaveStream> stream = WaveStream::Open(*path, loop);
            if (stream && startStream(std::move(stream), loop)) {
                if (!background) waitForWave();
                return;
            }
            // Other forms the mixer knows (compressed waves, Ogg) are read whole, so only
            // while they are small.
            std::error_code ec;
            if (std::filesystem::file_size(*path, ec) <= kLoadWholeLimit && !ec) {
                chunk = sdl->LoadWave(path->c_str());
            }
        }
        const bool repeat = chunk && loop;
        if (!chunk) chunk = loadDefaultSound();
        if (!chunk) return;
        start(chunk, repeat ? -1 : 0);
        if (!background) waitForWave();
    }

    void playAlert(AlertKind kind) {
        if (!ensureAudio()) return;
        // Like a desktop alert, it gives way to any sound already playing.
        if (wavePlaying() || sdl->Mix_PlayingMusic()) return;
        if (!desktop().eventSounds) return;
        Mix_Chunk* chunk = nullptr;
        for (const std::string& name : alertNames(kind)) {
            const std::optional<std::string> path = themeSound(name);
            if (path && (chunk = sdl->LoadWave(path->c_str()))) break;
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
        sdl = LoadSdlLibrary();
        if (!sdl) return false;
        // The programs keep their own signal handling; SDL must not take Ctrl+C from them.
        sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        audioOpen_ = openAudio();
        if (!audioOpen_) {
            // No sound card, no sound server: carry on silently rather than fail.
            sdl->SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            audioOpen_ = openAudio();
        }
        if (!audioOpen_) return false;
        sdl->Mix_AllocateChannels(1);
        sdl->Mix_Init(MIX_INIT_OGG);
        return true;
    }

    // The synthesizer and its soundfont only for a program that plays a tune: the checker and
    // the editor never do.
    void ensureSequencer() {
        if (sequencerReady_) return;
        sequencerReady_ = true;
        sdl->Mix_Init(MIX_INIT_MID);
        if (isFile(kSoundFont)) sdl->Mix_SetSoundFonts(kSoundFont);
    }

    static bool openAudio() {
        const NoBusLaunch noBus;
        if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (sdl->Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) == 0) return true;
        sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    void start(Mix_Chunk* chunk, int loops) {
        wave_ = chunk;
        repeating_ = loops != 0;
        sdl->PlayChannel(kWaveChannel, chunk, loops);
    }

    // The stream rides on a silent chunk that repeats for as long as the channel plays; its
    // effect hook puts the wave's own samples in place of the silence.
    // False, with nothing playing, when the mixer would not take it.
    bool startStream(std::unique_ptr<WaveStream> stream, bool repeat) {
        static Uint8 quiet[4096] = {};
        if (!silence_) silence_ = sdl->Mix_QuickLoad_RAW(quiet, sizeof quiet);
        if (!silence_) return false;
        stream_ = std::move(stream);
        repeating_ = repeat;
        if (sdl->Mix_RegisterEffect(kWaveChannel, WaveStream::Fill, WaveStream::Done,
                                    stream_.get()) &&
            sdl->PlayChannel(kWaveChannel, silence_, -1) == kWaveChannel) {
            return true;
        }
        stopWave();
        return false;
    }

    static bool silentWave(const std::string& file) {
        const std::optional<std::string> path = ResolveSuitePath(file);
        if (!path || !isFile(*path)) return false;
        std::FILE* wave = std::fopen(path->c_str(), "rb");
        if (!wave) return false;
        const std::optional<WaveLayout> layout = ReadWaveLayout(wave);
        const bool silent = layout && HoldsOnlySilence(wave, *layout, kSilenceScanLimit);
        std::fclose(wave);
        return silent;
    }

    bool waveSilent() const {
        if (stream_) return stream_->Silent();
        if (!wave_) return false;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        return sdl->Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS &&
               HoldsOnlySilence(reinterpret_cast<const std::int16_t*>(wave_->abuf),
                                wave_->alen / sizeof(std::int16_t));
    }

    bool wavePlaying() const {
        return sdl->Mix_Playing(kWaveChannel) && !(stream_ && stream_->Finished());
    }

    void stopWave() {
        sdl->Mix_HaltChannel(kWaveChannel);
        freeWave();
    }

    // The channel has stopped, and with it the stream's hook: the stream may go.
    void freeWave() {
        sdl->Mix_UnregisterAllEffects(kWaveChannel);
        stream_.reset();
        if (wave_) sdl->Mix_FreeChunk(wave_);
        wave_ = nullptr;
    }

    Uint32 waveLengthMs() const {
        if (stream_) return stream_->LengthMs();
        if (!wave_) return 0;
        int frequency = kRate, channels = 2;
        Uint16 format = AUDIO_S16SYS;
        sdl->Mix_QuerySpec(&frequency, &format, &channels);
        const int bytesPerSecond = frequency * channels * SDL_AUDIO_BITSIZE(format) / 8;
        return static_cast<Uint32>(1000.0 * wave_->alen / std::max(1, bytesPerSecond));
    }

    void waitForWave() {
        const Uint32 deadline =
            sdl->SDL_GetTicks() + std::min<Uint32>(waveLengthMs() + 1000, kLongestWaitMs);
        while (wavePlaying() && sdl->SDL_GetTicks() < deadline) sdl->SDL_Delay(5);
    }

    // The desktop's default sound, which is an event sound: none when the desktop has them off.
    Mix_Chunk* loadDefaultSound() {
        if (!desktop().eventSounds) return nullptr;
        if (const std::optional<std::string> bell = themeSound("bell")) {
            if (Mix_Chunk* chunk = sdl->LoadWave(bell->c_str())) return chunk;
        }
        return loadOwnTone();
    }

    // Asked once, when the first event sound is wanted: asking costs more than a program's
    // whole start should.
    const DesktopSoundChoice& desktop() {
        if (!desktop_) desktop_ = ReadDesktopSoundChoice();
        return *desktop_;
    }

    std::optional<std::string> themeSound(const std::string& name) {
        return FindThemeSound(name, {SoundBaseFolders(), desktop().theme});
    }

    static Mix_Chunk* loadOwnTone() {
        static const std::vector<std::uint8_t> tone = fallbackTone();
        return sdl->Mix_LoadWAV_RW(
            sdl->SDL_RWFromConstMem(tone.data(), static_cast<int>(tone.size())), 1);
    }

    // Sequences, for the command interpreter. Without any audio at all a readable file still
    // opens and plays silently, so the programs go on as if the tune were heard.
    std::optional<int> Load(const std::string& file) override {
        Mix_Music* music = nullptr;
        if (audioOpen_) {
            ensureSequencer();
            music = sdl->Mix_LoadMUS(file.c_str());
            if (!music) return std::nullopt;
            if (sdl->Mix_GetMusicType(music) != MUS_MID) {
                sdl->Mix_FreeMusic(music);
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
        if (sdl->Mix_PlayMusic(music, 0) != 0) return false;
        playing_ = handle;
        return true;
    }

    void Stop(int handle) override {
        if (playing_ != handle) return;
        sdl->Mix_HaltMusic();
        playing_ = 0;
    }

    void Release(int handle) override {
        Stop(handle);
        if (Mix_Music* music = music_.at(handle)) sdl->Mix_FreeMusic(music);
        music_.erase(handle);
    }

    std::optional<DesktopSoundChoice> desktop_;
    bool audioTried_ = false;
    bool sequencerReady_ = false;
    bool audioOpen_ = false;
    Mix_Chunk* wave_ = nullptr;
    Mix_Chunk* silence_ = nullptr;
    std::unique_ptr<WaveStream> stream_;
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
