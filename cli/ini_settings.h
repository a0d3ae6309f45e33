#pragma once
// The suite's settings store read straight from its INI file, for a program that must not
// link the desktop libraries. The file is the one the suite's programs write through
// QSettings: "[Section]" headers, "Key=Value" lines, keys with "%XX" escapes ("Font%20Name"),
// values that may be quoted and carry backslash escapes. Nothing is ever written back.

#include <map>
#include <optional>
#include <string>

#include "settings_store.h"

namespace tarnwick::cli {

class IniSettings : public SettingsStore {
  public:
    // An absent or unreadable file reads as an empty store: every key gives its default,
    // as it does for the suite's programs on a fresh account.
    static IniSettings Load(const std::string& path);
    // The same from the file's text, for tests.
    static IniSettings Parse(const std::string& text);

    std::optional<std::string> Value(const std::string& section,
                                     const std::string& key) const override;
    // The companion only reads the suite's settings; a write would be a fault in it.
    void SetValue(const std::string& section, const std::string& key,
                  const std::string& text) override;

  private:
    std::map<std::string, std::string> values_;  // "Section/Key" -> text
};

}  // namespace tarnwick::cli
