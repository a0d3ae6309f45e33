#pragma once
// The desktop's sound services on SDL2_mixer: waves on one channel, MIDI sequences through
// FluidSynth and the General MIDI soundfont, alerts from the freedesktop sound theme.
//
// Wave flags: 1 plays in the background; 9 also repeats until the next wave starts; 8, the
// repeat alone, behaves as 9: only a later call can end a repeat, so a repeat that held the
// caller would never return (the about box passes 8 for seven waves before its window shows:
// each replaces the one before and the window opens at once). 0 waits until the wave is done,
// for at most its length and a second and never longer than kLongestWaitMs. Starting any
// wave stops the wave playing; a MIDI tune plays on beside it. A file that cannot be found or
// read plays the default sound (the theme's bell, else a chime of our own) once, whatever
// the flags ask, so a missing file never rings on and on.
//
// An alert (a message box's sound) gives way: it does not start while a wave or a tune is
// playing, which is how the silent "No Beep" loop keeps message boxes quiet.
//
// Audio opens on first use. Without a sound device the programs run on silently: when the
// chosen driver cannot open, the device falls back to SDL's "dummy" driver, and should even
// that fail, every call still returns at once and media commands still keep their rules.

#include <memory>
#include <string>

#include "sound_device.h"

namespace tarnwick {

class SdlSoundDevice : public SoundDevice {
  public:
    SdlSoundDevice();
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    void PlaySound(const std::string& file, int flags) override;
    int SendCommand(const std::string& command, std::string& returnBuffer) override;
    bool ErrorText(int code, std::string& text) override;
    void PlayAlert(AlertKind kind) override;

    // Stops the wave playing, repeat or not. A program told to end at once calls it first, so
    // that its end does not wait for a wave to finish.
    void StopWave();

    static constexpr int kLongestWaitMs = 10000;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarnwick
