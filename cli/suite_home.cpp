#include "suite_home.h"

#include <cstdlib>
#include <filesystem>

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

std::string SuiteHome(const std::string& appDirectory, const Environment& env) {
    std::error_code error;
    if (!appDirectory.empty() && std::filesystem::is_directory(appDirectory, error))
        return appDirectory;
    return InstalledHome(env);
}

}  // namespace tarnwick::cli
