/*
 * Puts up the print window, keeps the user's choices in step with its boxes, and hands them to a
 * print run. Load() has to come first: it takes the instance guard, opens the database and builds
 * the controls while the messages are read. From then on clicks drive the work: check_Click
 * updates the shared selection and decides whether Print is enabled, and Print_Click validates
 * name, copies and printer before it makes a PrintRun. The font travels apart from this, through
 * the settings store, with dialogFont_ as the fallback. EndProgram and closeEvent are the two ways
 * out, and ended_ keeps the second from repeating the work of the first.
 */
#include "print_form.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "background_read.h"
#include "catalogue.h"
#include "control_help.h"
#include "geometry.h"
#include "print_face.h"
#include "program_files.h"
#include "settings.h"
#include "suite_program.h"

namespace tarnwick::print {

namespace {

using catalogue::kHelpMissing;
using catalogue::kNameMissing;
using catalogue::kNameUnknown;
using catalogue::kNoMessages;

QFont FormFont(bool bold) {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arial"});
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

// Positions and widths are in twips, 15 to the pixel, so a top of 600 lies 40 pixels down. The
// width is an upper bound, which FitBoxesToCaptions may narrow but not exceed.
struct BoxLayout {
    const char* caption;
    int top;
    int width;
    const char* tag;
    const char* hint;
};

// The order is part of the logic: entry i - 1 describes check[i], and the cases of check_Click go
// by that index. Moving an entry would tie its caption to another flag; Print_Click likewise takes
// check[7] for Paper Saver.
const BoxLayout kBoxes[7] = {
    {"&All Messages", 600, 1700, "all messages, checkbox",
     "Prints messages with any personal name"},
    {"&General Messages", 960, 1700, "general messages, checkbox",
     "Prints messages that lack a personal name"},
    {"&Personalized", 1320, 1650, "personalized, checkbox",
     "Prints messages that contain a specific name"},
    {"&Both Types", 2040, 3600, "both types, checkbox", "Prints messages both active and inactive"},
    {"&Active Messages", 2400, 3600, "active messages, checkbox",
     "Prints only active messages on current date"},
    {"&Inactive Messages", 2760, 3600, "inactive messages, checkbox",
     "Prints only inactive messages on current date"},
    {"Paper &Saver ( for printing on both sides )", 4200, 3840, "paper saver, checkbox",
     "Pauses printing; allowing you to turn page over"},
};

// Just the left edge varies; top, width and height are common to the three and are given in
// CreateControls.
struct ButtonLayout {
    const char* caption;
    int left;
    const char* tag;
    const char* hint;
};

// Entry i - 1 describes buttons[i]. buttons_Click, the default button and the Enter and Escape
// keys rely on Print being 2 and Cancel being 3. The last one ends at 3000 + 1140 = 4140 twips,
// inside the 4320 of the window.
const ButtonLayout kButtons[3] = {
    {"&Font Attributes", 120, "font attributes, button",
     "Changes the font settings that the printer uses"},
    {"P&rint", 1560, "print, button", "Prints the message(s) following your criteria"},
    {"&Cancel", 3000, "Cancel, Button - Print Menu", "Cancels the printing job"},
};

// Three buttons 1440 twips apart; the third must end inside the window's right edge.
constexpr int kButtonWidthTwips = 1140;

// 32767 as "32,767".
std::string Grouped(long long n) {
    // The sign is taken off first and put back at the end, so that it is not counted as a digit:
    // -123 must not become "-,123".
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Working from the right keeps the positions still to come valid after an insertion. 1234567
    // gets a comma at 4, then at 1; with three digits or fewer the start is 0 or below and nothing
    // is inserted.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return n < 0 ? "-" + digits : digits;
}

// One alone takes the singular, so zero reads "0 copies".
std::string Counted(long long n, const char* one, const char* many) {
    return Grouped(n) + " " + (n == 1 ? one : many);
}

const char* const kNamedHint = "Specified name to be printed";
const char* const kCopiesHint = "Number of copies that will be printed";

}  // namespace

// db_ is bound through services_, not through the parameter, which has been moved from by then;
// this needs services_ to stay declared before db_. The control pointers are null until Build()
// has run.
Main::Main(PrintServices services, QWidget* parent)
    : QMainWindow(parent, kFixedSizeWindowFlags),
      services_(std::move(services)),
      db_(services_.database) {
    setObjectName("Main");
    setWindowTitle(kFormTitle);
}

Main::~Main() = default;

// The order matters: CreateHelp uses the controls, the status line and the popup menu, and the
// height below needs the menu bar to hold its entry.
void Main::Build() {
    MenuHelp = menuBar()->addAction("&Help");
    WhatsThisPopup = new QMenu(this);
    WhatsThisPopup->setObjectName("WhatsThisPopup");
    WhatsThis = WhatsThisPopup->addAction("What's This?");
    CreateControls();
    CreateHelp();
    // The width is given for the outside of the window, 4320 / 15 = 288 pixels, so a nominal frame
    // is taken off here. event() repeats the sum once the real frame is known.
    setFixedSize(Px(kFormWidthTwips) - kNominalFrame.width(),
                 menuBar()->sizeHint().height() + Px(kClientHeightTwips));

    connect(MenuHelp, &QAction::triggered, this, &Main::MenuHelp_Click);
    connect(WhatsThis, &QAction::triggered, this, &Main::WhatsThis_Click);
}

// The controls are children of the central widget, so their positions count from below the menu
// bar and they inherit its font unless given their own. Qt's tab order follows the order of
// creation: boxes, name, copies, buttons.
void Main::CreateControls() {
    auto* central = new QWidget(this);
    central->setObjectName("central");
    central->setFont(FormFont(false));
    setCentralWidget(central);

    Labels[0] = new QLabel("What To Print . . .", central);
    Labels[0]->setObjectName("Labels0");
    Labels[0]->setFont(FormFont(true));
    Labels[0]->setGeometry(PxRect(120, 120, 2400, 255));
    Labels[1] = new QLabel("Number of Copies", central);
    Labels[1]->setObjectName("Labels1");
    Labels[1]->setFont(FormFont(true));
    Labels[1]->setGeometry(PxRect(240, 3480, 1900, 255));

    for (int i = 1; i <= 7; ++i) {
        const BoxLayout& item = kBoxes[i - 1];
        check[i] = new QCheckBox(item.caption, central);
        check[i]->setObjectName(QString("check%1").arg(i));
        // Narrowed to its caption once the window is up (FitBoxesToCaptions).
        check[i]->setGeometry(Px(240), Px(item.top), Px(item.width), Px(255));
        // The signal is clicked, which setChecked() does not emit, unlike toggled. A box changed
        // by a rule therefore comes through Uncheck, which calls check_Click itself. The index is
        // captured by value because i is gone when the click arrives.
        connect(check[i], &QCheckBox::clicked, this, [this, i] { check_Click(i); });
    }

    Named = new QLineEdit(central);
    Named->setObjectName("Named");
    Named->setGeometry(PxRect(1950, 1305, 2055, 285));
    // Matches Personalized, which starts unchecked; check_Click enables the field along with that
    // box.
    Named->setEnabled(false);

    copies = new QComboBox(central);
    copies->setObjectName("copies");
    // Editable, so that a number beyond the listed 1 to 100 can be typed. NoInsert keeps such a
    // number from being added to the list.
    copies->setEditable(true);
    copies->setInsertPolicy(QComboBox::NoInsert);
    copies->setGeometry(PxRect(2280, 3450, 1215, 315));

    for (int i = 1; i <= 3; ++i) {
        const ButtonLayout& item = kButtons[i - 1];
        buttons[i] = new QPushButton(item.caption, central);
        buttons[i]->setObjectName(QString("buttons%1").arg(i));
        buttons[i]->setGeometry(PxRect(item.left, 4920, kButtonWidthTwips, 375));
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { buttons_Click(i); });
    }
    buttons[2]->setDefault(true);
    // No box is checked yet, so there is nothing to print; check_Click decides from here on.
    buttons[2]->setEnabled(false);

    // The frame is two pixels high and starts one pixel above its position, so that it straddles
    // it: 1800 twips are pixel 120, and the frame covers 119 and 120.
    const int lineTops[4] = {1800, 3240, 3960, 4680};
    for (int i = 0; i < 4; ++i) {
        Line[i] = new QFrame(central);
        Line[i]->setObjectName(QString("Line%1").arg(i));
        Line[i]->setFrameShape(QFrame::HLine);
        Line[i]->setFrameShadow(QFrame::Sunken);
        Line[i]->setGeometry(Px(120), Px(lineTops[i]) - 1, Px(4080 - 120), 2);
    }

    Status = new QLabel(kCreditText, central);
    Status->setObjectName("Status");
    Status->setAlignment(Qt::AlignCenter);
    Status->setAttribute(Qt::WA_TranslucentBackground);
    Status->setGeometry(PxRect(0, 5400, 4335, 255));
}

void Main::CreateHelp() {
    auto* help = new ControlHelp(this, Status, WhatsThisPopup, HelpTag);
    help->AddHint(this, kCreditText);
    help->AddHint(centralWidget(), kCreditText);
    help->AddHint(Labels[0], kCreditText);
    help->AddHint(Status, kCreditText);
    for (int i = 1; i <= 7; ++i) {
        help->AddHint(check[i], kBoxes[i - 1].hint);
        help->AddTag(check[i], kBoxes[i - 1].tag);
    }
    help->AddHint(Named, kNamedHint);
    help->AddTag(Named, kBoxes[2].tag);  // the name belongs to Personalized
    // The hint for the copies sits on the label, since the number field itself is registered as
    // silent below.
    help->AddHint(Labels[1], kCopiesHint);
    // The number field and the menus leave the hint alone.
    help->AddSilent(copies);
    help->AddSilent(menuBar());
    for (int i = 1; i <= 3; ++i) {
        help->AddHint(buttons[i], kButtons[i - 1].hint);
        help->AddTag(buttons[i], kButtons[i - 1].tag);
    }
    // Started last, when the controls above have been given their hints and tags.
    help->Start();
}

// The guard comes before the database, so a second copy of the program leaves without opening the
// file. On each result but Shown the window stays hidden and loaded_ stays false, which keeps
// closeEvent from committing.
LoadResult Main::Load() {
    if (!services_.instanceGuard.TryAcquire(kProgramName)) return LoadResult::AlreadyRunning;
    // The error text is fetched when this is called, so it belongs directly after the step that
    // failed, before another database call can replace the text.
    const auto failed = [this] {
        services_.dialogs.MessageBox(db_.LastError(), box::Critical | box::Ok, kSuiteTitle);
        return LoadResult::DatabaseFailed;
    };
    // Printing only reads the messages: a file the user may not write still prints.
    db_.SetReadOnlyFallback(true);
    if (db_.Open() != OpenStatus::Ok) return failed();
    // A damaged file prints the messages it holds whole, after saying so.
    if (db_.Damaged() != Damage::None)
        services_.dialogs.MessageBox(db_.DamageText(), box::Exclamation | box::Ok, kSuiteTitle);
    {
        // The messages come in while the form's controls are made; the controls do not look
        // at the database, and nothing is shown before the reading has ended.
        BackgroundRead reading(db_, MessageDatabase::Blocks::WholeOnly);
        Build();
        // Nothing may read MessageCount or a message before this returns; the count is tested just
        // below.
        if (reading.Join() != RecordStatus::Ok) return failed();
    }
    if (db_.MessageCount == 0) {
        ShowCatalogMessage(services_.dialogs, kNoMessages);
        return LoadResult::NoMessages;
    }

    // Placed before it is shown, by the size known so far; event() centres it again when the frame
    // has been added.
    Centre();
    // In one insertion: item by item, each of the hundred told the list and its views anew.
    QStringList counts;
    counts.reserve(100);
    for (int i = 1; i <= 100; ++i) counts.append(QString::number(i));
    copies->addItems(counts);
    copies->setCurrentIndex(0);
    // Set before the window appears, so that closing it from now on commits the database.
    loaded_ = true;
    show();
    raise();
    activateWindow();
    // A zero timer runs when the event loop next gets control, so Load() returns to its caller
    // first.
    QTimer::singleShot(0, this, &Main::FitBoxesToCaptions);
    return LoadResult::Shown;
}

void Main::FitBoxesToCaptions() {
    for (int i = 1; i <= 7; ++i) {
        check[i]->resize(std::min(check[i]->sizeHint().width(), Px(kBoxes[i - 1].width)),
                         check[i]->height());
    }
}

// Until the window has a frame, frameGeometry() may say no more than the inside does; expandedTo
// takes the larger of the two in each direction.
void Main::Centre() {
    CentreOnScreen(*this, frameGeometry().size().expandedTo(size()));
}

// The base class goes first, and its answer is returned unchanged. The correction is made a single
// time, at the first suitable event after which the outer and inner rectangles differ, which shows
// that a frame is there.
bool Main::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (!centredByFrame_ && isVisible() && MayBeFramed(*event) && frameGeometry() != geometry()) {
        // Set before the resize and the move below, since both can raise events that come back
        // into this method.
        centredByFrame_ = true;
        // The outer width is the window's; what the frame takes comes off the inside.
        const int frameWidth = FrameSize(*this).width();
        // With a frame 8 pixels wide in all, the inside becomes 288 - 8 = 280 pixels.
        setFixedSize(Px(kFormWidthTwips) - frameWidth, height());
        Centre();
    }
    return handled;
}

// The early return is what ends the mutual calls with check_Click. If General is on when All is
// checked, Uncheck(2) clears it and calls check_Click(2), which sees an unchecked box, sets its
// flag to 0 and unchecks nothing further.
void Main::Uncheck(int index) {
    if (!check[index]->isChecked()) return;
    check[index]->setChecked(false);
    check_Click(index);
}

// The box has already changed when this runs, so its state is read, not toggled. All excludes
// General and Personalized, but those two may be checked together. The flags are 1 or 0 because
// PrintEnabled and the print run compare them with 1.
void Main::check_Click(int index) {
    const bool checked = check[index]->isChecked();
    const int value = checked ? 1 : 0;
    // Of the boxes for today's activity, one at most stays checked.
    const auto uncheckOtherActivities = [this, index] {
        for (int other : {4, 5, 6})
            if (other != index) Uncheck(other);
    };
    switch (index) {
        case 1:
            selection.AllChecked = value;
            if (checked) {
                Uncheck(2);
                Uncheck(3);
            }
            break;
        case 2:
            selection.GeneralChecked = value;
            if (checked) Uncheck(1);
            break;
        case 3:
            selection.PersonalChecked = value;
            if (checked) {
                // Enabled before it gets the focus, since Qt gives none to a disabled widget.
                // Unchecking disables the field but leaves its text in place.
                Named->setEnabled(true);
                Named->setFocus();
                Uncheck(1);
            } else {
                Named->setEnabled(false);
            }
            break;
        case 4:
            selection.BothChecked = value;
            if (checked) uncheckOtherActivities();
            break;
        case 5:
            selection.ActiveChecked = value;
            if (checked) uncheckOtherActivities();
            break;
        case 6:
            selection.InactiveChecked = value;
            if (checked) uncheckOtherActivities();
            break;
        default:
            break;  // Paper Saver is read when the pages are printed
    }
    // Calls nested through Uncheck pass here too, but the outermost comes last and sees the final
    // flags. Personalized with Active enables Print; either of them alone does not.
    buttons[2]->setEnabled(PrintEnabled(selection));
}

void Main::buttons_Click(int index) {
    switch (index) {
        case 1:
            FontAttributes_Click();
            break;
        case 2:
            Print_Click();
            break;
        case 3:
            EndProgram(0);
            break;
        default:
            break;
    }
}

// Each key falls back on its own, so one unreadable value does not cost the other three. Before
// the dialog has been used, an empty store gives Times New Roman, 16 points, neither bold nor
// italic.
DeviceFont Main::StoredFont() const {
    const SettingsStore& store = services_.settings;
    // Each key that was never written reads as what the font dialog holds now.
    const auto text = [&](const SettingKey& key, const std::string& current) {
        return ReadSetting(store, key.section, key.key, current);
    };
    const DeviceFont& now = dialogFont_;
    DeviceFont font;
    font.name = text(keys::FontName, now.name);
    font.bold = ParseBool(text(keys::FontBold, BoolText(now.bold))).value_or(now.bold);
    font.italic = ParseBool(text(keys::FontItalic, BoolText(now.italic))).value_or(now.italic);
    // A size no dialog offers (a hand-edited -1 or 99999) would print specks or a black
    // smear.
    const std::optional<double> size =
        ParseDecimal(text(keys::FontSize, SingleText(static_cast<float>(now.size))));
    // A missing or unreadable size, one outside the limits, and a NaN, which fails both
    // comparisons, all end up with the current size.
    const bool offered = size && *size >= kSmallestFontSize && *size <= kLargestFontSize;
    font.size = offered ? *size : now.size;
    return font;
}

// The four keys are written after Cancel as well, with the preset that was read at the start. A
// key that was absent or unreadable therefore holds a definite value afterwards.
void Main::FontAttributes_Click() {
    const DeviceFont preset = StoredFont();
    // The dialog finds its face by the name it lists; a stored face that is not installed
    // is shown as the face that prints in its place, or the dialog would select its first
    // entry and OK would change the printout's face.
    QFont face = PrintFace(preset);
    // QFontInfo names the family the system really matched, not the one asked for. The list of
    // families is then cleared, so that the font carries this single name into the dialog.
    const QString shown = QFontInfo(face).family();
    face.setFamilies({});
    face.setFamily(shown);
    // Made when first wanted: it lists every installed face, which took the window longer to
    // open than all the rest of it.
    if (!cmd) {
        // The form owns the dialog, and later clicks reuse it, which is why its font is set anew
        // each time.
        cmd = new PrintFontDialog(this);
        cmd->setObjectName("cmd");
    }
    cmd->setCurrentFont(face);
    DeviceFont chosen = preset;
    if (cmd->exec() == QDialog::Accepted) {
        const QFont font = cmd->selectedFont();
        // If the face was left alone, the stored name is kept, not the substitute's. With an
        // absent face stored, OK on a mere change of size keeps asking for that face, and it
        // prints again once installed.
        const bool sameFace = font.family() == shown;
        chosen = {sameFace ? preset.name : font.family().toStdString(), font.pointSizeF(),
                  font.bold(), font.italic()};
    }
    SettingsStore& store = services_.settings;
    WriteText(store, keys::FontName, chosen.name);
    WriteBool(store, keys::FontBold, chosen.bold);
    WriteBool(store, keys::FontItalic, chosen.italic);
    WriteFontSize(store, static_cast<float>(chosen.size));
    // Becomes the fallback for StoredFont, so a key that cannot be read back later still gives the
    // font chosen here.
    dialogFont_ = chosen;
}

// Read from the settings at the time of printing, so a font chosen earlier in this window is
// picked up without being passed along. Sizes are made whole here, while the settings keep
// fractions.
PrintFont Main::ReadPrintFont() const {
    const DeviceFont stored = StoredFont();
    return {stored.name, WholePoints(stored.size), stored.bold, stored.italic};
}

// The name and Paper Saver enter the selection here, not on their own events. The checks run from
// the cheapest to the printer, and nothing is sent before all have passed. A bad name or too many
// copies returns to the form for correction; a count below one or an unavailable printer ends the
// program.
void Main::Print_Click() {
    selection.Named = Named->text().toStdString();
    selection.PaperSaver = check[7]->isChecked();
    // Tested only for Personalized, because the disabled field may still hold a name from before.
    if (selection.PersonalChecked == 1) {
        if (selection.Named.empty()) {
            ShowCatalogMessage(services_.dialogs, kNameMissing);
            Named->setFocus();
            return;
        }
        // This looks at the addressees alone, not at activity, so a name that passes may still
        // have no message to print today.
        if (!AddressedTo(db_, selection.Named)) {
            ShowCatalogMessage(services_.dialogs, kNameUnknown, selection.Named);
            return;
        }
    }
    const PrintFont font = ReadPrintFont();
    // The text is used, not the list index, since the number may have been typed. Huge input such
    // as "1e30" arrives as the largest long long and is stopped by the limit below.
    const long long count = CopiesOf(copies->currentText().toStdString());
    if (count > kMostCopies) {
        services_.dialogs.MessageBox(kTooManyCopies, box::Exclamation | box::Ok, kSuiteTitle);
        copies->setFocus();
        return;
    }
    // Covers zero, negative numbers and text with no number in it: the program ends with code 0
    // and prints nothing.
    if (count < 1) {
        EndProgram(0);
        return;
    }

    Dialogs& dialogs = services_.dialogs;
    const PrinterChoice choice = services_.target.Prepare();
    if (choice.readiness == PrinterReadiness::Unavailable) {
        const std::string name = choice.printer.empty() ? "" : " \"" + choice.printer + "\"";
        dialogs.MessageBox("The messages cannot be printed: the printer" + name +
                               " is not ready (" + choice.reason + ").\nNothing was printed.",
                           box::Critical | box::Ok, kSuiteTitle);
        EndProgram(1);
        return;
    }

    const Date today = services_.clock.Today();
    // Calling an empty std::function would throw, so the date falls back to FormatDate when none
    // was supplied.
    const std::string shortDate =
        services_.shortDate ? services_.shortDate(today) : FormatDate(today);
    const bool toFiles = choice.readiness == PrinterReadiness::PdfFallback;
    PrintRun run(db_, selection, font, today, shortDate, services_.target.Device(), dialogs);
    run.SetPagePrompts(!toFiles);
    // Asked before the first page goes out; on No the form stays up with the copies field ready
    // for another number.
    if (count > kListedCopies && !ManyCopiesConfirmed(run, count)) {
        copies->setFocus();
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A cancelled run is caught inside and goes on to the normal ending below, while a printer
    // failure leaves by the outer handler with exit code 1. Override cursors stack, so each path
    // takes off the one set above, and does so before a message box appears.
    try {
        try {
            run.PrintHandler(count);
        } catch (const PrintCancelled&) {
            // The pages sent so far stay printed. Only paper is prompted for, so a run to
            // files is never cancelled half way.
        }
    } catch (const PrinterFailure& failure) {
        QApplication::restoreOverrideCursor();
        dialogs.MessageBox(FailureText(failure, run.CopiesSent, count, toFiles),
                           box::Critical | box::Ok, kSuiteTitle);
        EndProgram(1);
        return;
    }
    QApplication::restoreOverrideCursor();
    if (toFiles) {
        const std::vector<std::string> files = services_.target.WrittenFiles();
        if (!files.empty()) {
            std::string text =
                "There is no printer on this computer, so the messages were saved as";
            text += files.size() == 1 ? " a PDF file:" : " PDF files:";
            for (const std::string& file : files) text += "\n" + file;
            dialogs.MessageBox(text, box::Information | box::Ok, kSuiteTitle);
        }
    }
    EndProgram(0);
}

bool Main::ManyCopiesConfirmed(PrintRun& run, long long count) {
    // Laying out a long printout to count its pages takes a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The run lays out one copy without printing it. With 150 copies of 3 pages the question says
    // they make 450 pages.
    const long long pages = run.PagesOfACopy();
    QApplication::restoreOverrideCursor();
    const std::string text = Counted(count, "copy", "copies") + " of " +
                             Counted(pages, "page", "pages") + " make " +
                             Counted(count * pages, "page", "pages") +
                             ".\nDo you want to print all " + Grouped(count) + " copies?";
    return services_.dialogs.MessageBox(text, box::Question | box::YesNo, kSuiteTitle) ==
           box::AnswerYes;
}

// The count of copies is left out when a single one was asked for. Otherwise, with two of five
// finished, the text says "2 of the 5 copies were sent to the printer before that."
std::string Main::FailureText(const PrinterFailure& failure, long long sent, long long count,
                              bool toFiles) const {
    std::string text = failure.what();
    const std::string done = toFiles ? "saved" : "sent to the printer";
    if (count > 1) {
        text += "\n" + Grouped(sent) + " of the " + Grouped(count) + " copies " +
                (sent == 1 ? "was " : "were ") + done + " before that.";
    }
    const std::vector<std::string> files = services_.target.WrittenFiles();
    if (!files.empty()) {
        // Files can exist even though a printer was in use, so the wording depends on toFiles and
        // not on whether the list is empty.
        text += toFiles ? "\nWhat was saved is in" : "\nThe pages that were ready are saved as";
        text += files.size() == 1 ? " a PDF file:" : " PDF files:";
        for (const std::string& file : files) text += "\n" + file;
    }
    return text;
}

// This returns to its caller, which has to stop by itself. ended_ is set first, so that a close
// event arriving later neither commits nor reports again.
void Main::EndProgram(int code) {
    ended_ = true;
    hide();
    if (services_.endProgram) services_.endProgram(code);
}

// The route of the close box. A form that never finished loading, or has already ended, is just
// closed. A failed commit is reported but does not keep the window open.
void Main::closeEvent(QCloseEvent* event) {
    if (loaded_ && !ended_) {
        ended_ = true;
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        if (db_.Commit() != RecordStatus::Ok)
            services_.dialogs.MessageBox(db_.LastError(), box::Critical | box::Ok, kSuiteTitle);
    }
    event->accept();
}

// Qt gives Enter to the default button only inside a QDialog, and this is a main window, so the
// keys are handled here. A focused button wins over Print: Enter on Cancel cancels.
void Main::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            buttons[3]->click();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                button->click();
            } else if (buttons[2]->isEnabled()) {
                buttons[2]->click();
            }
            return;
        default:
            QMainWindow::keyPressEvent(event);
    }
}

// An empty topic passes no argument at all, where an empty string would still count as one.
void Main::StartHelp(const std::string& topic) {
    std::vector<std::string> arguments;
    if (!topic.empty()) arguments.push_back(topic);
    StartSuiteProgram(services_.files, services_.launcher, services_.dialogs, kHelpFile, arguments,
                      WindowStyle::Normal, kHelpMissing);
}

void Main::MenuHelp_Click() {
    StartHelp("");
}

void Main::WhatsThis_Click() {
    StartHelp(HelpTag);
}

}  // namespace tarnwick::print
