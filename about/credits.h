/*
 * Fixed texts as compile-time pointers to string literals, inline so that many sources can include
 * them without clashing definitions.
 */
#pragma once
// The lines both about boxes show, so the plain window and the cartoon's sign agree.

#include "tarnwick/version.h"

namespace tarnwick::credits {

// The macro must expand to a string literal, since only adjacent literals are joined.
inline constexpr const char* kTitle = TARNWICK_DISPLAY_NAME " ";
inline constexpr const char* kTagline = "Never miss a thing";
inline constexpr const char* kDevelopers = "Developed by the Tarnwick team";
inline constexpr const char* kCreated = "Created in 2026";
inline constexpr const char* kRelease = "Release " TARNWICK_VERSION " for the Linux desktop";
inline constexpr const char* kAnimation = "Cartoon drawn in code by the Tarnwick team";
inline constexpr const char* kContact =
    "Questions, ideas and reports of faults are welcome: write to the Tarnwick team on the "
    "project's page.";
inline constexpr const char* kShortContact = "Questions? Write to the Tarnwick team.";
// Takes two bytes in UTF-8, so decode it as UTF-8, not Latin-1.
inline constexpr const char* kRights = "\u00A9 2026 the Tarnwick team. All rights reserved.";

}  // namespace tarnwick::credits
