#pragma once
// The settings store as an INI file: $XDG_CONFIG_HOME/Tarnwick/Tarnwick.ini (or
// ~/.config/...), one group per section. Every write goes to disk at once and every read
// looks at the disk again, because the programs of the suite pass their choices to one
// another through this file while they all run.

#include <memory>
#include <optional>
#include <string>

#include "settings_store.h"

class QSettings;

namespace tarnwick {

class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore();
    ~QtSettingsStore() override;

    std::optional<std::string> Value(const std::string& section,
                                     const std::string& key) const override;
    void SetValue(const std::string& section, const std::string& key,
                  const std::string& text) override;

    // The file behind the store.
    std::string FileName() const;

  private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace tarnwick
