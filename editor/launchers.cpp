/*
 * Turns the window's commands into starts of other programs. Those of the suite go through
 * StartSuiteProgram, which takes the parts it needs out of EditorServices; Check and Preview start
 * the same program and differ only in the argument. Calendar goes another way: it runs the tool
 * that FindCalendar stored, so FindCalendar has to come first.
 */
#include "launchers.h"

#include "about_window.h"
#include "catalogue.h"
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
    // The qualified name picks the function of the enclosing namespace, which takes the services
    // one by one.
    return tarnwick::StartSuiteProgram(services.files, services.launcher, services.dialogs, file,
                                       arguments, style, missingMessage);
}

void StartHelpViewer(EditorServices& services, const std::string& tag) {
    std::vector<std::string> arguments;
    // Without a tag the viewer gets no argument at all, not an empty one.
    if (!tag.empty()) arguments.push_back(tag);
    StartSuiteProgram(services, kHelpFile, arguments, WindowStyle::Normal, kHelpMissing);
}

std::string PreviewLine(const MessageRecord& message) {
    const std::string salutation = message.ToWhom.empty() ? "" : message.ToWhom + ",";
    // Each field is escaped before the separators go in, so that only the two added here stand
    // unescaped.
    return EscapePreviewField(salutation) + kPreviewSeparator + EscapePreviewField(message.Body) +
           kPreviewSeparator + EscapePreviewField(TimeHandler(message));
}

// Keeps a reference to services, which must therefore outlive this object.
Launchers::Launchers(EditorServices& services, QWidget* window)
    : services_(services), window_(window) {}

bool Launchers::FindCalendar() {
    if (services_.findDateTimeTool) dateTimeTool_ = services_.findDateTimeTool();
    return dateTimeTool_.has_value();
}

void Launchers::Preview(const MessageRecord& message) {
    StartSuiteProgram(services_, kCheckerFile, {PreviewLine(message)}, WindowStyle::Normal,
                      kCheckerMissing);
}

void Launchers::Help() {
    StartHelpViewer(services_, "");
}

void Launchers::WhatsThis(const std::string& tag) {
    StartHelpViewer(services_, tag);
}

void Launchers::Print() {
    StartSuiteProgram(services_, kPrintFile, {}, WindowStyle::Normal, kPrintMissing);
}

void Launchers::Check() {
    StartSuiteProgram(services_, kCheckerFile, {}, WindowStyle::Normal, kCheckerMissing);
}

void Launchers::About() {
    OpenAboutBox(services_.settings, services_.files, services_.launcher, services_.dialogs,
                 window_);
}

void Launchers::Calendar() {
    // Empty until FindCalendar has found a tool; the command then does nothing.
    if (!dateTimeTool_) return;
    if (ReadBool(services_.settings, keys::CalendarMsg)) {
        const int answer = ShowCatalogMessage(services_.dialogs, kCalendarWarning);
        // Answering No stores false, and later calls skip the warning; another answer stores true
        // again.
        WriteBool(services_.settings, keys::CalendarMsg, answer != box::AnswerNo);
    }
    // The warning only warns: the settings open whatever the answer.
    StartFoundProgram(services_.launcher, services_.dialogs, dateTimeTool_->program,
                      dateTimeTool_->arguments, WindowStyle::Normal);
}

}  // namespace tarnwick::editor
