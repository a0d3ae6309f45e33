/*
 * Rewrites text on its way between the editor's fields, its list and the message file. The
 * line-break functions differ only in the replacement they hand to WithLineBreaks, while
 * CleanUpAddressees relies on repeated calls of Collapse. No state is kept between calls.
 */
#include "editor_text.h"

#include "record_file.h"

namespace tarnwick::editor {

std::string SignedNumberText(int value) {
    return (value < 0 ? "" : " ") + std::to_string(value);
}

std::string CountText(std::int16_t current, std::int16_t count) {
    return SignedNumberText(current) + " of " + SignedNumberText(count) + " Total";
}

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == ',';
}

// Removes one character of the first occurrence of pair (at offset within the pair) until
// the pair no longer occurs.
void Collapse(std::string& text, const std::string& pair, std::size_t offset) {
    // Searching again from the start lets a run shrink by one character a pass: ",,," becomes ",,"
    // and then ",".
    for (auto at = text.find(pair); at != std::string::npos; at = text.find(pair)) {
        text.erase(at + offset, 1);
    }
}

}  // namespace

std::string CleanUpAddressees(std::string text) {
    while (!text.empty() && IsSeparator(text.front())) text.erase(0, 1);
    Collapse(text, ",,", 1);
    // Offset 0 drops the space and keeps the comma, so "jim ," becomes "jim,".
    Collapse(text, " ,", 0);
    Collapse(text, "  ", 1);
    for (std::size_t at = text.find(','); at != std::string::npos; at = text.find(',', at + 1)) {
        // A comma at the very end gets a space too; the loop below strips both.
        if (at + 1 == text.size() || text[at + 1] != ' ') text.insert(at + 1, " ");
    }
    while (!text.empty() && IsSeparator(text.back())) text.pop_back();
    return text;
}

namespace {

// Each line break of text, CR LF or a lone CR or LF, written as breakText.
std::string WithLineBreaks(const std::string& text, const std::string& breakText) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Steps over the LF of a CR LF, so that the pair gives one breakText and not two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += breakText;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string StoredBody(const std::string& fieldText) {
    // Text that already has CR LF comes out unchanged, so converting twice adds nothing.
    return WithLineBreaks(fieldText, "\r\n");
}

std::string FieldBody(const std::string& stored) {
    return WithLineBreaks(stored, "\n");
}

std::string ListLine(const std::string& body) {
    return WithLineBreaks(body, " ");
}

std::string NamesOnOneLine(const std::string& names) {
    return WithLineBreaks(names, ", ");
}

std::string AsStored(const std::string& utf8) {
    return Cp1252ToUtf8(Utf8ToCp1252(utf8));
}

}  // namespace tarnwick::editor
