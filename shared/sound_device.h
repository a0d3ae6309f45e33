#pragma once
// The desktop's sound services, in the shape the player was written for: a one-call wave
// player with flags, a text-command media interface with numeric results, and the alert a
// message box sounds for its icon.

#include <string>

namespace tarnwick {

namespace sound {
inline constexpr int Sync = 0;   // wait until the sound is done
inline constexpr int Async = 1;  // play in the background, return at once
inline constexpr int Loop = 8;   // repeat until the next sound starts
}  // namespace sound

// Default is the alert of a box without an icon: the desktop's plain beep.
enum class AlertKind { Error, Question, Warning, Information, Default };

class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    // Plays a wave file; starting any sound stops the one playing. A file that cannot be
    // played gives the system's default sound. Never reports anything.
    virtual void PlaySound(const std::string& file, int flags) = 0;
    // Sends one media command ("open x type sequencer alias a", "play a from 1", ...). Writes
    // any answer into returnBuffer and returns 0 on success, an error code otherwise.
    virtual int SendCommand(const std::string& command, std::string& returnBuffer) = 0;
    // The text of an error code; false when the code has none.
    virtual bool ErrorText(int code, std::string& text) = 0;
    // The alert of a message box with this icon; gives way to a sound already playing.
    virtual void PlayAlert(AlertKind kind) = 0;
};

}  // namespace tarnwick
