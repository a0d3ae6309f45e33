#include "checker_run.h"

#include <string_view>

#include "activity.h"
#include "calendar.h"
#include "catalogue.h"
#include "preview_line.h"
#include "program_files.h"
#include "settings.h"
#include "time_frame.h"
#include "utf8.h"

namespace tarnwick::checker {

namespace {

using catalogue::kCustomSoundMissing;
using catalogue::kNoMessagesForLogin;
constexpr const char* kBodyIndent = "     ";

std::string AsUtf8(const std::string& field) {
    return utf8::IsWellFormed(field) ? field : Cp1252ToUtf8(field);
}

}  // namespace

std::string CommandLineOf(const std::vector<std::string>& arguments) {
    std::string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ' ';
        line += arguments[i];
    }
    return line;
}

PreviewFields SplitPreviewLine(const std::string& commandLine) {
    std::vector<std::string> fields(1);
    const std::string_view line = commandLine;
    for (std::size_t i = 0; i < commandLine.size(); ++i) {
        auto byte = static_cast<unsigned char>(commandLine[i]);
        bool utf8Separator = byte == 0xC3 && i + 1 < commandLine.size() &&
                             static_cast<unsigned char>(commandLine[i + 1]) == 0xBF;
        if (commandLine[i] == kPreviewEscape) {
            // The escape the editor puts before a character of the text itself; anything
            // else after it leaves it as the character it is.
            const std::string_view rest = line.substr(i + 1);
            if (rest.starts_with(kPreviewSeparator)) {
                fields.back() += kPreviewSeparator;
                i += 2;
                continue;
            }
            if (rest.starts_with(kPreviewEscape)) {
                fields.back() += kPreviewEscape;
                ++i;
                continue;
            }
        }
        if (fields.size() < 3 && (byte == 0xFF || utf8Separator)) {
            if (utf8Separator) ++i;
            fields.emplace_back();
        } else if (byte == 0xFF) {
            // A further separator belongs to the time text; kept as the character it
            // stands for, so the rest of the field is not taken for a single-byte text.
            fields.back() += "\xC3\xBF";
        } else {
            fields.back() += commandLine[i];
        }
    }
    if (fields.size() == 1) fields.insert(fields.begin(), "");  // no separator: all body
    fields.resize(3);
    return {AsUtf8(fields[0]), kBodyIndent + AsUtf8(fields[1]), AsUtf8(fields[2])};
}

int IconCode(int selectedIcon) {
    return box::IconForChoice(selectedIcon);
}

std::string EndSoundPath(const std::string& appDirectory) {
    return appDirectory + "/" + kCheckerEndSound;
}

CheckerRun::CheckerRun(const CheckerServices& services, MessageDatabase& database)
    : services_(services), db_(database) {}

RunEnd CheckerRun::Run(const std::vector<std::string>& arguments) {
    if (!services_.instances.TryAcquire(kProgramName)) return RunEnd::AlreadyRunning;
    readStartSettings();
    std::string commandLine = CommandLineOf(arguments);
    if (!commandLine.empty()) return ShowPreview(commandLine);
    testCustomSound();
    RunEnd end = check();
    // Whichever way the run ended, the handle goes without the count being written: the
    // only write a check makes is an erased suspension.
    db_.Close();
    return end;
}

void CheckerRun::readStartSettings() {
    autoEnter_ = ReadBool(services_.settings, keys::AutoEnter);
    customSound_ = ReadText(services_.settings, keys::CustomSound);
    selectedSound_ = ReadInt(services_.settings, keys::SelectedSound);
}

void CheckerRun::testCustomSound() {
    if (FileFound(services_.files, customSound_) || selectedSound_ != 3) return;
    ShowCatalogMessage(services_.dialogs, kCustomSoundMissing, customSound_);
    // Only the stored choice is reset; this run still hands the missing file to the player,
    // which then sounds the default, as the box has just said.
    WriteText(services_.settings, keys::CustomSound, "");
    WriteInt(services_.settings, keys::SelectedSound, 1);
}

RunEnd CheckerRun::check() {
    if (RunEnd end = openAndReadDatabase(); end != RunEnd::Finished) return end;

    if (!autoEnter_) {
        if (AskLogin() == LoginResult::UnknownLogin) return RunEnd::UnknownLogin;
    } else {
        CurrentLogin = ReadText(services_.settings, keys::Login);
        if (CurrentLogin.empty() && AskLogin() == LoginResult::UnknownLogin)
            return RunEnd::UnknownLogin;
    }

    today_ = services_.clock.Today();
    if (HasGeneral && showActive(false) == RunEnd::Cancelled) return RunEnd::Cancelled;
    if (HasPersonal && showActive(true) == RunEnd::Cancelled) return RunEnd::Cancelled;

    playEndSound(ReadText(services_.settings, keys::AppDirectory));
    return RunEnd::Finished;
}

RunEnd CheckerRun::openAndReadDatabase() {
    // The checker only needs to read: a file it may not write still shows its messages,
    // and the suspensions it cannot erase are judged again at the next run.
    db_.SetReadOnlyFallback(true);
    const OpenStatus opened = db_.Open();
    if (opened == OpenStatus::NotARegularFile || opened == OpenStatus::NoAccess) {
        // The reason is the whole story: what the name stands for, or whom to ask.
        services_.dialogs.MessageBox(db_.LastError(), box::Critical | box::Ok, kSuiteTitle);
        return RunEnd::DatabaseUnavailable;
    }
    RecordStatus status = opened == OpenStatus::Ok ? RecordStatus::Ok : RecordStatus::CannotOpen;
    if (status == RecordStatus::Ok && db_.Damaged() != Damage::None) {
        // A reminder that can be shown is shown; the box says what is wrong and where to
        // mend it.
        services_.dialogs.MessageBox(db_.DamageText(), box::Exclamation | box::Ok, kSuiteTitle);
    }
    // A message is decoded only for the box that shows it.
    if (status == RecordStatus::Ok) {
        status = db_.ReadAll(MessageDatabase::Blocks::WholeOnly, MessageDatabase::Bodies::OnDemand);
    }
    if (status == RecordStatus::Ok && db_.MessageCount <= 0) return RunEnd::EmptyDatabase;
    if (status == RecordStatus::Ok) {
        for (int i = 1; i <= db_.MessageCount && !(HasGeneral && HasPersonal); ++i)
            (db_.Scan(i).ToWhom.empty() ? HasGeneral : HasPersonal) = true;
    }
    if (status != RecordStatus::Ok) {
        // A file we cannot read is not a reminder we may silently skip: say so, and leave
        // the file as it is.
        services_.dialogs.MessageBox("The message file " + db_.Path() +
                                         " could not be read, so no messages can be shown.\n" +
                                         db_.LastError(),
                                     box::Critical | box::Ok, kSuiteTitle);
        return RunEnd::DatabaseUnavailable;
    }
    return RunEnd::Finished;
}

RunEnd CheckerRun::showActive(bool personal) {
    NameMatcher login(CurrentLogin);
    for (CurrentIndex = 1; CurrentIndex <= db_.MessageCount; ++CurrentIndex) {
        const MessageScan scanned = db_.Scan(CurrentIndex);
        bool addressed = personal ? login.Matches(scanned) : scanned.ToWhom.empty();
        if (!addressed || IsActiveNow(scanned) != 1) continue;
        const MessageRecord& message = db_.Messages(CurrentIndex);
        HeaderText = personal ? "Message To: " + message.ToWhom : "";
        BodyText = message.Body;
        TimeText = TimeHandler(message);
        if (ShowMessage() == MessageAnswer::Cancelled) return RunEnd::Cancelled;
        today_ = services_.clock.Today();
    }
    return RunEnd::Finished;
}

int CheckerRun::IsActiveNow(const MessageScan& message) {
    if (!activity_ || activityDay_ != today_) {
        activity_.emplace(db_, today_);
        activityDay_ = today_;
    }
    return activity_->IsActiveNow(CurrentIndex, message);
}

RunEnd CheckerRun::ShowPreview(const std::string& commandLine) {
    PreviewFields fields = SplitPreviewLine(commandLine);
    HeaderText = fields.HeaderText;
    BodyText = fields.BodyText;
    TimeText = fields.TimeText;
    return ShowMessage() == MessageAnswer::Cancelled ? RunEnd::PreviewCancelled
                                                     : RunEnd::PreviewClosed;
}

LoginResult CheckerRun::AskLogin() {
    CurrentLogin = UpperCase(services_.dialogs.InputBox(kLoginPrompt, kSuiteTitle));
    if (CurrentLogin.empty()) return LoginResult::Continue;
    NameMatcher login(CurrentLogin);
    for (CurrentIndex = 1; CurrentIndex <= db_.MessageCount; ++CurrentIndex) {
        if (login.Matches(db_.Scan(CurrentIndex))) {
            WriteText(services_.settings, keys::Login, CurrentLogin);
            return LoginResult::Continue;
        }
    }
    ShowCatalogMessage(services_.dialogs, kNoMessagesForLogin, CurrentLogin);
    return LoginResult::UnknownLogin;
}

MessageAnswer CheckerRun::ShowMessage() {
    int selectedIcon = ReadInt(services_.settings, keys::SelectedIcon);
    std::string appDirectory = ReadText(services_.settings, keys::AppDirectory);
    int code = IconCode(selectedIcon) + box::OkCancel;

    DateTime now = services_.clock.Now();
    std::string text = HeaderText + "\n" + BodyText + "\n\n" + TimeText + "\n" +
                       "It is currently " + MediumTime(now) + " on " +
                       services_.clock.LongDate(now.date) + " ";

    // Default Beep plays nothing here: the box sounds its own alert for its icon.
    if (selectedSound_ == 3) {
        services_.player.PlayWave(customSound_);
    } else if (selectedSound_ == 2) {
        // A silent loop holds the sound device, so the box's alert gives way to it.
        services_.player.PlayWave(EndSoundPath(appDirectory), sound::Async | sound::Loop);
    }

    if (services_.dialogs.MessageBox(text, code, kSuiteTitle) == box::AnswerCancel) {
        playEndSound(appDirectory);
        return MessageAnswer::Cancelled;
    }
    return MessageAnswer::Ok;
}

void CheckerRun::playEndSound(const std::string& appDirectory) {
    services_.player.PlayWave(EndSoundPath(appDirectory));
}

}  // namespace tarnwick::checker
