/*
 * Turns one command text into a result code and calls on the playing backend. Send splits off the
 * verb and passes the rest to open or onAlias, which check the words in a fixed order and return
 * the code of the first rule broken. The map open_ ties them together: open adds an alias once its
 * file has loaded, onAlias looks it up, and close or the destructor releases its handle.
 */
#include "mci_interpreter.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "suite_path.h"

namespace tarnwick {

namespace {

// tolower is undefined for a negative value, so each char goes through unsigned char first.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(const std::string& s) {
    const char* space = " \t\r\n";
    auto first = s.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool isNumber(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Opening alone proves little, so one byte is peeked: an empty file counts as unreadable, and open
// answers FileNotFound.
bool readable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in.good() && in.peek() != std::ifstream::traits_type::eof();
}

}  // namespace

MciInterpreter::MciInterpreter(SequencerBackend& backend) : backend_(backend) {}

MciInterpreter::~MciInterpreter() {
    // The backend is held by reference and called here, so it must outlive the interpreter.
    for (const auto& [alias, handle] : open_) backend_.Release(handle);
}

int MciInterpreter::Send(const std::string& command, std::string& returnBuffer) {
    returnBuffer.clear();
    const std::string text = trim(command);
    const auto verbEnd = text.find_first_of(" \t");
    const std::string verb = lower(text.substr(0, verbEnd));
    // For a verb alone verbEnd is npos, and substr(npos) would throw.
    const std::string arguments = verbEnd == std::string::npos ? "" : trim(text.substr(verbEnd));
    if (verb == "open") return open(arguments);
    if (verb == "play" || verb == "stop" || verb == "close") return onAlias(verb, arguments);
    return mci::UnknownCommand;
}

int MciInterpreter::open(const std::string& arguments) {
    // The file name is everything before the last " type ", so a name may hold spaces.
    const std::string padded = " " + arguments + " ";
    // The added blanks let "type" match as the first or last word too. For "my tune.mid type
    // sequencer alias Song" typeAt is 12: what stands before it trims to the file name, and
    // skipping the 6 characters of " type " leaves "sequencer alias Song".
    const auto typeAt = lower(padded).rfind(" type ");
    if (typeAt == std::string::npos) return mci::MissingParameter;
    std::string file = trim(padded.substr(0, typeAt));
    // A lone quote mark is both front and back, hence the least length of two.
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') {
        file = file.substr(1, file.size() - 2);
    }
    const auto rest = words(padded.substr(typeAt + 6));
    if (file.empty() || rest.empty()) return mci::MissingParameter;
    if (lower(rest[0]) != "sequencer") return mci::UnsupportedType;
    if (rest.size() < 3 || lower(rest[1]) != "alias") return mci::MissingParameter;
    if (rest.size() > 3) return mci::UnexpectedWord;
    const std::string alias = lower(rest[2]);
    // Checked before loading: overwriting the entry would lose a handle that still has to be
    // released.
    if (open_.count(alias)) return mci::AliasInUse;

    const auto path = ResolveSuitePath(file);
    if (!path || !readable(*path)) return mci::FileNotFound;
    const auto handle = backend_.Load(*path);
    if (!handle) return mci::NotASequence;
    open_[alias] = *handle;
    return mci::Success;
}

int MciInterpreter::onAlias(const std::string& verb, const std::string& arguments) {
    const auto w = words(arguments);
    if (w.empty()) return mci::MissingParameter;
    // Only play may say more, "from <position>"; a sequence always starts from its beginning.
    const bool from = verb == "play" && w.size() == 3 && lower(w[1]) == "from" && isNumber(w[2]);
    // "play song from 0" passes; "play song from -1" and "stop song now" end here.
    if (w.size() > 1 && !from) return mci::UnexpectedWord;
    const auto it = open_.find(lower(w[0]));
    if (it == open_.end()) return mci::NotOpen;
    if (verb == "play") return backend_.Play(it->second) ? mci::Success : mci::CannotPlay;
    if (verb == "stop") {
        backend_.Stop(it->second);
    } else {
        // Release reads the handle through the iterator, which erase makes invalid, so it comes
        // first.
        backend_.Release(it->second);
        open_.erase(it);
    }
    return mci::Success;
}

// For an unknown code, text keeps what it held.
bool MciInterpreter::ErrorText(int code, std::string& text) {
    static const std::map<int, std::string> texts = {
        {mci::Success, "The command was carried out."},
        {mci::UnknownCommand, "The sound service does not understand this command."},
        {mci::MissingParameter,
         "The command is incomplete: open needs a file, the type sequencer and an alias; "
         "the others need the alias."},
        {mci::UnexpectedWord, "The command holds a word the sound service does not expect."},
        {mci::UnsupportedType, "Only MIDI sequences (type sequencer) can be opened."},
        {mci::FileNotFound, "The file cannot be found or cannot be read."},
        {mci::NotASequence, "The file is not a MIDI sequence that can be played."},
        {mci::AliasInUse,
         "A sequence is already open under this alias. Close it before opening another."},
        {mci::NotOpen, "No sequence is open under this alias."},
        {mci::CannotPlay, "The sequence cannot be played on this computer's sound device."},
    };
    const auto it = texts.find(code);
    if (it == texts.end()) return false;
    text = it->second;
    return true;
}

}  // namespace tarnwick
