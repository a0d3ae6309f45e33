#pragma once
// Texts the editor builds from its state, kept apart from the window so that they can be
// read and tested on their own.

#include <cstdint>
#include <string>

namespace tarnwick::editor {

// A number with a sign column: " 3" for 3, " 0" for 0, "-2" for -2.
std::string SignedNumberText(int value);

// The status bar's count: ' 3 of  12 Total'.
std::string CountText(std::int16_t current, std::int16_t count);

// The addressee field after the user leaves it: stray commas and spaces go, and names are
// separated by a comma and one space, so ' ,bob,,jim ,  sue,' becomes 'bob, jim, sue'.
std::string CleanUpAddressees(std::string text);

// The message text between its field and the file. A line break typed in the field is
// stored as CR LF, the form in which printed pages break a line; a stored CR LF (or a lone
// CR or LF from elsewhere) is one line break in the field.
std::string StoredBody(const std::string& fieldText);
std::string FieldBody(const std::string& stored);

// A message's line in the list: the whole text on one line, each line break a space.
std::string ListLine(const std::string& body);

// Names pasted into the one-line addressee field, one a line, as the field lists them: each
// line break a comma and a space ("bob\njim" becomes "bob, jim").
std::string NamesOnOneLine(const std::string& names);

// What the message file keeps of a text: a character that Windows-1252 has no form for
// comes back as "?".
std::string AsStored(const std::string& utf8);

}  // namespace tarnwick::editor
