// The menu commands and buttons of the main window that start another program of the suite,
// and what they share with the options window.

#include "launchers.h"

#include <QAction>

#include "about_window.h"
#include "catalogue.h"
#include "main_window.h"
#include "msg_options.h"
#include "preview_line.h"
#include "settings.h"
#include "suite_program.h"
#include "time_frame.h"

namespace tarnwick::editor {

namespace {

using catalogue::kCalendarWarning;
using catalogue::kCheckerMissing;
using catalogue::kHelpMissing;
using catalogue::kPrintMissing;

}  // namespace

bool StartSuiteProgram(EditorServices& services, const std::string& file,
                       const std::vector<std::string>& arguments, WindowStyle style,
                       int missingMessage) {
    return tarnwick::StartSuiteProgram(services.files, services.launcher, services.dialogs, file,
                                       arguments, style, missingMessage);
}

void StartHelpViewer(EditorServices& services, const std::string& tag) {
    std::vector<std::string> arguments;
    if (!tag.empty()) arguments.push_back(tag);
    StartSuiteProgram(services, kHelpFile, arguments, WindowStyle::Normal, kHelpMissing);
}

std::string PreviewLine(const MessageRecord& message) {
    const std::string salutation = message.ToWhom.empty() ? "" : message.ToWhom + ",";
    return EscapePreviewField(salutation) + kPreviewSeparator + EscapePreviewField(message.Body) +
           kPreviewSeparator + EscapePreviewField(TimeHandler(message));
}

void Main::Preview() {
    if (CurrentMessage < 1 || CurrentMessage > db_.MessageCount) return;
    // The stored message, not the fields: edits not yet saved with Change are not shown.
    StartSuiteProgram(services_, kCheckerFile, {PreviewLine(db_.Messages(CurrentMessage))},
                      WindowStyle::Normal, kCheckerMissing);
}

void Main::Preview_Click() {
    Preview();
}

void Main::MenuHelp_Click() {
    StartHelpViewer(services_, "");
}

void Main::WhatsThis_Click() {
    StartHelpViewer(services_, HelpTag);
}

void Main::MenuPrint_Click() {
    // The printing program reads the file, so it must hold what the user sees.
    WriteChanges();
    StartSuiteProgram(services_, kPrintFile, {}, WindowStyle::Normal, kPrintMissing);
}

void Main::MenuCheck_Click() {
    WriteChanges();
    StartSuiteProgram(services_, kCheckerFile, {}, WindowStyle::Normal, kCheckerMissing);
}

void Main::MenuAbout_Click() {
    OpenAboutBox(services_.settings, services_.files, services_.launcher, services_.dialogs, this);
}

void Main::MenuCalendar_Click() {
    if (!dateTimeTool_) return;
    if (ReadBool(services_.settings, keys::CalendarMsg)) {
        const int answer = ShowCatalogMessage(services_.dialogs, kCalendarWarning);
        WriteBool(services_.settings, keys::CalendarMsg, answer != box::AnswerNo);
    }
    // The warning only warns: the settings open whatever the answer.
    StartFoundProgram(services_.launcher, services_.dialogs, dateTimeTool_->program,
                      dateTimeTool_->arguments, WindowStyle::Normal);
}

void Main::MenuMsgOptions_Click() {
    MsgOptions options(services_, this);
    options.Load();
    options.exec();
}

}  // namespace tarnwick::editor
