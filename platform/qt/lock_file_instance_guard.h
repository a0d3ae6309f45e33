#pragma once
// The second-copy guard: a lock file per program and user, held for the guard's lifetime.
// A lock left behind by a copy that crashed is taken over, because the lock file names a
// process that no longer runs.

#include <map>
#include <memory>
#include <string>

#include "launcher.h"

class QLockFile;

namespace tarnwick {

class LockFileInstanceGuard : public InstanceGuard {
  public:
    LockFileInstanceGuard();
    ~LockFileInstanceGuard() override;

    // False only when another running process holds the lock. When no lock file can be
    // made at all, the program may run: a broken runtime folder must not keep the user out
    // of the suite.
    bool TryAcquire(const std::string& programName) override;

    // "tarnwick-<programName>.lock" in the user's runtime folder (the temporary folder,
    // with the user's id in the name, when there is none).
    static std::string LockFilePath(const std::string& programName);

  private:
    std::map<std::string, std::unique_ptr<QLockFile>> held_;
};

}  // namespace tarnwick
