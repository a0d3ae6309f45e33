/*
 * Turns the text of an INI file into a map from decoded path to text. Load reads the whole file
 * and hands it to Parse, which goes through it line by line and remembers the current section;
 * each key passes through UnescapeKey and each value through UnescapeValue before it is stored.
 * Lines are split at their first "=" while still escaped, so an escaped one inside a key cannot
 * split it. Value then looks up the decoded path, and SetValue only throws.
 */
#include "ini_settings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "record_file.h"

namespace tarnwick::cli {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Keys and section names: "%XX" is a character up to U+00FF, "%UXXXX" any other, and a
// backslash stands for the "/" that separates groups.
std::string UnescapeKey(const std::string& key) {
    std::string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (c == '\\') {
            out += '/';
            continue;
        }
        if (c == '%') {
            const bool wide = i + 1 < key.size() && key[i + 1] == 'U';
            const std::size_t digits = wide ? 4 : 2;
            // For "%20" the digits begin right after the percent sign; for "%U20AC" they begin one
            // further, after the U.
            const std::size_t from = i + 1 + (wide ? 1 : 0);
            char32_t cp = 0;
            // Checked before any digit is read, so an escape cut off by the end of the key fails
            // here. A failed escape keeps its "%" as plain text, and the characters after it are
            // read as usual.
            bool ok = from + digits <= key.size();
            for (std::size_t d = 0; ok && d < digits; ++d) {
                const int h = HexValue(key[from + d]);
                ok = h >= 0;
                cp = cp * 16 + static_cast<char32_t>(h);
            }
            if (ok) {
                AppendUtf8(out, cp);
                // Stops on the last digit, as the loop's own step moves past it: "Font%20Name"
                // goes on at the N.
                i = from + digits - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// A value as the INI writer leaves a single text: parts in double quotes keep their blanks
// and commas, backslash escapes anywhere, blanks around unquoted parts dropped. An unquoted
// comma makes a list, which is no single text and reads as empty.
std::string UnescapeValue(const std::string& raw) {
    std::vector<std::string> items(1);
    bool quoted = false;
    std::string pendingBlanks;  // unquoted blanks, kept only when more text follows
    bool started = false;
    // Unquoted blanks wait in pendingBlanks until a further piece shows that they stood inside the
    // text: "a b " keeps the blank in the middle and drops the one at the end.
    auto add = [&](const std::string& piece) {
        if (started) items.back() += pendingBlanks;
        pendingBlanks.clear();
        items.back() += piece;
        started = true;
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
            // An opening quote adds an empty piece, so that blanks between an earlier part and
            // this one are kept even when nothing stands between the quotes.
            if (quoted) add("");
            continue;
        }
        if (c == '\\' && i + 1 < raw.size()) {
            const char e = raw[++i];
            std::string piece;
            switch (e) {
                case 'a':
                    piece = "\a";
                    break;
                case 'b':
                    piece = "\b";
                    break;
                case 'f':
                    piece = "\f";
                    break;
                case 'n':
                    piece = "\n";
                    break;
                case 'r':
                    piece = "\r";
                    break;
                case 't':
                    piece = "\t";
                    break;
                case 'v':
                    piece = "\v";
                    break;
                case 'x': {
                    char32_t cp = 0;
                    // Takes as many hex digits as follow, with no fixed length: "\x41g" gives A
                    // and then g.
                    while (i + 1 < raw.size() && HexValue(raw[i + 1]) >= 0)
                        cp = cp * 16 + static_cast<char32_t>(HexValue(raw[++i]));
                    AppendUtf8(piece, cp);
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        // The first digit is already read and the rest are gathered in base 8:
                        // "\101" goes 1, 8, 65 and gives A.
                        char32_t cp = static_cast<char32_t>(e - '0');
                        while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7')
                            cp = cp * 8 + static_cast<char32_t>(raw[++i] - '0');
                        AppendUtf8(piece, cp);
                    } else {
                        piece = std::string(1, e);  // \" \\ \; \, \= \' \?
                    }
            }
            add(piece);
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            if (started) pendingBlanks += c;
            continue;
        }
        if (!quoted && c == ',') {
            items.emplace_back();
            pendingBlanks.clear();
            started = false;
            continue;
        }
        add(std::string(1, c));
    }
    // A comma at the very end makes a list too, as it opens a second, empty item.
    if (items.size() != 1) return "";
    std::string text = items.front();
    // A text that begins with "@" is written with a second "@" in front, so that it is not
    // taken for a stored value of another type.
    if (text.rfind("@@", 0) == 0) text.erase(0, 1);
    return text;
}

}  // namespace

IniSettings IniSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return IniSettings{};
    std::ostringstream text;
    // An empty file puts text in a failed state, as no character is inserted; that does not
    // matter, because only str() is read from it.
    text << in.rdbuf();
    return Parse(text.str());
}

IniSettings IniSettings::Parse(const std::string& text) {
    IniSettings settings;
    std::string section;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
        if (trimmed.front() == '[') {
            const auto close = trimmed.find(']');
            if (close != std::string::npos) section = UnescapeKey(trimmed.substr(1, close - 1));
            continue;
        }
        const auto equals = trimmed.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = UnescapeKey(Trim(trimmed.substr(0, equals)));
        const std::string path =
            section.empty() || section == "General" ? key : section + "/" + key;
        // A key that appears twice keeps its last value.
        settings.values_[path] = UnescapeValue(trimmed.substr(equals + 1));
    }
    return settings;
}

std::optional<std::string> IniSettings::Value(const std::string& section,
                                              const std::string& key) const {
    // An absent key gives no value, while one whose value was a list gives an empty text.
    const auto found = values_.find(section + "/" + key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void IniSettings::SetValue(const std::string& section, const std::string& key, const std::string&) {
    throw std::logic_error("the companion never writes settings (" + section + "/" + key + ")");
}

}  // namespace tarnwick::cli
