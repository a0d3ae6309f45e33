/*
 * Copies a field byte by byte; DLE C3 BF comes out as DLE DLE DLE C3 BF.
 */
#include "preview_line.h"

#include <string_view>

namespace tarnwick {

std::string EscapePreviewField(const std::string& utf8) {
    const std::string_view separator = kPreviewSeparator;
    std::string escaped;
    escaped.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Only C3 gets the escape; its BF follows as an ordinary byte.
        if (utf8[i] == kPreviewEscape || std::string_view(utf8).substr(i).starts_with(separator))
            escaped += kPreviewEscape;
        escaped += utf8[i];
    }
    return escaped;
}

}  // namespace tarnwick
