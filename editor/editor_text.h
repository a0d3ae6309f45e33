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

}  // namespace tarnwick::editor
