/*
 * Lets the user choose the sound and the icon that go with messages, and keeps the choice in the
 * settings. The constructor builds the controls and their help; Load must then run before each
 * showing, since it fills the options from the settings and leaves one selected in each group.
 * Selecting an option, by click or from code, runs a handler that updates the sound button or the
 * preview. Until Apply the picks live only in the radio buttons and FileName, so Cancel just
 * closes and the next Load overwrites them. Placement takes two passes: a nominal one while
 * hidden, then a final one once the window manager's frame is known.
 */
#include "msg_options.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <functional>

#include "control_help.h"
#include "dialogs.h"
#include "geometry.h"
#include "launchers.h"
#include "main_window.h"
#include "qt_dialogs.h"
#include "settings.h"
#include "task_bar.h"
#include "window_fonts.h"

namespace tarnwick::editor {

namespace {

// Both are outer sizes, frame included: 5055 twips at 15 to the pixel give 337, and 2700 give 180.
constexpr int kOuterWidth = Px(kOptionsWidthTwips);
constexpr int kOuterHeight = Px(kOptionsHeightTwips);

// Returns the control with its own type, so that it can be created, named and stored in one
// expression.
template <typename Control>
Control* Named(Control* control, const QString& name) {
    control->setObjectName(name);
    control->setFont(SansSerifFont(8.25, false));
    return control;
}

// Options down frame, one a caption, numbered from 1 in name and in group, each of size and
// pitch apart; selected(i) runs whenever option i becomes the one selected, by a click or
// from code.
template <std::size_t N>
void AddOptions(QGroupBox* frame, QButtonGroup* group, const char* name,
                const char* const (&captions)[N], OneBased<QRadioButton*, N>& options, QSize size,
                int pitch, const std::function<void(int)>& selected) {
    for (int i = 1; i <= static_cast<int>(N); ++i) {
        // Captions count from 0 and options from 1, hence the i - 1.
        QRadioButton* option =
            Named(new QRadioButton(captions[i - 1], frame), QString("%1(%2)").arg(name).arg(i));
        options[i] = option;
        // With the sounds' pitch of 19 the third option starts at 16 + 2 * 19 = 54 and, 18 high,
        // ends at 72, just above the sound button at 74.
        option->setGeometry(10, 16 + (i - 1) * pitch, size.width(), size.height());
        // The id given here is what Selected() returns and Apply stores, so it must stay equal to
        // the option's number.
        group->addButton(option, i);
        // A change of selection toggles two buttons, the one let go and the one taken; only the
        // latter may report. The lambda keeps its own copy of selected, as the caller's function
        // object is gone once AddOptions returns.
        QObject::connect(option, &QRadioButton::toggled, group, [selected, i](bool checked) {
            if (checked) selected(i);
        });
    }
}

// A stored choice outside the window's options reads as the first one, as a missing one does.
int Choice(std::int16_t stored, int options) {
    // With 3 options a stored 3 stays 3, while 0, 4 or -1 becomes 1, so the result can index the
    // options directly.
    return stored >= 1 && stored <= options ? stored : 1;
}

}  // namespace

MsgOptions::MsgOptions(EditorServices& services, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      services_(services) {
    setObjectName("MsgOptions");
    setWindowTitle("Tarnwick Message Options");
    setModal(true);
    // A first guess at the inner size, from a nominal frame; Place() corrects it once the real
    // frame can be measured.
    setFixedSize(QSize(kOuterWidth, kOuterHeight) - kNominalToolFrame);
    CreateControls();
    // Must follow CreateControls(), whose controls it hands over as pointers.
    CreateHelp();
}

void MsgOptions::CreateControls() {
    Frames[1] = Named(new QGroupBox("Sound Options", this), "Frames(1)");
    Frames[1]->setGeometry(6, 2, 150, 104);
    sounds_ = new QButtonGroup(this);
    const char* const sounds[] = {"Default Beep", "No Beep", "Custom Sound"};
    // AddOptions selects nothing, so the handler cannot run before Soundbtn is created below.
    AddOptions(Frames[1], sounds_, "SoundOptions", sounds, SoundOptions, {134, 18}, 19,
               [this](int i) { SoundOptions_Click(i); });
    Soundbtn = Named(new QPushButton("Select Sound", Frames[1]), "Soundbtn");
    Soundbtn->setGeometry(10, 74, 130, 24);
    Soundbtn->setEnabled(false);
    connect(Soundbtn, &QPushButton::clicked, this, &MsgOptions::Soundbtn_Click);

    Frames[2] = Named(new QGroupBox("Icon Options", this), "Frames(2)");
    Frames[2]->setGeometry(162, 2, 163, 128);
    icons_ = new QButtonGroup(this);
    const char* const icons[] = {"Critical", "Exclamation", "Information", "Question", "No Icon"};
    AddOptions(Frames[2], icons_, "IconOptions", icons, IconOptions, {96, 20}, 21,
               [this](int i) { IconOptions_Click(i); });
    // The very pictures the checker's boxes show for each choice.
    for (int i = 1; i <= 5; ++i) {
        IconPreview[i] = Named(new QLabel(Frames[2]), QString("IconPreview(%1)").arg(i));
        IconPreview[i]->setGeometry(111, 38, 44, 44);
        IconPreview[i]->setAlignment(Qt::AlignCenter);
        // The first four labels are hidden stores of one picture each, all in the same spot; the
        // fifth, left empty here, is the one in sight.
        if (i <= 4) {
            IconPreview[i]->setPixmap(BoxIconPicture(box::IconForChoice(i)));
            IconPreview[i]->hide();
        }
    }
    Preview = Named(new QLabel("Preview", Frames[2]), "Preview");
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setGeometry(106, 16, 54, 18);

    Applybtn = Named(new QPushButton("Apply", this), "Applybtn");
    Applybtn->setGeometry(6, 108, 72, 24);
    // Enter presses Apply, unless the focus is on another button: that one is pressed then,
    // as every button of a dialog takes Enter while it has the focus.
    Applybtn->setDefault(true);
    connect(Applybtn, &QPushButton::clicked, this, &MsgOptions::Applybtn_Click);
    CancelBtn = Named(new QPushButton("Cancel", this), "CancelBtn");
    CancelBtn->setGeometry(84, 108, 72, 24);
    connect(CancelBtn, &QPushButton::clicked, this, &MsgOptions::CancelBtn_Click);

    Status = Named(new QLabel(kCreditText, this), "Status");
    Status->setAlignment(Qt::AlignCenter);
    PlaceStatus();

    WhatsThisPopup = new QMenu(this);
    WhatsThisPopup->setObjectName("WhatsThisPopup");
    WhatsThis = WhatsThisPopup->addAction("What's This?");
    // HelpTag is read when the entry is chosen, not now, so the topic is that of the control
    // pressed last.
    connect(WhatsThis, &QAction::triggered, this, [this] { StartHelpViewer(services_, HelpTag); });
}

void MsgOptions::CreateHelp() {
    help_ = new ControlHelp(this, Status, WhatsThisPopup, HelpTag);
    ControlHelp& h = *help_;
    h.AddHint(this, kCreditText);
    h.AddHint(Status, kCreditText);
    h.AddHint(Frames[1], "Select your desired sound effects or choose no sounds");
    h.AddHint(Frames[2], "Select your desired icon for when your messages pop up");
    const char* soundHints[] = {"Windows will play the default beep for your messages",
                                "No sound will be played for your messages",
                                "Have your own sound effect played for your messages"};
    for (int i = 1; i <= 3; ++i) {
        h.AddHint(SoundOptions[i], soundHints[i - 1]);
        h.AddTag(SoundOptions[i], "sound options");
    }
    h.AddHint(Soundbtn, "Locate your custom sound effect");
    h.AddTag(Soundbtn, "select sound, button");
    const char* iconHints[] = {"Shows a stop sign when your messages pop up",
                               "Shows an exclamation point when your messages pop up",
                               "Shows an artistic  i  when your messages pop up",
                               "Shows a question mark when your messages pop up",
                               "Does not display an icon when your messages pop up"};
    for (int i = 1; i <= 5; ++i) {
        h.AddHint(IconOptions[i], iconHints[i - 1]);
        h.AddTag(IconOptions[i], "icon options");
    }
    h.AddSilent(Preview);
    // Only the fifth preview is registered, since the other four stay hidden.
    h.AddSilent(IconPreview[5]);
    h.AddHint(Applybtn, "Save your changes and leave this menu");
    h.AddTag(Applybtn, "apply, button");
    h.AddHint(CancelBtn, "Cancel any changes you've made and exit this menu");
    h.AddTag(CancelBtn, "Cancel, Button - Message Options Menu");
    // The frames have help, but no topic: the viewer opens on its list.
    h.AddTag(Frames[1], "");
    h.AddTag(Frames[2], "");
    h.Start();
}

void MsgOptions::Load() {
    // Also drops a file picked in an earlier showing but never applied.
    FileName = QString::fromStdString(ReadText(services_.settings, keys::CustomSound));
    SoundOptions[Choice(ReadInt(services_.settings, keys::SelectedSound), 3)]->setChecked(true);
    IconOptions[Choice(ReadInt(services_.settings, keys::SelectedIcon), 5)]->setChecked(true);
    KeepOffTaskBar(this);
    Place();
}

int MsgOptions::Selected(const QButtonGroup* group) const {
    // Qt gives -1 when no button is checked, which Load() rules out.
    return group->checkedId();
}

void MsgOptions::SoundOptions_Click(int) {
    Soundbtn->setEnabled(SoundOptions[3]->isChecked());
}

void MsgOptions::IconOptions_Click(int index) {
    if (index <= 4) {
        // The hidden label with the same number supplies the picture; choice 5 has none and
        // empties the preview.
        IconPreview[5]->setPixmap(IconPreview[index]->pixmap());
    } else {
        IconPreview[5]->clear();
    }
}

void MsgOptions::Soundbtn_Click() {
    // Wherever the dialog goes, the suite's programs and messages are found from the home
    // directory, which must stay the current one.
    const QString home = QDir::currentPath();

    QFileDialog dialog(this, "Tarnwick Custom Sounds");
    dialog.setObjectName("CmD");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({"Wave Files (*.wav)", "All Files (*)"});
    const QFileInfo current(FileName);
    // Only the folder has to exist: if the sound file itself is gone, the dialog still opens where
    // it was.
    if (!FileName.isEmpty() && current.absoluteDir().exists()) {
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    } else {
        const std::optional<std::string> structure = services_.files.Resolve("Structure");
        dialog.setDirectory(structure ? QDir(home).filePath(QString::fromStdString(*structure))
                                      : home);
    }
    if (ShowFileDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        // Held in memory only; a cancelled dialog leaves the earlier name in place.
        FileName = dialog.selectedFiles().front();
    }
    QDir::setCurrent(home);
}

int MsgOptions::ShowFileDialog(QFileDialog& dialog) {
    // Being virtual, this lets a subclass answer without a modal loop; the caller uses just the
    // result and the dialog's selected files.
    return dialog.exec();
}

void MsgOptions::Applybtn_Click() {
    const int sound = Selected(sounds_);
    // With another sound selected the stored path is left alone, so an earlier custom sound can be
    // chosen again later.
    if (sound == 3) WriteText(services_.settings, keys::CustomSound, FileName.toStdString());
    WriteInt(services_.settings, keys::SelectedSound, static_cast<std::int16_t>(sound));
    WriteInt(services_.settings, keys::SelectedIcon, static_cast<std::int16_t>(Selected(icons_)));
    accept();
}

void MsgOptions::CancelBtn_Click() {
    reject();
}

// Across the bottom, whatever height the window manager's frame leaves the window.
void MsgOptions::PlaceStatus() {
    Status->setGeometry(0, height() - 18, width(), 17);
}

void MsgOptions::resizeEvent(QResizeEvent* event) {
    // Status exists by now although the constructor sets the size before creating it: Qt holds
    // back a hidden widget's resize event until it is shown.
    QDialog::resizeEvent(event);
    PlaceStatus();
}

bool MsgOptions::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // Tried again on later events until Place() succeeds; after that, events no longer recentre
    // the window, and the user can move it.
    if (!placed_ && isVisible() && MayBeFramed(*event)) Place();
    return handled;
}

// The outer frame is the window's size; the inner area is what the window manager's frame
// leaves of it, known only once the window is framed.
void MsgOptions::Place() {
    // While hidden, or if the fit fails, placed_ stays false and the window is only centred, by
    // its full outer size.
    if (isVisible() && FitToFrame(*this, {kOuterWidth, kOuterHeight})) placed_ = true;
    CentreOnScreen(*this, {kOuterWidth, kOuterHeight});
}

}  // namespace tarnwick::editor
