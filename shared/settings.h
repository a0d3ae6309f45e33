#pragma once
// Every setting the suite keeps, in one table: section, key, kind and the default a reader
// passes. Values are stored as text: Booleans "True"/"False", integers as plain digits, the
// printer font size as the text of a single-precision number.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "settings_store.h"

namespace tarnwick {

enum class SettingKind { Boolean, Integer, Text, Decimal };

struct SettingKey {
    const char* section;
    const char* key;
    SettingKind kind;
    const char* defaultText;
};

namespace keys {
inline constexpr SettingKey AppDirectory{"Settings", "AppDirectory", SettingKind::Text, ""};
inline constexpr SettingKey AutoSave{"Settings", "AutoSave", SettingKind::Boolean, "False"};
inline constexpr SettingKey AboutMode{"Settings", "AboutMode", SettingKind::Boolean, "True"};
inline constexpr SettingKey CalendarMsg{"Settings", "CalendarMsg", SettingKind::Boolean, "True"};
inline constexpr SettingKey CustomSound{"MsgOptions", "CustomSound", SettingKind::Text, ""};
inline constexpr SettingKey SelectedSound{"MsgOptions", "SelectedSound", SettingKind::Integer, "1"};
inline constexpr SettingKey SelectedIcon{"MsgOptions", "SelectedIcon", SettingKind::Integer, "1"};
inline constexpr SettingKey AutoEnter{"Startup", "AutoEnter", SettingKind::Boolean, "False"};
inline constexpr SettingKey Login{"Startup", "Login", SettingKind::Text, ""};
inline constexpr SettingKey LoadOnStartup{"Startup", "LoadOnStartup", SettingKind::Boolean,
                                          "False"};
inline constexpr SettingKey CheckOnStartup{"Startup", "CheckOnStartup", SettingKind::Boolean,
                                           "False"};
inline constexpr SettingKey ClockEnabled{"Auto-Clock", "ClockEnabled", SettingKind::Boolean,
                                         "False"};
inline constexpr SettingKey ClockInterval{"Auto-Clock", "ClockInterval", SettingKind::Decimal, "1"};
// The printer's defaults are what the font dialog holds before it was ever used in a run.
inline constexpr SettingKey FontName{"Printer", "Font Name", SettingKind::Text, "Times New Roman"};
inline constexpr SettingKey FontSize{"Printer", "Font Size", SettingKind::Decimal, "16"};
inline constexpr SettingKey FontBold{"Printer", "Font Bold", SettingKind::Boolean, "False"};
inline constexpr SettingKey FontItalic{"Printer", "Font Italic", SettingKind::Boolean, "False"};
}  // namespace keys

// The whole table, in the order above.
std::span<const SettingKey> AllSettingKeys();

// The raw calls: the stored text, or defaultText when the key is absent.
std::string ReadSetting(const SettingsStore& store, const std::string& section,
                        const std::string& key, const std::string& defaultText);
void WriteSetting(SettingsStore& store, const std::string& section, const std::string& key,
                  const std::string& text);

// Typed reads with the table's default. A stored text that does not convert to the kind
// reads as the default.
std::string ReadText(const SettingsStore& store, const SettingKey& key);
bool ReadBool(const SettingsStore& store, const SettingKey& key);
std::int16_t ReadInt(const SettingsStore& store, const SettingKey& key);
std::optional<double> ReadDecimal(const SettingsStore& store, const SettingKey& key);

void WriteText(SettingsStore& store, const SettingKey& key, const std::string& text);
void WriteBool(SettingsStore& store, const SettingKey& key, bool value);
void WriteInt(SettingsStore& store, const SettingKey& key, std::int16_t value);
void WriteFontSize(SettingsStore& store, float points);
// Stores home as AppDirectory, leaving the store untouched when it already holds it: a program
// that records its home at every start would otherwise rewrite the settings file, two syncs to
// the disk, for a home that has nearly always not moved.
void RecordHome(SettingsStore& store, const std::string& home);

// Conversions shared by every reader and writer.
std::string BoolText(bool value);                        // "True" / "False"
std::optional<bool> ParseBool(const std::string& text);  // "True"/"False" any case, or a number
std::optional<std::int16_t> ParseInt16(const std::string& text);  // whole numbers; "2.5" -> 2
std::optional<double> ParseDecimal(const std::string& text);      // "8.25", " 16 ", "-1.5e2"
std::string SingleText(float value);  // shortest text that reads back as the same float: "8.25"

}  // namespace tarnwick
