// The settings file as the suite's own store writes it, read back by the companion without
// Qt: every escaping the writer uses must come back as the text that was stored.

#include "ini_settings.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "qt_settings_store.h"
#include "settings.h"

namespace tarnwick::cli {
namespace {

TEST(IniSettings, ReadsBackWhatTheSuitesStoreWrote) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Set before the store is built, so that it writes under the temporary folder and not into the
    // settings of whoever runs the test; the path loaded below starts from the same folder.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const struct {
        const char* section;
        const char* key;
        // A std::string lets a case join "\x01" and "ab" at run time: inside one literal the hex
        // escape would take in the a and the b as further digits.
        std::string text;
    } cases[] = {
        {"Settings", "AppDirectory", "/home/ann/My Reminders"},
        {"Startup", "Login", "BOB"},
        {"Printer", "Font Name", "Times New Roman"},
        {"Auto-Clock", "ClockInterval", "1.5"},
        {"Texts", "backslashes", "C:\\Tarnwick\\Suite"},
        {"Texts", "blanks", "  leading and trailing  "},
        {"Texts", "separators", "a,b;c=d"},
        {"Texts", "quotes", "say \"hi\" 'there'"},
        {"Texts", "at", "@at the start"},
        {"Texts", "unicode", "Caf\u00e9 \u2713 \u65e5\u672c"},
        {"Texts", "controls",
         "tab\there\nline\x01"
         "end"},
        {"Texts", "hex after control", std::string("\x01") + "ab"},
        {"Texts", "empty", ""},
        {"My Section", "K\u00e9y / slash", "value"},
    };
    {
        // The store's life ends with this block, so the file is read only after its destructor has
        // run.
        QtSettingsStore store;
        for (const auto& c : cases) store.SetValue(c.section, c.key, c.text);
    }
    const IniSettings read =
        IniSettings::Load(config.path().toStdString() + "/Tarnwick/Tarnwick.ini");
    for (const auto& c : cases) {
        // Comparing optionals keeps a stored empty text apart from a missing key: the "empty" case
        // must give "", not nullopt.
        EXPECT_EQ(read.Value(c.section, c.key), std::optional<std::string>(c.text))
            << c.section << "/" << c.key;
    }
    // No case stores AutoSave: the raw lookup reports it as absent, while ReadBool below turns
    // that into false.
    EXPECT_EQ(read.Value("Settings", "AutoSave"), std::nullopt);
    EXPECT_EQ(ReadText(read, keys::Login), "BOB");
    EXPECT_FALSE(ReadBool(read, keys::AutoSave));
}

TEST(IniSettings, AMissingFileIsAFreshStoreAndWritingIsRefused) {
    IniSettings none = IniSettings::Load("/nonexistent/Tarnwick.ini");
    EXPECT_EQ(ReadText(none, keys::AppDirectory), "");
    EXPECT_THROW(none.SetValue("Startup", "Login", "BOB"), std::logic_error);
}

}  // namespace
}  // namespace tarnwick::cli
