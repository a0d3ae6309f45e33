#pragma once
// The one UTF-8 reader and writer of the suite. Well-formed means what the standard says:
// no overlong forms, no surrogates, nothing past U+10FFFF, no sequence cut short. Every
// program judges a text by the same rule, so a text one of them accepts another never
// takes for a different encoding.

#include <string>
#include <string_view>

namespace tarnwick::utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the sequence at text[i] and moves i past it. An ill-formed sequence gives
// kInvalid and moves i past its first byte only, so a caller can resynchronise.
char32_t Next(std::string_view text, std::size_t& i);

// Appends the encoded form of one code point.
void Append(std::string& out, char32_t cp);

// True when every byte belongs to a well-formed sequence.
bool IsWellFormed(std::string_view text);

}  // namespace tarnwick::utf8
