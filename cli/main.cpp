// tarnwick: the suite's messages in a terminal. It reads the message file and the settings
// and writes neither, except that import replaces the message file, so it is safe beside the
// running suite, in cron jobs and in status bar scripts. Exit status as grep's: 0 found,
// 1 none, 2 trouble.

#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <vector>

#include "commands.h"
#include "ini_settings.h"
#include "json_import.h"
#include "message_file.h"
#include "output_file.h"
#include "settings.h"
#include "suite_home.h"
#include "tarnwick/version.h"

namespace {

using namespace tarnwick;
using namespace tarnwick::cli;

constexpr int kFound = 0;
constexpr int kNone = 1;
constexpr int kTrouble = 2;

// Returns the status so that main can report and leave in one statement. The text goes to standard
// error, so a script reading the output never finds it mixed in.
int Trouble(const std::string& what) {
    std::cerr << "tarnwick: " << what << '\n';
    return kTrouble;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

Date Today() {
    const std::tm local = LocalNow();
    // tm counts years from 1900 and months from 0: 125, 2, 3 is 2025-03-03.
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A date option's value, or today when it was not given.
std::optional<Date> DayOption(const CLI::Option* option, const std::string& text) {
    // count() tells an option that was left out from one given with a bad text, which comes back
    // empty and is reported by main.
    if (option->count() == 0) return Today();
    return ParseIsoDate(text);
}

// Must name every subcommand that main adds: one left out here would be refused before CLI11 sees
// it.
const std::set<std::string> kSubcommands = {"list",     "next",   "agenda",
                                            "calendar", "export", "import"};

// CLI11 calls a mistyped subcommand an unexpected argument; say what it is.
std::optional<std::string> UnknownSubcommand(int argc, char** argv) {
    // Looks for the first word that is no option. A known subcommand ends the search, and what
    // follows it is left to CLI11, as is the complaint when there is no such word at all.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Its value is a separate word and would otherwise be taken for the subcommand.
        // "--home=DIR" is one word and is passed over below as an option.
        if (arg == "--home") {
            ++i;
            continue;
        }
        if (!arg.empty() && arg[0] == '-') continue;
        if (kSubcommands.count(arg)) return std::nullopt;
        return arg;
    }
    return std::nullopt;
}

// Ends in a comma because the footers of list and next go on from it with their own last columns.
constexpr const char* kColumns =
    "Columns, separated by tabs: message number, addressees (empty for everybody), text (line "
    "breaks as spaces, control characters in caret form such as ^[), ";

// Options that several subcommands share, each under the same name everywhere.
struct Common {
    // CLI11 writes into these strings during the parse, so a Common must stay where it is until
    // then.
    std::string from;
    // Stays null for a subcommand set up without AddFrom; main asks this to know whether there is
    // a day to read.
    const CLI::Option* fromOption = nullptr;
    std::string login;
    const CLI::Option* loginOption = nullptr;
};

void AddFrom(CLI::App* command, Common& common, const std::string& names, const std::string& what) {
    common.fromOption = command->add_option(names, common.from, what + " (default: today)");
}

constexpr const char* kWhoseMessages =
    "Whose personal messages (default: the stored login; empty: nobody's)";

void AddLogin(CLI::App* command, Common& common, const std::string& what) {
    // Zero or one value: a bare --login counts as given and leaves the text empty, which differs
    // from leaving the option out.
    common.loginOption = command->add_option("--login", common.login, what)->expected(0, 1);
}

// A subcommand that shows messages, with the options they all have: the day it starts on
// (from: its names and what it is, or none where the subcommand takes its day its own way)
// and whose messages.
struct From {
    const char* names;
    const char* what;
};

CLI::App* AddShowing(CLI::App& app, Common& common, const char* name, const char* what,
                     std::optional<From> from, const std::string& footer,
                     const std::string& whose = kWhoseMessages) {
    CLI::App* command = app.add_subcommand(name, what);
    if (from) AddFrom(command, common, from->names, from->what);
    AddLogin(command, common, whose);
    command->footer(footer);
    return command;
}

constexpr const char* kListFooter =
    "time frame. json: {\"date\", \"login\", \"messages\": [{\"number\", \"addressees\", "
    "\"text\", \"timeFrame\"}]}. waybar: one line {\"text\": the count, \"tooltip\": the "
    "messages, \"class\": \"active\" or \"none\"}, exit status 0 either way. list reads the "
    "file as it stands: a suspended message is not shown on any day until a check has ended "
    "its suspension, while next, agenda, calendar and export assume a check every day, which "
    "ends it.";
constexpr const char* kNextFooter =
    "the days (\"Mon 2025-03-03, ...\", or \"never\" within ten years), and for a suspended "
    "message a note. A check every day is assumed: for a suspended message the days start "
    "after the check that ends its suspension, which is why list does not show it before.";
constexpr const char* kNextWhose =
    "Only the messages a check shows this person, in the checker's order (default: every "
    "message)";
// Does not follow kColumns, because here the date comes before the number.
constexpr const char* kAgendaFooter =
    "One line per day and message, by date, then in the checker's order. Columns, separated "
    "by tabs: date (YYYY-MM-DD), message number, addressees, text, time frame. A check every "
    "day is assumed, as for next.";
constexpr const char* kCalendarFooter =
    "A grid of the month, a * after each day on which some message is shown; beneath it one "
    "line per message shown that month: number, addressees, text, time frame, its days of the "
    "month. A check every day is assumed, as for next.";

// A number of days, up to ten years of them.
CLI::Option* AddDays(CLI::App* command, const std::string& name, int& days,
                     const std::string& what) {
    // The range is checked during the parse, both ends included, and 3660 is ten times 366. The
    // help shows the value days holds at this moment, so the caller must set its default before
    // the call.
    return command->add_option(name, days, what)->check(CLI::Range(1, 3660))->capture_default_str();
}

}  // namespace

// First a mistyped subcommand is refused, then the options are described and parsed, then their
// values are checked, and only after that are the settings, the home directory and the message
// file touched. Import leaves early, as it reads the message file itself; the other subcommands
// write to an output stream, and whether shown ends above 0 decides between the first two exit
// statuses.
int main(int argc, char** argv) {
    // Help and the like go through the stream alone, so it may keep a buffer of its own.
    std::ios::sync_with_stdio(false);
    if (const auto unknown = UnknownSubcommand(argc, argv))
        return Trouble("unknown subcommand \"" + *unknown + "\"");

    CLI::App app{"The Tarnwick reminder suite's messages in a terminal.", "tarnwick"};
    app.set_version_flag("--version", "tarnwick " TARNWICK_VERSION);
    // Exactly one, so the last else of the chain that runs the subcommands can only be export,
    // import having returned by then.
    app.require_subcommand(1);
    app.footer(
        "Exit status: 0 on success (for list, next, agenda and calendar: some message is "
        "shown), 1 when nothing is (also before the first message file exists), 2 on an error. "
        "The message file and the settings are only read, except by import.");
    // --home may stand before or after the subcommand.
    app.fallthrough();
    std::string home;
    app.add_option("--home", home,
                   "The suite's home directory (default: the one the suite "
                   "recorded, else $TARNWICK_HOME, else the folder of this program when the "
                   "suite is there, else "
                   "the installed one)");

    Common listOptions;
    CLI::App* list = AddShowing(app, listOptions, "list", "The messages a check shows on a date",
                                From{"--from,--date", "YYYY-MM-DD, the day"},
                                std::string(kColumns) + kListFooter);
    std::string listFormat = "text";
    // Any other word fails in the parse, so the code below may take whatever is neither json nor
    // waybar as text.
    list->add_option("--format", listFormat, "text, json, or waybar for a status bar")
        ->check(CLI::IsMember({"text", "json", "waybar"}))
        ->capture_default_str();

    Common nextOptions;
    CLI::App* next =
        AddShowing(app, nextOptions, "next", "The next days on which each message is shown",
                   From{"--from", "YYYY-MM-DD, the first day looked at"},
                   std::string(kColumns) + kNextFooter, kNextWhose);
    int count = 5;
    AddDays(next, "--count", count, "How many days for each message");

    Common agendaOptions;
    CLI::App* agenda =
        AddShowing(app, agendaOptions, "agenda", "What is shown, day by day, over some days",
                   From{"--from", "YYYY-MM-DD, the first day"}, kAgendaFooter);
    int agendaDays = 7;
    AddDays(agenda, "--days", agendaDays, "How many days");

    Common calendarOptions;
    std::string monthText;
    CLI::App* calendar =
        AddShowing(app, calendarOptions, "calendar", "A month, with the days messages show",
                   std::nullopt, kCalendarFooter);
    const CLI::Option* monthOption =
        calendar->add_option("--month", monthText, "YYYY-MM (default: this month)");

    // Built without AddShowing, as it has no --login: it does not choose messages by person.
    CLI::App* exporter = app.add_subcommand("export", "Every message, as JSON or iCalendar");
    Common exportOptions;
    std::string format;
    int days = 365;
    std::string output;
    exporter->add_option("--format", format, "json: every field; ics: one event per message")
        ->required()
        ->check(CLI::IsMember({"json", "ics"}));
    // Kept to tell a --days that was given from the default of 365.
    const CLI::Option* daysOption =
        AddDays(exporter, "--days", days, "ics: how many days, from the first one");
    AddFrom(exporter, exportOptions, "--from", "ics: YYYY-MM-DD, the first day");
    exporter->add_option("--output", output,
                         "Write into this file, replaced whole once complete (default: "
                         "standard output)");
    exporter->footer(
        "json: {\"count\", \"messages\": [every stored field, and \"timeFrame\"]}, one "
        "message a line; import takes it back. ics: one event per message shown over the "
        "days, with its days as a rule or a list; a message with a precise time is a timed "
        "event in local time with an alarm, any other an all-day event.");

    CLI::App* importer =
        app.add_subcommand("import", "Replace the messages (or add to them) from a JSON export");
    std::string importFormat;
    std::string importFile;
    bool append = false;
    importer->add_option("--format", importFormat, "json")
        ->required()
        ->check(CLI::IsMember({"json"}));
    importer->add_option("FILE", importFile, "The export (- for standard input)")->required();
    importer->add_flag("--append", append, "Add the messages after those in the file");
    importer->footer(
        "Refused while an editor has the message file open, and when a field does not fit "
        "the message file (nothing is written then). The new file replaces the old one whole; "
        "the old one is kept as Tarnwick.Rec.bak.");

    try {
        // Help and version come as exceptions too and are kinds of ParseError, so they must be
        // caught first; app.exit prints them and gives 0. Every other parse error becomes status
        // 2, not one of CLI11's own codes.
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
    Common* common = list->parsed()       ? &listOptions
                     : next->parsed()     ? &nextOptions
                     : agenda->parsed()   ? &agendaOptions
                     : calendar->parsed() ? &calendarOptions
                     : exporter->parsed() ? &exportOptions
                                          : nullptr;
    std::optional<Date> day;
    if (common && common->fromOption) {
        day = DayOption(common->fromOption, common->from);
        if (!day) return Trouble("--from: not a date of the form YYYY-MM-DD: " + common->from);
    }
    if (calendar->parsed()) {
        // Either way a day inside the month wanted: its first when --month was given, else today.
        day = monthOption->count() ? ParseIsoMonth(monthText) : Today();
        if (!day) return Trouble("--month: not a month of the form YYYY-MM: " + monthText);
    }
    // Asks whether the options were given, not what they hold, so even --days 365, the default, is
    // refused with json.
    if (exporter->parsed() && format == "json" &&
        (daysOption->count() > 0 || exportOptions.fromOption->count() > 0))
        return Trouble("--days and --from apply to --format ics only");

    const Environment env = ProcessEnvironment();
    // Read even when --home is given, because the stored login comes from here as well.
    const IniSettings settings = IniSettings::Load(SettingsFilePath(env));
    // Only an empty home is looked for elsewhere, so --home wins over all that SuiteHome is given.
    if (home.empty())
        home = SuiteHome(ReadText(settings, keys::AppDirectory), env, ProgramFolder());
    std::error_code missing;
    // The form with an error code does not throw: a directory that cannot be looked at is reported
    // like an absent one.
    if (!std::filesystem::is_directory(home, missing))
        return Trouble("no home directory \"" + home + "\"");

    // Handled before the message file is read below: ImportMessages reads it itself once the
    // editor is shut out, so a copy read here could be out of date.
    if (importer->parsed()) {
        ImportedMessages imported;
        if (importFile == "-") {
            imported = ReadJsonExport(std::cin);
        } else {
            std::ifstream in(importFile, std::ios::binary);
            if (!in) return Trouble("cannot read \"" + importFile + "\"");
            imported = ReadJsonExport(in);
        }
        if (!imported.error.empty()) return Trouble(imported.error + "; nothing was imported");
        const ImportResult result = ImportMessages(home, imported.messages, append);
        if (!result.ok) return Trouble(result.message);
        std::cout << result.message << '\n';
        return kFound;
    }

    // Before the first message is written there is no file: nothing is due.
    MessageFile file = ReadMessageFile(home);
    // Missing is no trouble: an empty list goes through the same writers as any other.
    if (file.status == ReadStatus::Missing)
        file.messages.clear();
    else if (file.status != ReadStatus::Ok)
        return Trouble(file.error);
    // --login with no value, or an empty one, is nobody.
    const auto loginOf = [&](const Common& options) {
        // Must not be called for export, whose loginOption stays null.
        if (options.loginOption->count() == 0) return ReadText(settings, keys::Login);
        return options.login;
    };

    // Declared before out, which writes through it and must not outlive it.
    DescriptorOutput standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    int shown = 0;
    if (list->parsed()) {
        const std::string login = loginOf(listOptions);
        if (listFormat == "json") {
            shown = WriteActiveJson(file.messages, *day, login, out);
        } else if (listFormat == "waybar") {
            WriteStatusBarLine(file.messages, *day, login, out);
            shown = 1;  // a status bar hides a module whose script fails
        } else {
            shown = WriteActiveList(file.messages, *day, login, out);
        }
    } else if (next->parsed()) {
        std::optional<std::string> login;
        // Here a missing --login means every message, not the stored login, so loginOf is not
        // used. Given but empty, it still sets login, to nobody.
        if (nextOptions.loginOption->count() > 0) login = nextOptions.login;
        shown = WriteNextDates(file.messages, *day, count, login, out);
    } else if (agenda->parsed()) {
        shown = WriteAgenda(file.messages, *day, agendaDays, loginOf(agendaOptions), out);
    } else if (calendar->parsed()) {
        shown = WriteMonth(file.messages, *day, loginOf(calendarOptions), out);
    } else {
        std::string error;
        // Empty both for standard output and when Begin fails; the test of output below tells the
        // two apart.
        std::optional<ReplacingFile> replacing =
            output.empty() ? std::nullopt : ReplacingFile::Begin(output, error);
        std::ofstream into;
        // An export of every message is megabytes: it goes out in writes as large as ours.
        std::vector<char> intoBuffer(std::size_t{1} << 20);
        // A megabyte, 1 << 20 bytes, handed over before open, because a file buffer need not take
        // a new one once it is in use.
        into.rdbuf()->pubsetbuf(intoBuffer.data(), static_cast<std::streamsize>(intoBuffer.size()));
        if (!output.empty()) {
            if (!replacing) return Trouble(error);
            into.open(replacing->Path(), std::ios::binary | std::ios::trunc);
            if (!into) return Trouble("cannot write \"" + replacing->Path() + "\"");
        }
        std::ostream& to = replacing ? static_cast<std::ostream&>(into) : out;
        if (format == "json") {
            WriteJson(file.messages, to);
        } else {
            // In UTC, unlike Today, as WriteCalendar takes the moment of the export that way.
            const std::time_t now = std::time(nullptr);
            std::tm utc{};
            gmtime_r(&now, &utc);
            WriteCalendar(file.messages, *day, days, utc, to);
        }
        if (replacing) {
            // Closing writes out what is still in the buffer, so only after it does the stream's
            // state tell whether the whole file was written; Commit must come after that test.
            into.close();
            // A full disk must not replace a complete file with half of one.
            if (!into) return Trouble("\"" + output + "\" could not be written");
            if (!replacing->Commit(error)) return Trouble(error);
        }
        // An export counts as found even when there are no messages, so its status is 0.
        shown = 1;
    }
    // The last bytes may still be in the buffer, and a failed write shows in out only once they
    // are sent.
    out.flush();
    // A full disk or a closed pipe must not pass for a complete backup.
    if (!out) return Trouble("the output could not be written");
    // The process ends here: its memory goes back to the system whole, without every text of
    // every message freed one by one first.
    std::exit(shown > 0 ? kFound : kNone);
}
