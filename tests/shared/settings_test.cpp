/*
 * Checks the settings layer against an in-memory store: what an empty store reads, which strings
 * the writers leave behind, and how text converts to and from typed values. Values are kept as
 * text under a section and a name, so a typed read is a lookup followed by a conversion, and the
 * key's default stands in when the entry is absent or does not convert. The SettingKeys tests each
 * build their own store; the SettingText tests call the converters directly without one.
 */
#include "settings.h"

#include <gtest/gtest.h>

#include <set>

#include "test_doubles.h"

namespace tarnwick {
namespace {

using testing::MemorySettings;

TEST(SettingKeys, FreshStoreReadsEveryDefault) {
    // Sections, names and defaults are spelled out as literals, so changing one in the key
    // definitions fails here. The stored name can differ from the constant: FontName is kept as
    // "Font Name".
    const struct {
        const SettingKey& key;
        std::string section, name, text;
    } expected[] = {
        {keys::AppDirectory, "Settings", "AppDirectory", ""},
        {keys::AutoSave, "Settings", "AutoSave", "False"},
        {keys::AboutMode, "Settings", "AboutMode", "True"},
        {keys::CalendarMsg, "Settings", "CalendarMsg", "True"},
        {keys::CustomSound, "MsgOptions", "CustomSound", ""},
        {keys::SelectedSound, "MsgOptions", "SelectedSound", "1"},
        {keys::SelectedIcon, "MsgOptions", "SelectedIcon", "1"},
        {keys::AutoEnter, "Startup", "AutoEnter", "False"},
        {keys::Login, "Startup", "Login", ""},
        {keys::LoadOnStartup, "Startup", "LoadOnStartup", "False"},
        {keys::CheckOnStartup, "Startup", "CheckOnStartup", "False"},
        {keys::ClockEnabled, "Auto-Clock", "ClockEnabled", "False"},
        {keys::ClockInterval, "Auto-Clock", "ClockInterval", "1"},
        {keys::FontName, "Printer", "Font Name", "Times New Roman"},
        {keys::FontSize, "Printer", "Font Size", "16"},
        {keys::FontBold, "Printer", "Font Bold", "False"},
        {keys::FontItalic, "Printer", "Font Italic", "False"},
    };
    const MemorySettings fresh;
    std::set<std::pair<std::string, std::string>> listed;
    for (const SettingKey& key : AllSettingKeys()) listed.insert({key.section, key.key});

    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.key.section, e.section);
        EXPECT_EQ(e.key.key, e.name);
        EXPECT_TRUE(listed.count({e.section, e.name}));
        EXPECT_EQ(ReadText(fresh, e.key), e.text);
        // Reading by plain section and name, with the default handed in, must agree with reading
        // by key.
        EXPECT_EQ(ReadSetting(fresh, e.section, e.name, e.text), e.text);
    }
    // Every row was found in the list above, so equal sizes mean the list has no pair without a
    // row. A new key needs a row here too.
    EXPECT_EQ(listed.size(), std::size(expected));

    EXPECT_FALSE(ReadBool(fresh, keys::AutoSave));
    EXPECT_TRUE(ReadBool(fresh, keys::AboutMode));
    EXPECT_TRUE(ReadBool(fresh, keys::CalendarMsg));
    EXPECT_FALSE(ReadBool(fresh, keys::CheckOnStartup));
    EXPECT_EQ(ReadInt(fresh, keys::SelectedSound), 1);
    EXPECT_EQ(ReadInt(fresh, keys::SelectedIcon), 1);
    EXPECT_EQ(ReadDecimal(fresh, keys::ClockInterval), 1.0);
    EXPECT_EQ(ReadDecimal(fresh, keys::FontSize), 16.0);
}

TEST(SettingKeys, WritesTheStoredForms) {
    MemorySettings store;
    // Both booleans are written as the opposite of their defaults, so reading them back below
    // cannot pass on the default alone.
    WriteBool(store, keys::AboutMode, false);
    WriteBool(store, keys::AutoSave, true);
    WriteInt(store, keys::SelectedIcon, 3);
    WriteText(store, keys::Login, "BOB");
    WriteFontSize(store, 8.25f);
    // Written by plain names but read back through keys::ClockInterval, which shows that both
    // routes reach the same entry.
    WriteSetting(store, "Auto-Clock", "ClockInterval", "2.5");

    const auto stored = [&](const char* section, const char* key) {
        return store.values.at({section, key});
    };
    EXPECT_EQ(stored("Settings", "AboutMode"), "False");
    EXPECT_EQ(stored("Settings", "AutoSave"), "True");
    EXPECT_EQ(stored("MsgOptions", "SelectedIcon"), "3");
    EXPECT_EQ(stored("Startup", "Login"), "BOB");
    EXPECT_EQ(stored("Printer", "Font Size"), "8.25");

    EXPECT_FALSE(ReadBool(store, keys::AboutMode));
    EXPECT_TRUE(ReadBool(store, keys::AutoSave));
    EXPECT_EQ(ReadInt(store, keys::SelectedIcon), 3);
    EXPECT_EQ(ReadText(store, keys::Login), "BOB");
    EXPECT_EQ(ReadDecimal(store, keys::FontSize), 8.25);
    EXPECT_EQ(ReadDecimal(store, keys::ClockInterval), 2.5);
}

TEST(SettingKeys, TextThatDoesNotConvertReadsAsTheDefault) {
    MemorySettings store;
    WriteSetting(store, "Settings", "AboutMode", "maybe");
    WriteSetting(store, "MsgOptions", "SelectedIcon", "two");
    WriteSetting(store, "MsgOptions", "SelectedSound", "");
    WriteSetting(store, "Auto-Clock", "ClockInterval", "1 hour");
    // "maybe" gives true only because the default of AboutMode is True.
    EXPECT_TRUE(ReadBool(store, keys::AboutMode));
    EXPECT_EQ(ReadInt(store, keys::SelectedIcon), 1);
    EXPECT_EQ(ReadInt(store, keys::SelectedSound), 1);
    EXPECT_EQ(ReadDecimal(store, keys::ClockInterval), 1.0);
    // The raw read hands back whatever is stored.
    EXPECT_EQ(ReadSetting(store, "Settings", "AboutMode", "True"), "maybe");
}

TEST(SettingText, BooleansReadInAnyCaseAndAsNumbers) {
    // Case and surrounding blanks are ignored, and numeric text counts as true unless it is zero,
    // so "2.5" is true and "0.0" false. An empty optional means the text is no boolean at all.
    const struct {
        const char* text;
        std::optional<bool> value;
    } cases[] = {
        {"True", true}, {"TRUE", true}, {" false ", false}, {"False", false},
        {"-1", true},   {"0", false},   {"2.5", true},      {"0.0", false},
        {"yes", {}},    {"", {}},       {"Truely", {}},     {"1x", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseBool(c.text), c.value) << c.text;
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
}

TEST(SettingText, IntegersAreSixteenBitWholeNumbers) {
    // Halves round to the even neighbour: "2.5" gives 2 and "3.5" gives 4. "32768" is one past the
    // largest value and gives nothing instead of wrapping round.
    const struct {
        const char* text;
        std::optional<std::int16_t> value;
    } cases[] = {
        {"3", 3},   {" 12 ", 12},     {"-1", -1},         {"+7", 7},     {"2.5", 2},
        {"3.5", 4}, {"32767", 32767}, {"-32768", -32768}, {"32768", {}}, {"40000", {}},
        {"1x", {}}, {"", {}},         {"+-1", {}},        {"inf", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt16(c.text), c.value) << c.text;
}

TEST(SettingText, SingleTextIsTheShortestThatReadsBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {8.25f, "8.25"}, {16.0f, "16"},   {10.5f, "10.5"},
        {0.1f, "0.1"},   {9.75f, "9.75"}, {72.0f, "72"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SingleText(c.value), c.text);
        // Compared as float because 0.1 as a double differs from 0.1f; rounding to float makes
        // them equal again.
        EXPECT_EQ(static_cast<float>(*ParseDecimal(SingleText(c.value))), c.value);
    }
}

}  // namespace
}  // namespace tarnwick
