// The options window: loading and applying the three settings, the sound file dialog, the
// icon preview against the checker's own boxes, the hints and What's This.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "checker_run.h"
#include "editor_fixture.h"
#include "modal.h"
#include "msg_options.h"
#include "pointer.h"
#include "qt_dialogs.h"
#include "settings.h"

namespace tarnwick::editor::testing {
namespace {

// The options window with its file dialog answered by the test instead of the user.
class AnsweredOptions : public MsgOptions {
  public:
    using MsgOptions::MsgOptions;
    // Stands in for the user: gets the dialog as the window set it up and returns the dialog's
    // result code. Open makes a new window with this empty, so a test sets it after Open and
    // before the click that needs it.
    std::function<int(QFileDialog&)> answer;

  protected:
    // The dialog itself is not shown. The callback can check its title, filters and folder, and
    // call selectFile on it, before control goes back to the window.
    int ShowFileDialog(QFileDialog& dialog) override {
        EXPECT_TRUE(answer) << "a file dialog nobody expected";
        // Calling an empty std::function would throw, so an unexpected dialog counts as cancelled
        // after the failure is recorded.
        return answer ? answer(dialog) : QDialog::Rejected;
    }
};

// Holds the fakes, a temporary home directory and the window under test. A test fills settings and
// files first, calls Open, drives the window with clicks or keys, and then reads what the fakes
// recorded.
class MsgOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The window's own folder work happens in a home directory of the test's.
        saved_ = QDir::currentPath();
        ASSERT_TRUE(QDir(home_.path()).mkdir("Structure"));
        ASSERT_TRUE(QDir::setCurrent(home_.path()));
        // The fake file system keeps its own list of folders, so the folder made on disk above has
        // to be entered here as well.
        files.folders.insert("Structure");
    }
    // The order matters: waiting timers go first because their callbacks may refer to locals of
    // the finished test, then the window, while its home directory still exists. The old current
    // directory comes back before home_ is destroyed and its folder removed.
    void TearDown() override {
        StopWaitingForModals();
        options.reset();
        QDir::setCurrent(saved_);
    }

    // Replaces any earlier window, so a test can call this once for each case. Load reads the
    // settings at this point; values changed afterwards need another Open.
    void Open() {
        options = std::make_unique<AnsweredOptions>(services);
        options->Load();
        options->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options.get()));
    }

    std::string Stored(const SettingKey& key) const {
        auto it = settings.values.find({key.section, key.key});
        return it == settings.values.end() ? "<none>" : it->second;
    }

    QString Picture(QLabel* label) const { return ImageKey(label->pixmap().toImage()); }
    // Reduces an image to a short text that can be compared and printed on failure: a hash of the
    // pixels, a slash and the width.
    static QString ImageKey(const QImage& image) {
        if (image.isNull()) return "<none>";
        // The same picture may be held in different pixel formats, so both sides are brought to
        // one before hashing. With four bytes to a pixel the rows need no padding, which could
        // otherwise change the hash.
        const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
        return QString::number(qHashBits(plain.constBits(), plain.sizeInBytes())) + "/" +
               QString::number(plain.width());
    }

    // The test bodies are classes derived from this one and cannot reach the private home_
    // themselves.
    QString homePath() const { return home_.path(); }

    ScriptedDialogs dialogs;
    MemorySettings settings;
    FixedClock clock{2025, 3, 7, 10, 0};
    FakeFileSystem files;
    RecordingLauncher launcher;
    FakeInstanceGuard guard;
    MessageDatabase database{"unused.rec"};
    // Built from the members above, which must therefore stay declared before it: members are
    // initialised in the order of declaration.
    EditorServices services{{dialogs, settings, clock, files, launcher, guard}, nullptr, database};
    std::unique_ptr<AnsweredOptions> options;

  private:
    QTemporaryDir home_;
    QString saved_;
};

TEST_F(MsgOptionsTest, OpensOnTheStoredChoices) {
    struct Case {
        std::map<std::string, std::string> stored;  // MsgOptions keys
        int sound;
        int icon;
        QString fileName;
    } cases[] = {
        {{}, 1, 1, ""},
        {{{"SelectedSound", "3"}, {"SelectedIcon", "5"}, {"CustomSound", "/snd/a.wav"}},
         3,
         5,
         "/snd/a.wav"},
        {{{"SelectedSound", "2"}, {"SelectedIcon", "2"}}, 2, 2, ""},
        // A choice the window does not offer reads as the first, as a missing one does.
        {{{"SelectedSound", "7"}, {"SelectedIcon", "0"}}, 1, 1, ""},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store, so a key set by one case is not read by the next.
        // The values must be in place before Open.
        settings.values.clear();
        for (const auto& [key, value] : c.stored) settings.values[{"MsgOptions", key}] = value;
        Open();
        // Names the case in a failure by its two choices: sound 3 with icon 5 gives 35.
        SCOPED_TRACE(c.sound * 10 + c.icon);
        EXPECT_EQ(options->windowTitle(), "Tarnwick Message Options");
        // The arrays are used from index 1, so an index equals the stored number. Going through
        // all the buttons also shows that the others are unchecked.
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(options->SoundOptions[i]->isChecked(), i == c.sound);
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(options->IconOptions[i]->isChecked(), i == c.icon);
        EXPECT_EQ(options->Soundbtn->isEnabled(), c.sound == 3);
        EXPECT_EQ(options->FileName, c.fileName);
        // The label at index 5 is the one that shows the picture for whatever choice is made. Its
        // pixmap is null only for choice 5, no icon.
        EXPECT_EQ(options->IconPreview[5]->pixmap().isNull(), c.icon == 5);
        EXPECT_TRUE(options->Applybtn->isDefault());
        EXPECT_EQ(options->Status->text(), kCreditText);
        // Loading must not store anything, not even the replacement for a choice out of range. The
        // list is not cleared between cases, so this covers the earlier ones too.
        EXPECT_TRUE(settings.writes.empty());
    }
}

// "Select Sound" only with "Custom Sound", however the choice was reached.
TEST_F(MsgOptionsTest, SelectSoundIsThereOnlyForACustomSound) {
    Open();
    // The window opens on choice 1. The sequence enables the button, leaves the custom sound for
    // each of the other two choices, and comes back to it in between.
    for (int i : {3, 2, 3, 1}) {
        Click(options->SoundOptions[i], Qt::LeftButton);
        EXPECT_TRUE(options->SoundOptions[i]->isChecked());
        EXPECT_EQ(options->Soundbtn->isEnabled(), i == 3) << i;
    }
}

TEST_F(MsgOptionsTest, ApplyWritesTheChoicesAndTheFileOnlyForACustomSound) {
    struct Case {
        const char* name;
        // Empty means that nothing is stored at all, neither the file nor the sound choice.
        std::string storedFile;
        int sound;
        bool pickFile;
        std::string customSound;  // what the setting holds afterwards
    } cases[] = {
        {"custom sound, a file picked", "/old.wav", 3, true, "<picked>"},
        // The file picked is dropped with the choice: the old one stays.
        {"picked, then No Beep", "/old.wav", 2, true, "/old.wav"},
        // Nothing picked: the value loaded goes back, empty on a fresh store.
        {"custom sound, nothing picked, fresh store", "", 3, false, ""},
        {"custom sound, nothing picked", "/old.wav", 3, false, "/old.wav"},
    };
    const QString picked = QDir(homePath()).filePath("Structure/ring.wav");
    // Creates an empty file for the dialog to select, since its mode accepts existing files only.
    // The temporary QFile closes it at once.
    QFile(picked).open(QIODevice::WriteOnly);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.values.clear();
        settings.writes.clear();
        if (!c.storedFile.empty()) {
            settings.values[{"MsgOptions", "CustomSound"}] = c.storedFile;
            // Differs from the 2 or 3 that each case ends on, so finding the expected number later
            // proves that Apply wrote it.
            settings.values[{"MsgOptions", "SelectedSound"}] = "1";
        }
        Open();
        // The custom sound is chosen first even in the case that ends on 2, because the file
        // button is enabled only with that choice.
        Click(options->SoundOptions[3], Qt::LeftButton);
        if (c.pickFile) {
            // Set only where a file is to be picked; in the other cases a file dialog would fail
            // the test.
            options->answer = [&](QFileDialog& dialog) {
                dialog.selectFile(picked);
                return QDialog::Accepted;
            };
            Click(options->Soundbtn, Qt::LeftButton);
            // The pick reaches the window at once but not the settings. In the second case it is
            // still held here when the sound choice moves to 2.
            EXPECT_EQ(options->FileName, picked);
        }
        Click(options->SoundOptions[c.sound], Qt::LeftButton);
        Click(options->IconOptions[4], Qt::LeftButton);
        Click(options->Applybtn, Qt::LeftButton);
        EXPECT_FALSE(options->isVisible());
        EXPECT_EQ(options->result(), QDialog::Accepted);
        EXPECT_EQ(Stored(keys::SelectedSound), std::to_string(c.sound));
        EXPECT_EQ(Stored(keys::SelectedIcon), "4");
        const std::string expected =
            c.customSound == "<picked>" ? picked.toStdString() : c.customSound;
        if (c.sound == 3) {
            EXPECT_EQ(Stored(keys::CustomSound), expected);
        } else {
            EXPECT_EQ(Stored(keys::CustomSound), c.storedFile);
            // Comparing the value alone would not notice the old name being written over itself,
            // so the record of writes must also hold no entry for this key.
            EXPECT_EQ(std::count(settings.writes.begin(), settings.writes.end(),
                                 std::pair<std::string, std::string>{"MsgOptions", "CustomSound"}),
                      0);
        }
    }
}

TEST_F(MsgOptionsTest, CancelEscapeAndTheCloseBoxWriteNothing) {
    // The three ways out differ in their path through the dialog, but each must hide it, give
    // Rejected and leave the store untouched.
    const std::function<void(MsgOptions*)> leave[] = {
        [](MsgOptions* o) { Click(o->CancelBtn, Qt::LeftButton); },
        [](MsgOptions* o) { QTest::keyClick(o, Qt::Key_Escape); },
        [](MsgOptions* o) { o->close(); },
    };
    for (const auto& how : leave) {
        Open();
        // Both clicks move away from the defaults of 1, so there are changes that could be saved
        // by mistake.
        Click(options->SoundOptions[2], Qt::LeftButton);
        Click(options->IconOptions[3], Qt::LeftButton);
        how(options.get());
        EXPECT_FALSE(options->isVisible());
        EXPECT_EQ(options->result(), QDialog::Rejected);
        EXPECT_TRUE(settings.writes.empty());
    }
}

// Enter presses the button that has the focus, and Apply only while no button has it: a
// user who tabs to Cancel and presses Enter must not have the changes saved.
TEST_F(MsgOptionsTest, EnterPressesTheFocusedButton) {
    struct Case {
        std::function<QWidget*(MsgOptions*)> focus;
        bool dialogShown;
        // Rejected is 0 and Accepted is 1, so -1 cannot be confused with the result of a closed
        // dialog.
        int result;  // -1: still open
        bool writes;
    } cases[] = {
        {[](MsgOptions* o) { return o->CancelBtn; }, false, QDialog::Rejected, false},
        {[](MsgOptions* o) { return o->Soundbtn; }, true, -1, false},
        {[](MsgOptions* o) { return o->Applybtn; }, false, QDialog::Accepted, true},
        {[](MsgOptions* o) { return o->IconOptions[3]; }, false, QDialog::Accepted, true},
    };
    for (const Case& c : cases) {
        // Makes the file button enabled from the start; a disabled button could not take the focus
        // in the second case.
        settings.values[{"MsgOptions", "SelectedSound"}] = "3";
        settings.writes.clear();
        Open();
        QApplication::setActiveWindow(options.get());
        // Keyboard focus takes effect in the active window only, so setFocus below has to wait for
        // this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(options.get()));
        Click(options->IconOptions[4], Qt::LeftButton);
        bool dialogShown = false;
        // Answered in every case, so that a dialog opening for the wrong button shows up in the
        // comparison of dialogShown.
        options->answer = [&](QFileDialog&) {
            dialogShown = true;
            return QDialog::Rejected;
        };
        QWidget* focus = c.focus(options.get());
        SCOPED_TRACE(focus->objectName().toStdString());
        // Comes after the click on the icon choice, which may itself move the focus.
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(dialogShown, c.dialogShown);
        EXPECT_EQ(options->isVisible() ? -1 : options->result(), c.result);
        EXPECT_EQ(!settings.writes.empty(), c.writes);
    }
}

TEST_F(MsgOptionsTest, TheSoundDialogOpensWhereTheSoundIsAndKeepsTheHomeDirectory) {
    // A second folder outside the home directory. It serves both as the home of a stored sound and
    // as the place the user browses to.
    QTemporaryDir elsewhere;
    const QString stored = QDir(elsewhere.path()).filePath("bell.wav");
    QFile(stored).open(QIODevice::WriteOnly);
    struct Case {
        QString customSound;
        QString opensIn;
    } cases[] = {
        {stored, elsewhere.path()},
        {"", QDir(homePath()).filePath("Structure")},
        // A sound whose folder has gone opens where the suite keeps its sounds.
        {"/no/such/folder/x.wav", QDir(homePath()).filePath("Structure")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customSound.toStdString());
        settings.values[{"MsgOptions", "CustomSound"}] = c.customSound.toStdString();
        // Without the custom sound as the stored choice the button would be disabled and the click
        // would open nothing.
        settings.values[{"MsgOptions", "SelectedSound"}] = "3";
        Open();
        options->answer = [&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Tarnwick Custom Sounds");
            EXPECT_EQ(dialog.nameFilters(), (QStringList{"Wave Files (*.wav)", "All Files (*)"}));
            EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
            // Canonical paths are compared because a temporary folder may be reached through a
            // symbolic link and so be spelled in two ways.
            EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(c.opensIn).canonicalPath());
            // The user browses to another folder, which a file dialog may make current.
            dialog.setDirectory(elsewhere.path());
            QDir::setCurrent(elsewhere.path());
            return QDialog::Rejected;
        };
        Click(options->Soundbtn, Qt::LeftButton);
        // Cancelled: the file name is what the window loaded.
        EXPECT_EQ(options->FileName, c.customSound);
        // The callback left the process in the other folder, so the window must have restored the
        // home directory after the dialog returned.
        EXPECT_EQ(QDir::currentPath(), homePath());
    }
}

// What the user picks is what they get: each choice shows the picture the checker's box for
// that choice carries, and "No Icon" shows none.
TEST_F(MsgOptionsTest, ThePreviewShowsTheIconOfTheCheckersBoxes) {
    Open();
    // Real message boxes, not the scripted ones of the fixture, because the picture has to be read
    // from a box on the screen.
    QtDialogs boxes;
    QStringList seen;
    for (int choice = 1; choice <= 5; ++choice) {
        Click(options->IconOptions[choice], Qt::LeftButton);
        QString inBox;
        // Must be set up before the MessageBox call, which does not return until the box is
        // closed. The timer runs inside that wait, so inBox is still alive when it is filled, and
        // the click on Ok ends the wait.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            inBox = ImageKey(box->iconPixmap().toImage());
            box->button(QMessageBox::Ok)->click();
        });
        boxes.MessageBox("message", checker::IconCode(choice) + box::OkCancel, "Tarnwick");
        EXPECT_EQ(Picture(options->IconPreview[5]), inBox) << choice;
        seen << inBox;
    }
    EXPECT_EQ(seen.back(), "<none>");
    // The comparison in the loop would also hold if every choice showed the same picture. Five
    // entries left after removing duplicates mean that all five keys differ.
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 5) << "four different pictures and none";
}

TEST_F(MsgOptionsTest, HintsFollowThePointer) {
    Open();
    // The entries depend on their order: the preview is expected to keep the hint of the entry
    // before it. The window opens on sound choice 1, so the file button is disabled throughout
    // this list.
    ExpectHints(
        options->Status,
        {
            {options->Frames[1], "Select your desired sound effects or choose no sounds", {4, 30}},
            {options->SoundOptions[1], "Windows will play the default beep for your messages"},
            {options->SoundOptions[2], "No sound will be played for your messages"},
            {options->SoundOptions[3], "Have your own sound effect played for your messages"},
            // Disabled, it is the frame around it that the pointer is over.
            {options->Soundbtn, "Select your desired sound effects or choose no sounds"},
            {options->Frames[2], "Select your desired icon for when your messages pop up", {4, 30}},
            {options->IconOptions[1], "Shows a stop sign when your messages pop up"},
            {options->IconOptions[2], "Shows an exclamation point when your messages pop up"},
            {options->IconOptions[3], "Shows an artistic  i  when your messages pop up"},
            {options->IconOptions[4], "Shows a question mark when your messages pop up"},
            {options->IconOptions[5], "Does not display an icon when your messages pop up"},
            // The preview and its heading leave the hint as it was.
            {options->IconPreview[5], "Does not display an icon when your messages pop up"},
            {options->Applybtn, "Save your changes and leave this menu"},
            {options->CancelBtn, "Cancel any changes you've made and exit this menu"},
            {options->Status, kCreditText},
            {options->Preview, kCreditText},
            {options.get(), kCreditText, {159, 2}},
        });
    // Enables the file button, which now answers the pointer with a hint of its own in place of
    // the frame's.
    Click(options->SoundOptions[3], Qt::LeftButton);
    Hover(options->Soundbtn);
    EXPECT_EQ(options->Status->text(), "Locate your custom sound effect");
}

TEST_F(MsgOptionsTest, WhatsThisOpensTheHelpOnTheControlLastPressed) {
    // Makes the help file exist as far as the window can tell; the last part of the test takes it
    // away again.
    files.files.insert("Lorvane.hlp");
    Open();
    // The cases hold pointers to the window's controls, so they can only be built after Open and
    // are valid for this one window.
    struct Case {
        QWidget* control;
        std::vector<std::string> arguments;
    } cases[] = {
        {options->Applybtn, {"apply, button"}},
        {options->CancelBtn, {"Cancel, Button - Message Options Menu"}},
        {options->SoundOptions[2], {"sound options"}},
        {options->IconOptions[4], {"icon options"}},
        // The frames have no topic: the viewer opens on its list.
        {options->Frames[2], {}},
        // A disabled button passes the click to the frame it is in.
        {options->Soundbtn, {}},
    };
    for (const Case& c : cases) {
        // Leaves only this control's launch to be counted below.
        launcher.started.clear();
        WhatsThisOn(c.control, options->WhatsThisPopup, options->WhatsThis,
                    qobject_cast<QGroupBox*>(c.control) ? QPoint(4, 30) : QPoint());
        ASSERT_EQ(launcher.started.size(), 1u) << c.control->objectName().toStdString();
        EXPECT_EQ(launcher.started[0].program, "Lorvane.hlp");
        EXPECT_EQ(launcher.started[0].arguments, c.arguments);
        EXPECT_EQ(launcher.started[0].style, WindowStyle::Normal);
        // The right button chose nothing.
        EXPECT_TRUE(options->SoundOptions[1]->isChecked());
        EXPECT_TRUE(options->IconOptions[1]->isChecked());
    }
    // Apply and Cancel were among the controls pressed, yet asking for help on them must not close
    // the window.
    EXPECT_TRUE(options->isVisible());
    EXPECT_TRUE(dialogs.boxes.empty());

    files.files.clear();
    WhatsThisOn(options->Applybtn, options->WhatsThisPopup, options->WhatsThis);
    // An assertion that ends the test, since the next line reads the first box and there may be
    // none.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Lorvane.hlp does not exists in home directory");
}

// From the main window's menu the window is modal and reads the settings afresh each time.
using OptionsFromMenuTest = EditorTest;

TEST_F(OptionsFromMenuTest, OpensModalOnTheCurrentSettings) {
    Start();
    // Two different values in turn: a window that kept what it read the first time would still
    // show 2 on the second pass.
    for (const char* icon : {"2", "4"}) {
        settings.values[{"MsgOptions", "SelectedIcon"}] = icon;
        bool shown = false;
        // Set up before the trigger, which waits in the modal window. The callback has to close
        // that window, here with Cancel, for the trigger to return.
        WhenModal<MsgOptions>([&](MsgOptions* options) {
            shown = true;
            EXPECT_TRUE(options->isModal());
            EXPECT_TRUE(options->IconOptions[std::stoi(icon)]->isChecked());
            Click(options->CancelBtn, Qt::LeftButton);
        });
        window->Menus().MenuMsgOptions->trigger();
        // Fails if the menu entry returned without a modal options window having been up for the
        // callback to act on.
        EXPECT_TRUE(shown);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    // A timer still waiting would hold references to variables of the loop that are gone, so it is
    // removed before events are processed again.
    StopWaitingForModals();
}

}  // namespace
}  // namespace tarnwick::editor::testing
