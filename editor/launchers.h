#pragma once
// Starting the other programs of the suite from the editor's windows. Every program lives in
// the home directory, the editor's current directory, and is tested for before it is started.

#include <optional>
#include <string>
#include <vector>

#include "editor_services.h"
#include "launcher.h"
#include "program_files.h"

class QWidget;

namespace tarnwick::editor {

// Starts file with the arguments and does not wait. When the file is missing the catalogue
// message missingMessage says so; when it is there but cannot be started, a box says that.
// True when the program was started.
bool StartSuiteProgram(EditorServices& services, const std::string& file,
                       const std::vector<std::string>& arguments, WindowStyle style,
                       int missingMessage);

// The help viewer on the topic titled tag, or without a topic when tag is empty.
void StartHelpViewer(EditorServices& services, const std::string& tag);

// The checker's preview line for one message as stored: the salutation ("bob, jim," or empty
// for everybody), the text and the time-frame text, separated by character 255, with each
// field's own characters 255 escaped. It travels as one argument, so that the checker, joining its
// arguments with a space, reads back exactly these characters, runs of spaces and line feeds
// included.
std::string PreviewLine(const MessageRecord& message);

// The menu commands that start another program: the help viewer, the printing program, the
// checker (for a check, or to preview one message), the date and time settings and the
// about box. The checker and the printing program read the file, so the window commits it
// before it asks for them.
class Launchers {
  public:
    // window is the parent of the plain About window.
    Launchers(EditorServices& services, QWidget* window);

    // Looks for the desktop's date and time settings, once at start-up; true when there are.
    bool FindCalendar();

    void Help();
    void WhatsThis(const std::string& tag);
    void Print();
    void Check();
    // The checker showing message as stored.
    void Preview(const MessageRecord& message);
    void About();
    void Calendar();

  private:
    EditorServices& services_;
    QWidget* window_;
    std::optional<ToolCommand> dateTimeTool_;
};

}  // namespace tarnwick::editor
