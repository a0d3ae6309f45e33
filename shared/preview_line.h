#pragma once
// The one line the editor hands the checker to show a message once: three fields with
// character 255 between them. The message's own texts may hold that character ("L'Haÿ-les-
// Roses"), so inside a field it travels behind an escape that only these two programs use;
// a line without the escape reads as it always did.

#include <string>

namespace tarnwick {

// Character 255 in the UTF-8 the suite's programs pass their arguments in.
inline constexpr const char* kPreviewSeparator = "\xC3\xBF";
// DLE, the control character made for this: it stands before a character 255 or a DLE
// that belongs to the text.
inline constexpr char kPreviewEscape = '\x10';

// A field's text with every character 255 and every DLE escaped.
std::string EscapePreviewField(const std::string& utf8);

}  // namespace tarnwick
