#pragma once
// The desktop's sound services on SDL2_mixer: waves on one channel, MIDI sequences through
// FluidSynth and the General MIDI soundfont, alerts from the freedesktop sound theme.
//
// Wave flags: 1 plays in the background; 8 repeats until the next sound starts, and since
// only a later call can end a repeat, it always plays in the background (8 behaves as 9);
// 0 waits until the sound is done, for at most its length and a second, never more than
// kLongestWaitMs. Starting any wave stops the wave playing; the MIDI tune plays on beside it.
// A file that cannot be read plays the default sound once, whatever the flags ask.
//
// Audio opens on first use. Without a sound device the programs run on silently: when the
// chosen driver cannot open, the device falls back to SDL's "dummy" driver.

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

    static constexpr int kLongestWaitMs = 10000;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarnwick
