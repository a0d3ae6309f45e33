/*
 * Works out the suite's folder and its settings file from environment variables, a stored path and
 * the program's own place. Variables are read through the Environment passed in, so a caller can
 * replace the process's own. SuiteHome takes the first candidate that passes its test and falls
 * back on InstalledHome, whose answer is not checked against the disk.
 */
#include "suite_home.h"

#include <cstdlib>
#include <filesystem>

#include "file_access.h"
#include "program_files.h"
#include "record_file.h"

namespace tarnwick::cli {
namespace {

// An XDG base folder must be an absolute path; anything else is ignored, as the desktop
// libraries do.
std::optional<std::string> BaseFolder(const Environment& env, const std::string& name) {
    std::optional<std::string> value = env(name);
    if (!value || value->empty() || value->front() != '/') return std::nullopt;
    return value;
}

std::string UserHome(const Environment& env) {
    return env("HOME").value_or("");
}

}  // namespace

Environment ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        // Null becomes nullopt, so unset and empty stay apart. The text is copied because a later
        // setenv may change what getenv points to.
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

std::string SettingsFilePath(const Environment& env) {
    const std::string config =
        BaseFolder(env, "XDG_CONFIG_HOME").value_or(UserHome(env) + "/.config");
    return config + "/Tarnwick/Tarnwick.ini";
}

std::string InstalledHome(const Environment& env) {
    if (auto home = env("TARNWICK_HOME"); home && !home->empty()) return *home;
    const std::string data =
        BaseFolder(env, "XDG_DATA_HOME").value_or(UserHome(env) + "/.local/share");
    return data + "/tarnwick";
}

std::string ProgramFolder() {
    std::error_code error;
    // The kernel's link to the running program. SuiteHome skips its look beside the program when
    // given the empty result of a failure.
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string SuiteHome(const std::string& appDirectory, const Environment& env,
                      const std::string& programFolder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!appDirectory.empty() && fs::is_directory(appDirectory, error)) return appDirectory;
    // InstalledHome reads this variable too, but here it must come before the program's folder.
    if (auto home = env("TARNWICK_HOME"); home && !home->empty()) return *home;
    if (!programFolder.empty()) {
        // Either file is enough to accept the folder.
        for (const char* name : {kCheckerFile, kDatabaseFileName}) {
            if (fs::is_regular_file(ExistingSpelling((fs::path(programFolder) / name).string()),
                                    error))
                return programFolder;
        }
    }
    return InstalledHome(env);
}

}  // namespace tarnwick::cli
