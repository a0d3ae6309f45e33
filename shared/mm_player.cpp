#include "mm_player.h"

#include <algorithm>

namespace tarnwick {

namespace {
// Every media call and the error-text call write into the same fixed buffer; the last of its
// characters is kept for the terminating zero.
constexpr std::size_t kReturnBufferLength = 128;
const std::string kAlias = "mysound";
const std::string kErrorTitle = "MCI Error Returned";
}  // namespace

MMPlayerCls::MMPlayerCls(SoundDevice& device, Dialogs& dialogs)
    : ReturnBuffer(kReturnBufferLength, ' '), device_(device), dialogs_(dialogs) {}

void MMPlayerCls::CloseMIDI(bool ReturnError) {
    send("close " + kAlias, ReturnError);
}

void MMPlayerCls::LoadMIDI(const std::string& FileName, bool ReturnError) {
    send("open " + FileName + " type sequencer alias " + kAlias, ReturnError);
}

void MMPlayerCls::LoadPlayMIDI(const std::string& FileName, bool ReturnError) {
    // The play goes out even when the open failed: an alias left open by an earlier load
    // still plays, and a failure is reported once per command.
    LoadMIDI(FileName, ReturnError);
    PlayMIDI(ReturnError);
}

void MMPlayerCls::PlayMIDI(bool ReturnError) {
    send("play " + kAlias + " from 1", ReturnError);
}

void MMPlayerCls::PlayWave(const std::string& FileName, int valueflags) {
    device_.PlaySound(FileName, valueflags);
}

void MMPlayerCls::ReturnMCIError(int ErrorNumber) {
    std::string text;
    if (!device_.ErrorText(ErrorNumber, text)) return;
    storeReply(text);
    std::string shown = ReturnBuffer.substr(0, ReturnBuffer.find('\0'));
    int answer = dialogs_.MessageBox(shown, box::Exclamation | box::Ok, kErrorTitle);
    LastResult = std::to_string(answer);
}

void MMPlayerCls::StopCloseMIDI(bool ReturnError) {
    // Close even when the stop failed, so a sequence that never played is still released.
    StopMIDI(ReturnError);
    CloseMIDI(ReturnError);
}

void MMPlayerCls::StopMIDI(bool ReturnError) {
    send("stop " + kAlias, ReturnError);
}

void MMPlayerCls::send(const std::string& command, bool returnError) {
    LastCommand = command;
    std::string written;
    int result = device_.SendCommand(LastCommand, written);
    storeReply(written);
    LastResult = std::to_string(result);
    if (returnError && result != 0) ReturnMCIError(result);
}

void MMPlayerCls::storeReply(const std::string& written) {
    // The buffer keeps its length, as a fixed buffer would: the answer overwrites its start
    // and ends with a zero; what lay behind stays.
    std::size_t n = std::min(written.size(), kReturnBufferLength - 1);
    ReturnBuffer.replace(0, n, written, 0, n);
    ReturnBuffer[n] = '\0';
}

}  // namespace tarnwick
