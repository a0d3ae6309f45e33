#pragma once
// The system's version as the tray program asks for it: on Linux the NT family, with the
// running kernel's major and minor version and its patch level as the build number.

#include "version_query.h"

namespace tarnwick {

class KernelVersionQuery : public VersionQuery {
  public:
    OsVersionInfo GetVersionEx() const override;
};

// The version from a kernel release text such as "6.1.0-18-amd64"; missing parts are 0.
OsVersionInfo VersionFromKernelRelease(const std::string& release, const std::string& build);

}  // namespace tarnwick
