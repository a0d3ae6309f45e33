#pragma once
// A small media-command interpreter in the shape the sound player speaks: a command text in,
// a result code out, and a plain-English text for every code it can return. It keeps the
// devices opened under their aliases and leaves the playing itself to a backend, so the
// rules can be checked without a sound card.

#include <map>
#include <optional>
#include <string>

namespace tarnwick {

// Plays MIDI sequences for the interpreter.
class SequencerBackend {
  public:
    virtual ~SequencerBackend() = default;
    // Loads the sequence in an existing, readable file; nothing when it is not one.
    virtual std::optional<int> Load(const std::string& file) = 0;
    // Plays the loaded sequence from its start; false when it cannot be played.
    virtual bool Play(int handle) = 0;
    virtual void Stop(int handle) = 0;
    virtual void Release(int handle) = 0;
};

// Result codes. Success is 0; the others are our own and each has a text.
namespace mci {
inline constexpr int Success = 0;
inline constexpr int UnknownCommand = 301;
inline constexpr int MissingParameter = 302;
inline constexpr int UnexpectedWord = 303;
inline constexpr int UnsupportedType = 304;
inline constexpr int FileNotFound = 305;
inline constexpr int NotASequence = 306;
inline constexpr int AliasInUse = 307;
inline constexpr int NotOpen = 308;
inline constexpr int CannotPlay = 309;
}  // namespace mci

class MciInterpreter {
  public:
    explicit MciInterpreter(SequencerBackend& backend);
    ~MciInterpreter();  // releases every device still open
    MciInterpreter(const MciInterpreter&) = delete;
    MciInterpreter& operator=(const MciInterpreter&) = delete;

    // Understands "open <file> type sequencer alias <name>", "play <name> [from <n>]",
    // "stop <name>" and "close <name>"; keywords and aliases ignore letter case. None of
    // these commands answers anything, so returnBuffer is left empty.
    int Send(const std::string& command, std::string& returnBuffer);

    // The text of a code; false for a code this interpreter never returns.
    static bool ErrorText(int code, std::string& text);

  private:
    int open(const std::string& arguments);
    // play, stop and close: the commands that name an open alias.
    int onAlias(const std::string& verb, const std::string& arguments);

    SequencerBackend& backend_;
    std::map<std::string, int> open_;  // alias in lower case -> backend handle
};

}  // namespace tarnwick
