#pragma once
// The operating system's version in the form the tray program tests it: a platform family
// and a major and minor version.

#include <cstdint>
#include <string>

namespace tarnwick {

namespace platform_id {
inline constexpr std::uint32_t Windows95Family = 1;
inline constexpr std::uint32_t NtFamily = 2;
}  // namespace platform_id

struct OsVersionInfo {
    std::uint32_t dwOSVersionInfoSize = 148;
    std::uint32_t dwMajorVersion = 0;
    std::uint32_t dwMinorVersion = 0;
    std::uint32_t dwBuildNumber = 0;
    std::uint32_t dwPlatformId = 0;
    std::string szCSDVersion;  // at most 127 characters
};

class VersionQuery {
  public:
    virtual ~VersionQuery() = default;
    virtual OsVersionInfo GetVersionEx() const = 0;
};

}  // namespace tarnwick
