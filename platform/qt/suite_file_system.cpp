/*
 * Finds what a suite path names on disk by walking it from the root or the current folder, one
 * component at a time. Resolve does the walk and turns to FindIgnoringCase for a component that is
 * not there as spelt; IsFile then asks about the path Resolve gives back. Nothing is kept between
 * calls.
 */
#include "suite_file_system.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tarnwick {
namespace fs = std::filesystem;
namespace {

// The entry of folder whose name equals name without regard to case. Should several
// qualify, the smallest name wins, so the answer does not depend on the folder's order.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, const std::string& name) {
    // Both names are decoded before they are compared, so that case is ignored for letters outside
    // ASCII too.
    const QString wanted = QFile::decodeName(QByteArray::fromStdString(name));
    std::optional<std::string> found;
    std::error_code error;
    // A folder that cannot be read, or a plain file in its place, sets error and ends the loop
    // without an exception.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        const QString decoded = QFile::decodeName(QByteArray::fromStdString(candidate));
        if (decoded.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        // With "README" and "Readme" on disk, "readme" gives "README", since capitals sort first.
        if (!found || candidate < *found) found = candidate;
    }
    return found;
}

}  // namespace

std::optional<std::string> SuiteFileSystem::Resolve(const std::string& path) const {
    if (path.empty()) return std::nullopt;
    std::string unixPath = path;
    std::replace(unixPath.begin(), unixPath.end(), '\\', '/');

    std::error_code error;
    fs::path resolved = unixPath.front() == '/' ? fs::path("/") : fs::current_path(error);
    if (error) return std::nullopt;

    size_t start = 0;
    // "Data\a.txt" has 10 characters: start goes 0, 5, 11 and the loop ends. A trailing separator
    // only yields an empty component, which is skipped.
    while (start <= unixPath.size()) {
        size_t end = unixPath.find('/', start);
        if (end == std::string::npos) end = unixPath.size();
        const std::string component = unixPath.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") continue;

        if (fs::exists(resolved / component, error)) {
            resolved /= component;
            continue;
        }
        const std::optional<std::string> spelt = FindIgnoringCase(resolved, component);
        if (!spelt) return std::nullopt;
        resolved /= *spelt;
    }
    return resolved.string();
}

bool SuiteFileSystem::IsFile(const std::string& path) const {
    const std::optional<std::string> resolved = Resolve(path);
    std::error_code error;
    return resolved && fs::is_regular_file(*resolved, error);
}

std::string SuiteFileSystem::CurrentDirectory() const {
    std::error_code error;
    return fs::current_path(error).string();
}

}  // namespace tarnwick
