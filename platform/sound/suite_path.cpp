/*
 * Turns a path with backslashes and loose letter case into one that exists on disk.
 * ResolveSuitePath tries the path with its slashes turned first, and only then walks it name by
 * name, listing a folder just where the exact name is missing.
 */
#include "suite_path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace tarnwick {

namespace fs = std::filesystem;

namespace {
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}
}  // namespace

std::optional<std::string> ResolveSuitePath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (pathExists(slashed)) return slashed;

    // Walk the path one name at a time, taking the exact name where it exists and otherwise
    // the first entry whose name differs only in case.
    const fs::path wanted(slashed);
    // A relative path starts from nothing, so its result stays relative.
    fs::path found = wanted.is_absolute() ? wanted.root_path() : fs::path();
    for (const fs::path& part : wanted.relative_path()) {
        const std::string name = part.string();
        // Dots and the empty part after a trailing slash are kept as they stand, with no search.
        if (name.empty() || name == "." || name == ".." || pathExists(found / part)) {
            found /= part;
            continue;
        }
        std::error_code ec;
        fs::directory_iterator entries(found.empty() ? fs::path(".") : found, ec);
        if (ec) return std::nullopt;
        bool matched = false;
        for (const auto& entry : entries) {
            if (sameIgnoringCase(entry.path().filename().string(), name)) {
                // The spelling on disk is added, not the one asked for.
                found /= entry.path().filename();
                matched = true;
                break;
            }
        }
        if (!matched) return std::nullopt;
    }
    if (!pathExists(found)) return std::nullopt;
    return found.string();
}

}  // namespace tarnwick
