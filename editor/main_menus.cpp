// The main window's menus and the commands on them: the launchers of the other programs,
// search and the preferences.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "main_window.h"
#include "masked_field.h"
#include "message_form.h"
#include "message_list.h"
#include "msg_options.h"
#include "settings.h"

namespace tarnwick::editor {

void Main::CreateMenus() {
    QMenuBar* bar = menuBar();
    menus_.MenuFile = bar->addMenu("&File");
    menus_.MenuAbout = menus_.MenuFile->addAction("A&bout");
    menus_.MenuHelp = menus_.MenuFile->addAction("&Help");

    menus_.MenuTopMessages = bar->addMenu("&Messages");
    menus_.MenuCheck = menus_.MenuTopMessages->addAction("C&heck");
    menus_.MenuPrint = menus_.MenuTopMessages->addAction("&Print...");
    menus_.MenuTopMessages->addSeparator();
    menus_.MenuSearch = menus_.MenuTopMessages->addMenu("&Search for");
    const char* finds[] = {"Message. . .", "Name. . .", "Date. . .", "Time. . ."};
    const QKeySequence findKeys[] = {Qt::CTRL | Qt::Key_M, Qt::CTRL | Qt::Key_N,
                                     Qt::CTRL | Qt::Key_D, Qt::CTRL | Qt::Key_T};
    for (int i = 1; i <= 4; ++i) {
        menus_.MenuSubFind[i] = menus_.MenuSearch->addAction(finds[i - 1]);
        menus_.MenuSubFind[i]->setShortcut(findKeys[i - 1]);
    }
    menus_.MenuTopMessages->addSeparator();
    menus_.MenuFindAgain = menus_.MenuTopMessages->addAction("Find Again");
    menus_.MenuFindAgain->setShortcut(Qt::Key_F3);

    menus_.Prefs = bar->addMenu("P&references");
    menus_.AutoSave = menus_.Prefs->addAction("Auto-Save");
    menus_.AutoSave->setCheckable(true);
    menus_.MenuMsgOptions = menus_.Prefs->addAction("Message Options...");

    // A command on the bar itself, shown only where the desktop has date and time settings.
    menus_.MenuCalendar = bar->addAction("Cal&endar");
    menus_.MenuCalendar->setVisible(false);

    // Never on the bar: it pops up over a control that was right-clicked.
    menus_.WhatsThisPopup = new QMenu(this);
    menus_.WhatsThisPopup->setObjectName("WhatsThisPopup");
    menus_.WhatsThis = menus_.WhatsThisPopup->addAction("What's This?");
}

void Main::Preview() {
    if (CurrentMessage < 1 || CurrentMessage > db_.MessageCount) return;
    // The stored message, not the fields: edits not yet saved with Change are not shown.
    launchers_.Preview(db_.Messages(CurrentMessage));
}

void Main::Preview_Click() {
    Preview();
}

void Main::MenuHelp_Click() {
    launchers_.Help();
}

void Main::WhatsThis_Click() {
    launchers_.WhatsThis(HelpTag);
}

void Main::MenuPrint_Click() {
    // The printing program reads the file, so it must hold what the user sees.
    WriteChanges();
    launchers_.Print();
}

void Main::MenuCheck_Click() {
    WriteChanges();
    launchers_.Check();
}

void Main::MenuAbout_Click() {
    launchers_.About();
}

void Main::MenuCalendar_Click() {
    launchers_.Calendar();
}

void Main::MenuMsgOptions_Click() {
    MsgOptions options(services_, this);
    options.Load();
    options.exec();
}

void Main::SearchHandler(int newsearch, int Index) {
    if (newsearch != 1) {
        search_->FindAgain();
    } else if (Index >= 1 && Index <= 4) {
        search_->NewSearch(Index, menus_.MenuSubFind[Index]->text());
    }
}

QWidget* Main::SelectHit(int recnum, SearchField field) {
    SetListIndex(recnum - 1);
    // With Auto-Save, leaving an edited message for the one found may have saved it and
    // kept it selected; the hit is what the user asked to see, and the edits are stored now.
    if (ListIndex() != recnum - 1) SetListIndex(recnum - 1);
    switch (field) {
        case SearchField::Body:
            return form_->body();
        case SearchField::ToWhom:
            return form_->towhom();
        case SearchField::StartDate:
            return form_->dates(1);
        case SearchField::EndDate:
            return form_->dates(2);
        case SearchField::StartTime:
            return form_->times(1);
        case SearchField::EndTime:
            return form_->times(2);
    }
    return form_->body();
}

void Main::MenuSubFind_Click(int index) {
    SearchHandler(1, index);
}

void Main::MenuFindAgain_Click() {
    SearchHandler(0);
}

void Main::AutoSave_Click() {
    // The item has already turned its check mark over.
    WriteBool(services_.settings, keys::AutoSave, menus_.AutoSave->isChecked());
}

}  // namespace tarnwick::editor
