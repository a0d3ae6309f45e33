// The main window explaining itself: the hint in panel 3 of the status bar for whatever the
// pointer is over, and the help topic of each control for "What's This?".

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include "control_help.h"
#include "edit_menu.h"
#include "main_window.h"
#include "masked_field.h"
#include "message_form.h"
#include "message_list.h"

namespace tarnwick::editor {

namespace {
// Each of these tags is used twice in CreateHelp, for the field itself and for its EditMenu.
// Sharing the constant keeps both ways to the same help topic.
constexpr const char* kToWhomTag = "whom to be reminded, field";
constexpr const char* kBodyTag = "what to be reminded of, field";
}  // namespace

// Registers the controls with ControlHelp in three rounds (hints, controls that leave the hint
// alone, topic tags), then starts it and adds the text fields' menus. The panels, menus, form,
// list and buttons must exist by now, as their pointers are used here.
void Main::CreateHelp() {
    help_ = new ControlHelp(this, panels_[3], menus_.WhatsThisPopup, HelpTag);
    ControlHelp& h = *help_;

    h.AddHint(this, kCreditText);
    h.AddHint(centralWidget(), kCreditText);
    // A field and its label share one hint. The casts are needed because the two have different
    // pointer types, and a braced list in a for loop must have one element type.
    for (QWidget* control :
         {static_cast<QWidget*>(form_->body()), static_cast<QWidget*>(form_->Labels(1))}) {
        h.AddHint(control, "The message to be reminded of");
    }
    for (QWidget* control :
         {static_cast<QWidget*>(form_->towhom()), static_cast<QWidget*>(form_->Labels(2))}) {
        h.AddHint(control, "Personalizes a message to a single user");
    }
    h.AddHint(list_, "A list of all the saved messages");
    h.AddHint(form_->Picture(2), "The date and time frames of a message");
    for (int i : {3, 4, 5}) h.AddHint(form_->Labels(i), "The date and time frames of a message");
    h.AddHint(form_->Picture(0), "Prefix for a general time frame");
    h.AddHint(form_->Picture(1), "Suffix for a general time frame");
    h.AddHint(form_->Picture(3), "Sets what day a message can appear on");
    for (int i = 1; i <= 8; ++i)
        h.AddHint(form_->dayofweek(i), "Sets what day a message can appear on");
    const char* checkmarkHints[] = {
        "Message will delete itself when expired", "Toggles from simple to complex dates",
        "Toggles from simple to complex times", "Stops message from appearing when active",
        "Toggles from precise to general times"};
    // Controls count from 1 and the array from 0: Checkmarks(1) gets checkmarkHints[0], about
    // deleting on expiry, and Checkmarks(5) gets checkmarkHints[4]. Reordering the texts would put
    // them on the wrong boxes.
    for (int i = 1; i <= 5; ++i) h.AddHint(form_->Checkmarks(i), checkmarkHints[i - 1]);
    const char* buttonHints[] = {
        "Resets all the message fields to default", "Adds a new message to the database",
        "Changes the current message's data",       "Deletes current message from database",
        "Shows preview of the message when active", "Exits the Tarnwick Editor"};
    for (int i = 1; i <= 6; ++i) h.AddHint(buttons[i], buttonHints[i - 1]);
    // These eight boxes get a function in place of a fixed text, so the form supplies the wording
    // when the function is called.
    for (int i = 1; i <= 8; ++i)
        h.AddHint(form_->timeofday(i), [this] { return form_->TimeOfDayHint(); });
    // The typing fields, the status bar, the separator and the menus leave the hint alone.
    for (int i = 1; i <= 2; ++i) {
        h.AddSilent(form_->dates(i));
        h.AddSilent(form_->times(i));
    }
    h.AddSilent(StatusBar);
    h.AddSilent(Line);
    h.AddSilent(menuBar());

    h.AddTag(form_->towhom(), kToWhomTag);
    h.AddTag(form_->body(), kBodyTag);
    h.AddTag(list_, "message database");
    const char* buttonTags[] = {"new, button",    "add, button",     "change, button",
                                "delete, button", "preview, button", "quit, button"};
    // buttonTags follows the same order as buttonHints: buttons[4] has the hint about deleting and
    // the tag "delete, button". A change to one array needs the same change in the other.
    for (int i = 1; i <= 6; ++i) h.AddTag(buttons[i], buttonTags[i - 1]);
    const char* checkmarkTags[] = {
        "delete on expire, checkbox", "single date frame, checkbox", "single time range, checkbox",
        "suspend for 1 revolution, checkbox", "specific time range, checkbox"};
    for (int i = 1; i <= 5; ++i) h.AddTag(form_->Checkmarks(i), checkmarkTags[i - 1]);
    // The boxes of each group share one topic, so the index does not enter the tag.
    for (int i = 1; i <= 8; ++i) {
        h.AddTag(form_->timeofday(i), "time of day, checkbox");
        h.AddTag(form_->dayofweek(i), "day of week, checkbox");
    }
    h.Start();

    // The text fields offer their editing commands below "What's This?".
    new EditMenu(form_->towhom(), menus_.WhatsThis, [this] { HelpTag = kToWhomTag; });
    // WhatsThis_Click passes on whatever HelpTag holds, so the tag is set before the menu shows;
    // otherwise the item could open the topic of a control chosen earlier.
    new EditMenu(form_->body(), menus_.WhatsThis, [this] { HelpTag = kBodyTag; });
}

}  // namespace tarnwick::editor
