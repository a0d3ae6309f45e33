#pragma once
// One run of the message checker: read the settings and the database, ask who is logged in,
// show every active message in its own box, and end. Or, with a preview line, show that one
// message and end. Every desktop service comes in by reference, so tests drive the same run
// with doubles that main() drives with the real desktop.

#include <optional>
#include <string>
#include <vector>

#include "activity.h"
#include "clock.h"
#include "dialogs.h"
#include "files.h"
#include "launcher.h"
#include "mm_player.h"
#include "record_file.h"
#include "settings_store.h"

namespace tarnwick::checker {

inline constexpr const char* kProgramName = "Wardell";
inline constexpr const char* kApplicationTitle = "Tarnwick - Active Messages";
inline constexpr const char* kLoginPrompt =
    "Enter your name for your personalized messages.\nThis is not case sensitive.";

// How a run ended. Only Finished and the two cancels play the end sound.
enum class RunEnd {
    AlreadyRunning,       // another checker holds the instance guard: nothing shown
    PreviewClosed,        // the previewed message was answered with OK
    PreviewCancelled,     // the previewed message was cancelled: end sound
    EmptyDatabase,        // no messages in the file: nothing shown, no end sound
    DatabaseUnavailable,  // the file could not be opened or read: our own box, no end sound
    UnknownLogin,         // the typed name addresses no message: message 23, no end sound
    Cancelled,            // Cancel in a message box: end sound, the rest is not shown
    Finished,             // every active message shown: end sound
};

enum class LoginResult { Continue, UnknownLogin };
enum class MessageAnswer { Ok, Cancelled };

struct CheckerServices {
    Clock& clock;
    Dialogs& dialogs;
    SettingsStore& settings;
    FileSystem& files;
    InstanceGuard& instances;
    MMPlayerCls& player;
};

// The three pieces of a previewed message, already in the form the box shows them.
struct PreviewFields {
    std::string HeaderText;
    std::string BodyText;  // five spaces in front of the message text
    std::string TimeText;
};

// "The text after the program name": the arguments joined with one space.
std::string CommandLineOf(const std::vector<std::string>& arguments);

// Splits a preview line at the separator, character 255. The editor sends it as U+00FF in
// UTF-8; a caller in a single-byte locale sends the lone byte 0xFF, which UTF-8 never uses, so
// both count. A field that is not UTF-8 came from such a caller and is read as Windows-1252.
// A line short of separators shows what there is: with no separator the whole line is the
// message text under an empty first line; with one, the time text is empty. The time text runs
// to the end of the line, further separators included.
PreviewFields SplitPreviewLine(const std::string& commandLine);

// The message-box icon code of a SelectedIcon value.
int IconCode(int selectedIcon);

// The checker's end sound (also its silent loop for No Beep) under the home directory.
std::string EndSoundPath(const std::string& appDirectory);

class CheckerRun {
  public:
    CheckerRun(const CheckerServices& services, MessageDatabase& database);

    // The whole run, given the program's arguments (without the program name).
    RunEnd Run(const std::vector<std::string>& arguments);

    RunEnd ShowPreview(const std::string& commandLine);
    LoginResult AskLogin();
    MessageAnswer ShowMessage();

    std::string CurrentLogin;  // upper case; empty when nobody is logged in
    int CurrentIndex = 0;      // 1-based index of the message under examination
    std::string HeaderText;
    std::string BodyText;
    std::string TimeText;
    bool HasGeneral = false;
    bool HasPersonal = false;

  private:
    RunEnd check();
    void readStartSettings();
    void testCustomSound();
    RunEnd openAndReadDatabase();
    RunEnd showActive(bool personal);
    // The activity test of message CurrentIndex, given what the scan has just looked at.
    int IsActiveNow(const MessageScan& message);
    void playEndSound(const std::string& appDirectory);

    CheckerServices services_;
    MessageDatabase& db_;
    // The day the activity test judges by: read when the scan starts and again after each
    // box, so a box left open past midnight has the later messages judged by the new day.
    Date today_;
    // The activity test of today_, made again when the day moves on.
    std::optional<ActivityTest> activity_;
    Date activityDay_;

    // Read once at the start and kept for the whole run, even after the custom-sound reset.
    bool autoEnter_ = false;
    std::string customSound_;
    int selectedSound_ = 1;
};

}  // namespace tarnwick::checker
