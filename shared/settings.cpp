/*
 * Turns settings kept as text into typed values and back. Every read takes the store's text for a
 * section and key, or the key's default text when the store has none. The typed readers parse that
 * text and, when it does not parse, parse the default instead, so a damaged entry acts like an
 * absent one. The writers format their value and end in WriteSetting, the one place here that
 * changes the store.
 */
#include "settings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarnwick {

namespace {

// AllSettingKeys returns a view of this array, so it must outlive every caller; a key left out
// here can still be read and written, but a walk over all keys misses it.
constexpr std::array kAllKeys = {
    keys::AppDirectory,  keys::AutoSave,      keys::AboutMode,      keys::CalendarMsg,
    keys::CustomSound,   keys::SelectedSound, keys::SelectedIcon,   keys::AutoEnter,
    keys::Login,         keys::LoadOnStartup, keys::CheckOnStartup, keys::ClockEnabled,
    keys::ClockInterval, keys::FontName,      keys::FontSize,       keys::FontBold,
    keys::FontItalic,
};

// Strips spaces and tabs only, so a line break stays and makes the parsers refuse the text. The
// result points into the argument's characters and lasts no longer than they do.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string Stored(const SettingsStore& store, const SettingKey& key) {
    return ReadSetting(store, key.section, key.key, key.defaultText);
}

}  // namespace

std::span<const SettingKey> AllSettingKeys() {
    return kAllKeys;
}

std::string ReadSetting(const SettingsStore& store, const std::string& section,
                        const std::string& key, const std::string& defaultText) {
    return store.Value(section, key).value_or(defaultText);
}

void WriteSetting(SettingsStore& store, const std::string& section, const std::string& key,
                  const std::string& text) {
    store.SetValue(section, key, text);
}

std::string ReadText(const SettingsStore& store, const SettingKey& key) {
    return Stored(store, key);
}

bool ReadBool(const SettingsStore& store, const SettingKey& key) {
    if (auto value = ParseBool(Stored(store, key))) return *value;
    return ParseBool(key.defaultText).value_or(false);
}

std::int16_t ReadInt(const SettingsStore& store, const SettingKey& key) {
    // A number out of range is not clamped: a stored "40000" gives the default.
    if (auto value = ParseInt16(Stored(store, key))) return *value;
    return ParseInt16(key.defaultText).value_or(0);
}

std::optional<double> ReadDecimal(const SettingsStore& store, const SettingKey& key) {
    if (auto value = ParseDecimal(Stored(store, key))) return value;
    return ParseDecimal(key.defaultText);
}

void WriteText(SettingsStore& store, const SettingKey& key, const std::string& text) {
    WriteSetting(store, key.section, key.key, text);
}

void RecordHome(SettingsStore& store, const std::string& home) {
    // The comparison sees the default when nothing is stored, so a home equal to the default is
    // not written either.
    if (ReadText(store, keys::AppDirectory) != home) WriteText(store, keys::AppDirectory, home);
}

void WriteBool(SettingsStore& store, const SettingKey& key, bool value) {
    WriteText(store, key, BoolText(value));
}

void WriteInt(SettingsStore& store, const SettingKey& key, std::int16_t value) {
    WriteText(store, key, std::to_string(value));
}

void WriteFontSize(SettingsStore& store, float points) {
    WriteText(store, keys::FontSize, SingleText(points));
}

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

// Fractions count as nonzero: "0.4" is true here, though ParseInt16 rounds it to 0.
std::optional<bool> ParseBool(const std::string& text) {
    const std::string_view t = Trimmed(text);
    if (EqualsIgnoringCase(t, "true")) return true;
    if (EqualsIgnoringCase(t, "false")) return false;
    // A number converts the way the old Boolean conversion did: anything but zero is true.
    if (auto number = ParseDecimal(std::string(t))) return *number != 0.0;
    return std::nullopt;
}

std::optional<double> ParseDecimal(const std::string& text) {
    std::string_view t = Trimmed(text);
    // from_chars takes a minus sign but not a plus sign.
    if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The number must fill the whole text, so "12pt" is refused rather than read as 12. from_chars
    // also accepts "inf" and "nan", which the last test turns away.
    if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int16_t> ParseInt16(const std::string& text) {
    const auto number = ParseDecimal(text);
    if (!number) return std::nullopt;
    // Halves go to the even neighbour, as the old integer conversion rounded.
    const double rounded = std::nearbyint(*number);
    // Checked after rounding and before the cast, which is undefined for a value that does not
    // fit: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and is refused.
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

std::string SingleText(float value) {
    // to_chars without a format gives the shortest text that reads back as the same float.
    char text[32];
    // to_chars writes no terminating zero, so the string is built up to result.ptr: 8.25 gives
    // "8.25", 12 gives "12".
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace tarnwick
