// tarnwick: the suite's messages in a terminal. It reads the message file and the settings
// and never writes either, so it is safe beside the running suite, in cron jobs and in
// status bar scripts. Exit status as grep's: 0 found, 1 none, 2 trouble.

#include <CLI/CLI.hpp>
#include <ctime>
#include <iostream>

#include "commands.h"
#include "ini_settings.h"
#include "message_file.h"
#include "settings.h"
#include "suite_home.h"
#include "tarnwick/version.h"

namespace {

using namespace tarnwick;
using namespace tarnwick::cli;

constexpr int kFound = 0;
constexpr int kNone = 1;
constexpr int kTrouble = 2;

int Trouble(const std::string& what) {
    std::cerr << "tarnwick: " << what << '\n';
    return kTrouble;
}

Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A date option's value, or today when it was not given.
std::optional<Date> DayOption(const CLI::Option* option, const std::string& text) {
    if (option->count() == 0) return Today();
    return ParseIsoDate(text);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The Tarnwick reminder suite's messages in a terminal.", "tarnwick"};
    app.set_version_flag("--version", "tarnwick " TARNWICK_VERSION);
    app.require_subcommand(1);
    app.footer(
        "Exit status: 0 on success (for list: some message is active), 1 when list finds "
        "none, 2 on an error. The message file and the settings are only read.");
    // --home may stand before or after the subcommand.
    app.fallthrough();
    std::string home;
    app.add_option("--home", home,
                   "The suite's home directory (default: the one the suite "
                   "recorded, else the installed one)");

    CLI::App* list = app.add_subcommand("list", "The messages a check shows on a date");
    std::string listDate;
    std::string login;
    const CLI::Option* listDateOption =
        list->add_option("--date", listDate, "YYYY-MM-DD (default: today)");
    const CLI::Option* loginOption =
        list->add_option("--login", login, "Whose personal messages (default: the stored login)");

    CLI::App* next = app.add_subcommand("next", "The next days on which each message is shown");
    std::string nextFrom;
    int count = 5;
    const CLI::Option* nextFromOption = next->add_option(
        "--from", nextFrom, "YYYY-MM-DD, the first day looked at (default: today)");
    next->add_option("--count", count, "How many days for each message")
        ->check(CLI::Range(1, 3660))
        ->capture_default_str();

    CLI::App* exporter = app.add_subcommand("export", "Every message, as JSON or iCalendar");
    std::string format;
    std::string exportFrom;
    int days = 365;
    exporter->add_option("--format", format, "json: every field; ics: one event a day shown")
        ->required()
        ->check(CLI::IsMember({"json", "ics"}));
    const CLI::Option* daysOption =
        exporter->add_option("--days", days, "ics: how many days, from the first one")
            ->check(CLI::Range(1, 3660))
            ->capture_default_str();
    const CLI::Option* exportFromOption = exporter->add_option(
        "--from", exportFrom, "ics: YYYY-MM-DD, the first day (default: today)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Trouble(e.what());
    }

    // Bad arguments are told before the file is looked at.
    std::optional<Date> day;
    if (list->parsed()) {
        day = DayOption(listDateOption, listDate);
        if (!day) return Trouble("--date: not a date of the form YYYY-MM-DD: " + listDate);
    } else if (next->parsed()) {
        day = DayOption(nextFromOption, nextFrom);
        if (!day) return Trouble("--from: not a date of the form YYYY-MM-DD: " + nextFrom);
    } else {
        if (format == "json" && (daysOption->count() > 0 || exportFromOption->count() > 0))
            return Trouble("--days and --from apply to --format ics only");
        day = DayOption(exportFromOption, exportFrom);
        if (!day) return Trouble("--from: not a date of the form YYYY-MM-DD: " + exportFrom);
    }

    const Environment env = ProcessEnvironment();
    const IniSettings settings = IniSettings::Load(SettingsFilePath(env));
    if (home.empty()) home = SuiteHome(ReadText(settings, keys::AppDirectory), env);
    const MessageFile file = ReadMessageFile(home);
    if (file.status != ReadStatus::Ok) return Trouble(file.error);

    int status = kFound;
    if (list->parsed()) {
        if (loginOption->count() == 0) login = ReadText(settings, keys::Login);
        if (WriteActiveList(file.messages, *day, login, std::cout) == 0) status = kNone;
    } else if (next->parsed()) {
        WriteNextDates(file.messages, *day, count, std::cout);
    } else if (format == "json") {
        WriteJson(file.messages, std::cout);
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        WriteCalendar(file.messages, *day, days, utc, std::cout);
    }
    std::cout.flush();
    // A full disk or a closed pipe must not pass for a complete backup.
    if (!std::cout) return Trouble("the output could not be written");
    return status;
}
