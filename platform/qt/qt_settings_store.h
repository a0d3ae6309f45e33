#pragma once
// The settings store as an INI file: $XDG_CONFIG_HOME/Tarnwick/Tarnwick.ini (or
// ~/.config/...), one group per section. Every write goes to disk at once and every read
// looks at the disk again, because the programs of the suite pass their choices to one
// another through this file while they all run.

#include <memory>
#include <optional>
#include <string>

#include "dialogs.h"
#include "settings_store.h"

class QSettings;

namespace tarnwick {

class QtSettingsStore : public SettingsStore {
  public:
    // With boxes, the first write of the run that changes a value and does not reach the
    // disk is told in a box; the value holds in this store all the same. Without, such a
    // write passes in silence, as for the test tools.
    explicit QtSettingsStore(Dialogs* boxes = nullptr);
    ~QtSettingsStore() override;

    std::optional<std::string> Value(const std::string& section,
                                     const std::string& key) const override;
    void SetValue(const std::string& section, const std::string& key,
                  const std::string& text) override;

    // The file behind the store.
    std::string FileName() const;

  private:
    void TellNotSaved();

    std::unique_ptr<QSettings> settings_;
    Dialogs* boxes_;
    bool told_ = false;
};

}  // namespace tarnwick
