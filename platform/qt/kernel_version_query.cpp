/*
 * Builds the system version from the kernel's release text, reading up to three dot-separated
 * numbers in turn. The shared position links the reads: once it reaches the end of the text, each
 * further part is 0. When uname fails, empty texts take the same path and give zeros.
 */
#include "kernel_version_query.h"

#include <sys/utsname.h>

#include <charconv>

namespace tarnwick {

namespace {

// Reads the number at position and steps over it and one dot after it.
std::uint32_t NextNumber(const std::string& text, std::size_t& position) {
    std::uint32_t value = 0;
    const char* begin = text.data() + position;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    // No digit at this place, or a number too large for 32 bits, ends the reading here.
    if (error != std::errc()) {
        position = text.size();
        return 0;
    }
    position = static_cast<std::size_t>(stop - text.data());
    // Anything but a dot ends the reading too: "6.1-rc2" gives 6, 1 and 0.
    if (position < text.size() && text[position] == '.')
        ++position;
    else
        position = text.size();
    return value;
}

}  // namespace

OsVersionInfo VersionFromKernelRelease(const std::string& release, const std::string& build) {
    OsVersionInfo info;
    info.dwPlatformId = platform_id::NtFamily;
    std::size_t position = 0;
    info.dwMajorVersion = NextNumber(release, position);
    info.dwMinorVersion = NextNumber(release, position);
    info.dwBuildNumber = NextNumber(release, position);
    info.szCSDVersion = build.substr(0, 127);
    return info;
}

OsVersionInfo KernelVersionQuery::GetVersionEx() const {
    utsname name{};
    if (uname(&name) != 0) return VersionFromKernelRelease("", "");
    return VersionFromKernelRelease(name.release, name.version);
}

}  // namespace tarnwick
