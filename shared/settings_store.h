#pragma once
// The per-user settings store, addressed by section and key under the application "Tarnwick".

#include <optional>
#include <string>

namespace tarnwick {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // Empty optional when the key was never written.
    virtual std::optional<std::string> Value(const std::string& section,
                                             const std::string& key) const = 0;
    // Replaces the value; visible to every other program of the suite once this returns.
    virtual void SetValue(const std::string& section, const std::string& key,
                          const std::string& text) = 0;
};

}  // namespace tarnwick
