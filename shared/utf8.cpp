/*
 * Converts between UTF-8 bytes and code points: Next takes the length and top bits from the lead
 * byte, folds in six bits per continuation byte, then range-checks the result; IsWellFormed walks
 * a text with it.
 */
#include "utf8.h"

namespace tarnwick::utf8 {

// i must be below text.size(), since the lead byte is read before any length check.
char32_t Next(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    // Has to precede the loop, which indexes up to i + length - 1 unchecked.
    if (i + length > text.size()) {
        ++i;
        return kInvalid;
    }
    for (std::size_t n = 1; n < length; ++n) {
        const unsigned char next = byte(i + n);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms show only in the finished number: E0 80 AF gives 0x2F, below least, 0x800.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += length;
    return cp;
}

// Expects a valid code point: a surrogate would become three bytes that Next rejects.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Empty text passes.
bool IsWellFormed(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (Next(text, i) == kInvalid) return false;
    }
    return true;
}

}  // namespace tarnwick::utf8
