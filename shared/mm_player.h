#pragma once
// The suite's small sound player: waves through the one-call sound service, one MIDI sequence
// at a time through text commands under the alias "mysound".

#include <string>

#include "dialogs.h"
#include "sound_device.h"

namespace tarnwick {

class MMPlayerCls {
  public:
    MMPlayerCls(SoundDevice& device, Dialogs& dialogs);

    void CloseMIDI(bool ReturnError = false);
    void LoadMIDI(const std::string& FileName, bool ReturnError = false);
    void LoadPlayMIDI(const std::string& FileName, bool ReturnError = false);
    void PlayMIDI(bool ReturnError = false);
    void PlayWave(const std::string& FileName, int valueflags = sound::Async);
    void ReturnMCIError(int ErrorNumber);
    void StopCloseMIDI(bool ReturnError = false);
    void StopMIDI(bool ReturnError = false);

    std::string ReturnBuffer;  // 128 spaces at creation
    std::string LastCommand;
    std::string LastResult;

  private:
    void send(const std::string& command, bool returnError);
    void storeReply(const std::string& written);

    SoundDevice& device_;
    Dialogs& dialogs_;
};

}  // namespace tarnwick
